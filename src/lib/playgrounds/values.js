// Parameter coercion shared by the widget families.
import { esc } from './esc.js';

// A finite number, or numeric text ("2", " 3.5 "); anything else gives the default.
export function toNum(v, d) {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : d;
}

// Rounded and clamped to lo..hi; missing, 0 or not a number gives the default.
export function clampInt(v, lo, hi, d) {
  const n = toNum(v, 0);
  if (!n) return d;
  return Math.min(hi, Math.max(lo, Math.round(n)));
}

export const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Text as given when it is a non-empty string, else the default.
export const textOr = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);

// A family's own title or caption: a div of the given class holding the escaped text, or nothing.
export const ownText = (cls, v) => (typeof v === 'string' && v !== '' ? '<div class="' + cls + '">' + esc(v) + '</div>' : '');

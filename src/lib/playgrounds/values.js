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

// The schema of a family that takes a title, a caption and an input placeholder (required).
export const placeholderSchema = (placeholder) => ({
  type: 'object',
  additionalProperties: false,
  required: ['placeholder'],
  properties: {
    title: { type: 'string' },
    placeholder: { type: 'string', default: placeholder },
    caption: { type: 'string' },
  },
});

// Rules for a bold-labelled text field: the field `cls`-field holding a label and an input `cls`-input.
export const textFieldRules = (r, cls) => [
  r('.' + cls + '-field', 'display:grid;gap:.3rem'),
  r('.' + cls + '-field label', 'font-weight:700;color:var(--ink,#e9eef8)'),
  r('.' + cls + '-input', 'font:inherit;padding:.55rem .7rem;border-radius:10px;border:1px solid var(--line,#23304a);background:#0b1220;'
    + 'color:var(--ink,#e9eef8)'),
];

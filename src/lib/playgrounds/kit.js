// Shared pieces of the game, story and comparison families: parameter coercion, CSS rule writers and
// small ES5 helpers that their scripts include.
import { esc } from './esc.js';

export const str = (v) => (typeof v === 'string' ? v : '');
export const textOr = (v, d) => (typeof v === 'string' && v !== '' ? v : d);
// A value as text: text as given, numbers and booleans written out, anything else empty (as the
// scripts' txt does).
export const asText = (v) => (typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '');
export const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
export const list = (v) => (Array.isArray(v) ? v : []);

// A finite number, also from numeric text ("12"); NaN for anything else ("warm", "", null).
export function toNum(v) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : NaN;
  if (typeof v === 'string' && v.trim() !== '') {
    const n = Number(v);
    return Number.isFinite(n) ? n : NaN;
  }
  return NaN;
}

export const numOr = (v, d) => {
  const n = toNum(v);
  return Number.isNaN(n) ? d : n;
};

export const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// Rounded and clamped; missing, 0 or not a number gives the default.
export function roundIn(v, lo, hi, d) {
  const n = toNum(v);
  if (Number.isNaN(n) || n === 0) return d;
  return clamp(Math.round(n), lo, hi);
}

// A hex colour of 3, 4, 6 or 8 digits (the lengths CSS reads), else the default.
const HEX = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
export const hexOr = (v, d) => (typeof v === 'string' && HEX.test(v) ? v : d);

// The colour with a two-digit alpha suffix, from its six-digit form.
export function withAlpha(hex, aa) {
  const h = hex.slice(1);
  const six = h.length <= 4 ? h.slice(0, 3).replace(/./g, (c) => c + c) : h.slice(0, 6);
  return '#' + six + aa;
}

// Entries converted to text and trimmed, empty ones dropped, at most `max`.
export const cleanStrings = (v, max) => list(v).map((s) => asText(s).trim()).filter(Boolean).slice(0, max);

// Schema nodes: a closed object with its required keys, and a list of items with its bounds.
export const objectOf = (required, properties, extra) => ({ type: 'object', additionalProperties: false, required, properties, ...extra });
export const listOf = (items, minItems, maxItems, extra) => ({
  type: 'array', ...extra, ...(minItems ? { minItems } : {}), ...(maxItems ? { maxItems } : {}), items,
});
export const TEXT = Object.freeze({ type: 'string' });

// An author text in its own div, or nothing when it is empty.
export const textDiv = (cls, value) => (value ? '<div class="' + cls + '">' + esc(value) + '</div>' : '');

// Rule writers scoped to the widget: inside it, and on the wrapper itself (a class the script sets on root).
export const rules = (id) => (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
export const rootRule = (id, cls, sel, body) => '#' + id + '.' + cls + (sel ? ' ' + sel : '') + '{' + body + '}';

// A pill button in the widget's style, with a primary (cyan) variant under `primary`.
export function buttonRules(r, sel, primary) {
  const out = [
    r(sel, 'min-height:40px;border-radius:999px;padding:.45rem 1.05rem;font:600 .85rem system-ui;cursor:pointer;'
      + 'background:rgba(140,160,200,.06);border:1px solid var(--line,#23304a);color:var(--ink,#e9eef8)'),
    r(sel + ':hover:not(:disabled)', 'border-color:#22d3ee'),
    r(sel + ':focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r(sel + ':disabled', 'opacity:.45;cursor:default'),
    r('[hidden]', 'display:none!important'),
  ];
  if (primary) out.push(r(primary, 'border-color:#22d3ee;color:#22d3ee;background:rgba(34,211,238,.1)'));
  return out;
}

// ES5: Fisher–Yates from the last index down.
export const SHUFFLE_JS = 'function shuffle(a){for(var i=a.length-1;i>0;i--){var j=Math.floor(Math.random()*(i+1)),t=a[i];a[i]=a[j];a[j]=t;}return a;}';

// ES5: a number with `d` decimals (trailing zeros dropped when `trim`) and commas between groups of three.
export const GROUP_JS = [
  'function group(v,d,trim){var s=Number(v).toFixed(d);if(trim&&s.indexOf(\'.\')>=0)s=s.replace(/\\.?0+$/,\'\');',
  "if(/^-0(\\.0*)?$/.test(s))s=s.slice(1);var neg=s.charAt(0)==='-';if(neg)s=s.slice(1);",
  "var parts=s.split('.');parts[0]=parts[0].replace(/\\B(?=(\\d{3})+(?!\\d))/g,',');return (neg?'-':'')+parts.join('.');}",
].join('\n');

// ES5: the coercions a script applies to lists it reads from CONFIG. txt: text as given, numbers and
// booleans as text, anything else empty; num: a finite number (also from numeric text) or NaN;
// arr: the array, cut to `max`, or an empty one; rec: the object or an empty one.
export const COERCE_JS = [
  "function txt(v){return typeof v==='string'?v:typeof v==='number'||typeof v==='boolean'?String(v):'';}",
  "function num(v){if(typeof v==='string'&&/\\S/.test(v))v=Number(v);return typeof v==='number'&&isFinite(v)?v:NaN;}",
  'function arr(v,max){return Object.prototype.toString.call(v)===\'[object Array]\'?v.slice(0,max):[];}',
  "function rec(v){return v!==null&&typeof v==='object'&&Object.prototype.toString.call(v)!=='[object Array]'?v:{};}",
].join('\n');

// Shared pieces of the widget families: coercion of parameters read as given, schema writers, the
// families' own texts, scoped rule writers and small ES5 helpers their scripts include.
import { esc } from './esc.js';

export const str = (v) => (typeof v === 'string' ? v : '');
// Text as given when it is a non-empty string, else the default.
export const textOr = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);
// As textOr, but text of only spaces also gives the default.
export const nonBlankOr = (v, d) => (typeof v === 'string' && v.trim() !== '' ? v : d);
// A value as text: text as given, numbers and booleans written out, anything else empty (as the
// scripts' txt does).
export const asText = (v) => (typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '');
// Any cell as text: null and undefined as empty text.
export const cellText = (v) => (v === null || v === undefined ? '' : String(v));
export const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
export const list = (v) => (Array.isArray(v) ? v : []);
// Entries converted to text and trimmed, empty ones dropped, at most `max`.
export const cleanStrings = (v, max) => list(v).map((s) => asText(s).trim()).filter(Boolean).slice(0, max);

// A finite number, also from numeric text ("12", " 3.5 "); anything else ("warm", "", null, true)
// gives the default, NaN unless given.
export function toNum(v, d = NaN) {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : d;
}

export const numOr = (v, d) => toNum(v, d);
export const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// Rounded and clamped; not a number (or 0 when `zeroIsMissing`) gives the default.
export function clampRound(v, lo, hi, d, zeroIsMissing = false) {
  const n = toNum(v);
  if (Number.isNaN(n) || (zeroIsMissing && n === 0)) return d;
  return clamp(Math.round(n), lo, hi);
}

// Clamped without rounding; not a number gives the default.
export const clampNum = (v, lo, hi, d) => clamp(numOr(v, d), lo, hi);

// A hex colour of 3, 4, 6 or 8 digits (the lengths CSS reads) as given, else the default.
const HEX = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
export const hexOr = (v, d) => (typeof v === 'string' && HEX.test(v) ? v : d);
// As hexOr, with spaces around the colour dropped first.
export const trimmedHexOr = (v, d) => (typeof v === 'string' ? hexOr(v.trim(), d) : d);

// The colour's six-digit form with a two-digit alpha, for glows and borders.
export function withAlpha(hex, aa) {
  const h = hex.slice(1);
  const six = h.length <= 4 ? h.slice(0, 3).replace(/./g, (c) => c + c) : h.slice(0, 6).padEnd(6, '0');
  return '#' + six + aa;
}

// Schema nodes: a closed object with its required keys, and a list of items with its bounds.
export const objectOf = (required, properties, extra) => ({ type: 'object', additionalProperties: false, required, properties, ...extra });
export const listOf = (items, minItems, maxItems, extra) => ({
  type: 'array', ...extra, ...(minItems ? { minItems } : {}), ...(maxItems ? { maxItems } : {}), items,
});
export const TEXT = Object.freeze({ type: 'string' });

export const span = (from, to, colour, label) => ({ from, to, colour, label });

// A list of coloured stretches of a scale, {from, to, colour, label}, for gauges and bands.
export function spanList(title, maxItems, required = [], minItems) {
  return listOf(objectOf(required, {
    from: { type: 'number', title: 'From' },
    to: { type: 'number', title: 'To' },
    colour: { type: 'string', title: 'Colour', 'x-control': 'color' },
    label: { type: 'string', title: 'Label' },
  }), minItems, maxItems, { title });
}

// The schema of a family that takes a title, a caption and an input placeholder (required).
export const placeholderSchema = (placeholder) => objectOf(['placeholder'], {
  title: { type: 'string' },
  placeholder: { type: 'string', default: placeholder },
  caption: { type: 'string' },
});

// An author text in a div of the given class, or nothing when it is not a non-empty string.
export const textDiv = (cls, v) => (typeof v === 'string' && v !== '' ? '<div class="' + cls + '">' + esc(v) + '</div>' : '');
// The family's own title and caption (a pg-readout, with `cls` added).
export const titleHtml = (code, title) => textDiv('pg-' + code + '-title', title);
export const captionHtml = (code, caption, cls = '') => textDiv('pg-readout pg-' + code + '-caption' + (cls ? ' ' + cls : ''), caption);

// Rule writers scoped to the widget: inside it, and on the wrapper itself (a class the script sets on root).
export const rules = (id) => (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
export const rootRule = (id, cls, sel, body) => '#' + id + '.' + cls + (sel ? ' ' + sel : '') + '{' + body + '}';
export const titleRule = (r, code, extra = '') => r('.pg-' + code + '-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem' + extra);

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

// Rules for a bold-labelled text field: the field `cls`-field holding a label and an input `cls`-input.
export const textFieldRules = (r, cls) => [
  r('.' + cls + '-field', 'display:grid;gap:.3rem'),
  r('.' + cls + '-field label', 'font-weight:700;color:var(--ink,#e9eef8)'),
  r('.' + cls + '-input', 'font:inherit;padding:.55rem .7rem;border-radius:10px;border:1px solid var(--line,#23304a);background:#0b1220;'
    + 'color:var(--ink,#e9eef8)'),
];

// A slider step that can hold the starting value: the usual step when the value lies on it, else
// the first finer one that does (1, 0.5, 0.1, 0.01), else "any".
export function stepFor(value, step) {
  const on = (s) => Math.abs(value / s - Math.round(value / s)) < 1e-9;
  for (const s of [step, 1, 0.5, 0.1, 0.01]) if (s <= step && on(s)) return s;
  return 'any';
}

const attrList = (attrs) => Object.entries(attrs).map(([k, v]) => ' ' + k + '="' + esc(String(v)) + '"').join('');

// A pg-field: a label with the name and a live value (data-val = key), above a range input
// (data-key = key); with `boldName` the name is bold and the value a pg-readout; `lead` is markup
// placed before the name.
export function fieldSlider(id, code, key, name, attrs, boldName = false, lead = '') {
  const fid = id + '-' + key;
  const label = boldName ? '<b>' + esc(name) + '</b> <span class="pg-readout" data-val="' + key + '"></span>' : esc(name) + ' <b data-val="' + key + '"></b>';
  return '<div class="pg-field pg-' + code + '-field"><label for="' + fid + '">' + lead + label + '</label>'
    + '<input type="range" class="pg-' + code + '-slider" id="' + fid + '" data-key="' + key + '"' + attrList(attrs) + '></div>';
}
export const fieldSliderRules = (r, code) => [
  r('.pg-' + code + '-field label', 'display:flex;justify-content:space-between;gap:.6rem'),
  r('.pg-' + code + '-slider', 'width:100%;accent-color:#2dd4bf'),
];

// A pg-row whose label holds the label's text, then a range input with the given attributes
// (min, max, step, value, aria-label; values written as they come, text escaped).
export function rowSlider(code, label, attrs) {
  return '<div class="pg-row pg-' + code + '-row"><label>' + esc(label) + ' <input type="range" class="pg-' + code + '-slider" data-role="slider"'
    + attrList(attrs) + '></label></div>';
}
export const rowSliderRules = (r, code, accent) => [
  r('.pg-' + code + '-row label', 'display:flex;align-items:center;gap:.7rem;width:100%'),
  r('.pg-' + code + '-slider', 'flex:1;accent-color:' + accent),
];

// ES5: adds the reduced-motion class to root.
export const reduceJs = (code) => "if(reduced)root.classList.add('pg-" + code + "-reduce');";

// ES5: Fisher–Yates from the last index down.
export const SHUFFLE_JS = 'function shuffle(a){for(var i=a.length-1;i>0;i--){var j=Math.floor(Math.random()*(i+1)),t=a[i];a[i]=a[j];a[j]=t;}return a;}';

// ES5 group(v): whole numbers grouped as en-GB writes them ("1,234,568"), negative zero as 0.
export const GROUP_WHOLE_JS = [
  'function group(v){var r=Math.round(Number(v));if(!isFinite(r))return \'–\';if(r===0)r=0;',
  "try{return r.toLocaleString('en-GB',{maximumFractionDigits:0});}catch(e){}",
  "return String(r).replace(/\\B(?=(\\d{3})+(?!\\d))/g,',');}",
].join('\n');

// ES5 group(v, d, trim): a number with `d` decimals (trailing zeros dropped when `trim`) and commas
// between groups of three.
export const GROUP_DECIMAL_JS = [
  'function group(v,d,trim){var s=Number(v).toFixed(d);if(trim&&s.indexOf(\'.\')>=0)s=s.replace(/\\.?0+$/,\'\');',
  "if(/^-0(\\.0*)?$/.test(s))s=s.slice(1);var neg=s.charAt(0)==='-';if(neg)s=s.slice(1);",
  "var parts=s.split('.');parts[0]=parts[0].replace(/\\B(?=(\\d{3})+(?!\\d))/g,',');return (neg?'-':'')+parts.join('.');}",
].join('\n');

// ES5: two-digit padding.
export const PAD_JS = "function pad2(n){return (n<10?'0':'')+n;}";

// ES5: the coercions a script applies to lists it reads from CONFIG. txt: text as given, numbers and
// booleans as text, anything else empty; num: a finite number (also from numeric text) or NaN;
// arr: the array, cut to `max`, or an empty one; rec: the object or an empty one.
export const COERCE_JS = [
  "function txt(v){return typeof v==='string'?v:typeof v==='number'||typeof v==='boolean'?String(v):'';}",
  "function num(v){if(typeof v==='string'&&/\\S/.test(v))v=Number(v);return typeof v==='number'&&isFinite(v)?v:NaN;}",
  'function arr(v,max){return Object.prototype.toString.call(v)===\'[object Array]\'?v.slice(0,max):[];}',
  "function rec(v){return v!==null&&typeof v==='object'&&Object.prototype.toString.call(v)!=='[object Array]'?v:{};}",
].join('\n');

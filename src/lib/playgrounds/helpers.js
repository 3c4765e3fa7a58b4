// Shared pieces of the data, explorer and tool families: value coercion, the own title, scoped rule
// writers and small ES5 helpers their scripts include.
import { esc } from './esc.js';

export const str = (v) => (typeof v === 'string' ? v : '');
export const textOr = (v, d) => (typeof v === 'string' && v.trim() !== '' ? v : d);
export const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
export const list = (v) => (Array.isArray(v) ? v : []);
// Any cell as text: null and undefined as empty text.
export const cellText = (v) => (v === null || v === undefined ? '' : String(v));

// A finite number, also from numeric text ("12"); NaN for anything else ("warm", "", null, true).
export function toNum(v) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : NaN;
  if (typeof v === 'string' && v.trim() !== '') return Number.isFinite(Number(v)) ? Number(v) : NaN;
  return NaN;
}

export const numOr = (v, d) => (Number.isNaN(toNum(v)) ? d : toNum(v));
export const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// Rounded and clamped; not a number (or 0 when `zeroIsMissing`) gives the default.
export function clampRound(v, lo, hi, d, zeroIsMissing = false) {
  const n = toNum(v);
  if (Number.isNaN(n) || (zeroIsMissing && n === 0)) return d;
  return clamp(Math.round(n), lo, hi);
}

// Clamped without rounding; not a number gives the default.
export const clampNum = (v, lo, hi, d) => clamp(numOr(v, d), lo, hi);

// An object schema that takes no other keys.
export const objectSchema = (properties, required = []) => ({ type: 'object', additionalProperties: false, required, properties });

// A list schema of `items`, between minItems (when given) and maxItems entries.
export const arrayOf = (title, minItems, maxItems, items) => ({ type: 'array', title, ...(minItems ? { minItems } : {}), maxItems, items });

export const span = (from, to, colour, label) => ({ from, to, colour, label });

// A list of coloured stretches of a scale, {from, to, colour, label}, for gauges and bands.
export function spanList(title, maxItems, required, minItems) {
  return arrayOf(title, minItems, maxItems, objectSchema({
    from: { type: 'number', title: 'From' },
    to: { type: 'number', title: 'To' },
    colour: { type: 'string', title: 'Colour', 'x-control': 'color' },
    label: { type: 'string', title: 'Label' },
  }, required));
}

export const HEX_COLOUR = /^#[0-9a-fA-F]{3,8}$/;
export const hexOr = (v, d) => (typeof v === 'string' && HEX_COLOUR.test(v.trim()) ? v.trim() : d);

// The colour's six-digit form with a two-digit alpha, for glows and borders.
export function withAlpha(hex, aa) {
  const h = hex.slice(1);
  const six = h.length <= 4 ? h.slice(0, 3).replace(/./g, (c) => c + c) : h.slice(0, 6).padEnd(6, '0');
  return '#' + six + aa;
}

// Rules scoped to the widget: inside it, and on the wrapper itself (a class the script sets on root).
export const rules = (id) => (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
export const rootRule = (id, cls, sel, body) => '#' + id + '.' + cls + (sel ? ' ' + sel : '') + '{' + body + '}';

// The family's own title, drawn first in its stage when not empty.
export const titleHtml = (code, title) => (str(title) ? '<div class="pg-' + code + '-title">' + esc(title) + '</div>' : '');
export const titleRule = (r, code, extra = '') => r('.pg-' + code + '-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem' + extra);
export const captionHtml = (code, caption, cls = '') => (str(caption)
  ? '<div class="pg-readout pg-' + code + '-caption' + (cls ? ' ' + cls : '') + '">' + esc(caption) + '</div>' : '');

// A slider step that can hold the starting value: the usual step when the value lies on it, else
// the first finer one that does (1, 0.5, 0.1, 0.01), else "any".
export function stepFor(value, step) {
  const on = (s) => Math.abs(value / s - Math.round(value / s)) < 1e-9;
  for (const s of [step, 1, 0.5, 0.1, 0.01]) if (s <= step && on(s)) return s;
  return 'any';
}

// A pg-field: a label with the name and a live value (data-val = key), above a range input
// (data-key = key); with `boldName` the name is bold and the value a pg-readout; `lead` is markup
// placed before the name.
export function fieldSlider(id, code, key, name, attrs, boldName = false, lead = '') {
  const fid = id + '-' + key;
  const a = Object.entries(attrs).map(([k, v]) => ' ' + k + '="' + esc(String(v)) + '"').join('');
  const label = boldName ? '<b>' + esc(name) + '</b> <span class="pg-readout" data-val="' + key + '"></span>' : esc(name) + ' <b data-val="' + key + '"></b>';
  return '<div class="pg-field pg-' + code + '-field"><label for="' + fid + '">' + lead + label + '</label>'
    + '<input type="range" class="pg-' + code + '-slider" id="' + fid + '" data-key="' + key + '"' + a + '></div>';
}
export const fieldSliderRules = (r, code) => [
  r('.pg-' + code + '-field label', 'display:flex;justify-content:space-between;gap:.6rem'),
  r('.pg-' + code + '-slider', 'width:100%;accent-color:#2dd4bf'),
];

// A pg-row whose label holds the label's text, then a range input with the given attributes
// (min, max, step, value, aria-label; values written as they come, text escaped).
export function rowSlider(code, label, attrs) {
  const a = Object.entries(attrs).map(([k, v]) => ' ' + k + '="' + esc(String(v)) + '"').join('');
  return '<div class="pg-row pg-' + code + '-row"><label>' + esc(label) + ' <input type="range" class="pg-' + code + '-slider" data-role="slider"' + a + '></label></div>';
}
export const rowSliderRules = (r, code, accent) => [
  r('.pg-' + code + '-row label', 'display:flex;align-items:center;gap:.7rem;width:100%'),
  r('.pg-' + code + '-slider', 'flex:1;accent-color:' + accent),
];

// ES5: adds the reduced-motion class to root.
export const reduceJs = (code) => "if(reduced)root.classList.add('pg-" + code + "-reduce');";

// ES5: whole numbers grouped as en-GB writes them ("1,234,568"), negative zero as 0.
export const GROUP_JS = [
  'function group(v){var r=Math.round(Number(v));if(!isFinite(r))return \'–\';if(r===0)r=0;',
  "try{return r.toLocaleString('en-GB',{maximumFractionDigits:0});}catch(e){}",
  "return String(r).replace(/\\B(?=(\\d{3})+(?!\\d))/g,',');}",
].join('\n');

// ES5: two-digit padding.
export const PAD_JS = "function pad2(n){return (n<10?'0':'')+n;}";

// Accent recolouring: the three source colours a family writes, and their replacements per accent.
export const ACCENTS = Object.freeze(['default', 'teal', 'cyan', 'violet', 'amber', 'rose', 'custom']);

export const SRC = Object.freeze({
  cyan: Object.freeze({ hex: '#22d3ee', rgb: Object.freeze([34, 211, 238]) }),
  teal: Object.freeze({ hex: '#2dd4bf', rgb: Object.freeze([45, 212, 191]) }),
  violet: Object.freeze({ hex: '#818cf8', rgb: Object.freeze([129, 140, 248]) }),
});

const ROLES = ['cyan', 'teal', 'violet'];

export const RAMPS = Object.freeze({
  teal: Object.freeze({ cyan: '#5eead4', teal: '#2dd4bf', violet: '#0d9488' }),
  cyan: Object.freeze({ cyan: '#67e8f9', teal: '#22d3ee', violet: '#0891b2' }),
  violet: Object.freeze({ cyan: '#a5b4fc', teal: '#818cf8', violet: '#6366f1' }),
  amber: Object.freeze({ cyan: '#fcd34d', teal: '#f59e0b', violet: '#b45309' }),
  rose: Object.freeze({ cyan: '#fda4af', teal: '#fb7185', violet: '#e11d48' }),
});

// "#abc", "abc", " #aabbcc " -> [r, g, b]; anything else -> null.
export function hexToRgb(hex) {
  if (typeof hex !== 'string') return null;
  let h = hex.trim().replace(/^#/, '');
  if (/^[0-9a-f]{3}$/i.test(h)) h = h.replace(/./g, (c) => c + c);
  if (!/^[0-9a-f]{6}$/i.test(h)) return null;
  return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
}

// Half rounds up; the inner rounding keeps float noise (178.49999...) from deciding it.
const channel = (v) => Math.min(255, Math.max(0, Math.round(Math.round(v * 1e6) / 1e6)));

export function rgbToHex(rgb) {
  return '#' + rgb.map((v) => channel(v).toString(16).padStart(2, '0')).join('');
}

// Each channel moves toward white (amount > 0) or black (amount < 0) by that fraction.
export function shade(rgb, amount) {
  return rgb.map((c) => (amount >= 0 ? c + (255 - c) * amount : c + c * amount));
}

// The replacement colours for an accent, or null when the CSS stays as written.
export function resolveRamp(accent, customHex) {
  if (!accent || accent === 'default') return null;
  if (accent === 'custom') {
    const base = hexToRgb(customHex);
    if (!base) return null;
    return { cyan: rgbToHex(shade(base, 0.35)), teal: rgbToHex(base), violet: rgbToHex(shade(base, -0.3)) };
  }
  return Object.hasOwn(RAMPS, accent) ? RAMPS[accent] : null;
}

const HEX_SRC = /#(22d3ee|2dd4bf|818cf8)/gi;
// Looked for at every position, so a source triple right after another number still counts.
const TRIPLE_AT = /(?=((?<![\d.])(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})(?![\d.])))/g;

function recolour(css, ramp) {
  const byHex = {};
  const byRgb = {};
  for (const role of ROLES) {
    byHex[SRC[role].hex] = ramp[role];
    byRgb[SRC[role].rgb.join(',')] = hexToRgb(ramp[role]).join(', ');
  }
  const hexed = css.replace(HEX_SRC, (m) => byHex[m.toLowerCase()]);
  let out = '';
  let from = 0;
  for (const m of hexed.matchAll(TRIPLE_AT)) {
    const key = m[2] + ',' + m[3] + ',' + m[4];
    if (m.index < from || !Object.hasOwn(byRgb, key)) continue;
    out += hexed.slice(from, m.index) + byRgb[key];
    from = m.index + m[1].length;
  }
  return out + hexed.slice(from);
}

export function applyAccent(css, accent, customHex, domId) {
  const source = String(css ?? '');
  const ramp = resolveRamp(accent, customHex);
  if (!ramp) return source;
  const vars = '#' + domId + '{--cyan:' + ramp.cyan + ';--teal:' + ramp.teal + ';--violet:' + ramp.violet
    + ';--acc:' + ramp.teal + ';--accent:' + ramp.teal + '}';
  return vars + '\n' + recolour(source, ramp);
}

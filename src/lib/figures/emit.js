// Markup emitters, palette and animation styles for figures. Everything here writes plain text:
// a family joins the element strings, wraps them with `svgWrap` and passes the result to `sanitise`.

// The only colours a figure names: theme variables defined by the blog, the app and the preview page.
export const PALETTE = Object.freeze({
  ink: 'var(--ink)',
  inkDim: 'var(--ink-dim)',
  teal: 'var(--teal)',
  cyan: 'var(--cyan)',
  violet: 'var(--violet)',
});
export const INK = PALETTE.ink;
export const INK_DIM = PALETTE.inkDim;
export const FONT = 'var(--font-display), system-ui, sans-serif';

export const SVG_NS = 'http://www.w3.org/2000/svg';
export const XLINK_NS = 'http://www.w3.org/1999/xlink';

const isRecordValue = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const blank = (v) => v == null || (typeof v === 'string' && v.trim() === '') || (Array.isArray(v) && v.length === 0)
  || (isRecordValue(v) && Object.values(v).every(blank));

// A list entry worth drawing: a record holding something besides blank text, empty lists and
// missing values (a row just added in a form, {text: "", anchor: []}, draws nothing).
export const isEntry = (v) => isRecordValue(v) && !blank(v);

// Two decimals, half up (multiply by 100, round, divide by 100).
export const round2 = (v) => Math.round(v * 100) / 100;

export function escText(s) {
  if (s == null) return '';
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

export function escAttr(s) {
  return escText(s).replace(/"/g, '&quot;');
}

const NAME = /^[A-Za-z_][\w:.-]*$/;

function checkName(kind, name) {
  if (!NAME.test(name)) throw new TypeError('invalid ' + kind + ' name: ' + JSON.stringify(name));
  return name;
}

function joinChildren(children) {
  if (Array.isArray(children)) return children.filter((c) => c != null && c !== false).join('');
  return children == null || children === false ? '' : String(children);
}

// One element; attributes in record order, null and undefined left out; no children: self-closing.
export function el(tag, attrs, children) {
  let open = '<' + checkName('tag', tag);
  for (const [name, value] of Object.entries(attrs ?? {})) {
    if (value == null) continue;
    open += ' ' + checkName('attribute', name) + '="' + escAttr(value) + '"';
  }
  const inner = joinChildren(children);
  return inner === '' ? open + '/>' : open + '>' + inner + '</' + tag + '>';
}

// fill, stroke, stroke-width (from `width`), then every other option under its own name.
export function strokeAttrs(opts) {
  const { fill, stroke, width, ...rest } = opts ?? {};
  return { fill: fill ?? 'none', stroke: stroke ?? INK, 'stroke-width': width, ...rest };
}

export function line({ x1, y1, x2, y2, stroke, width, fill: _fill, ...rest } = {}) {
  return el('line', { x1, y1, x2, y2, stroke: stroke ?? INK, 'stroke-width': width, ...rest });
}

const pair = (p) => (Array.isArray(p) ? p[0] + ',' + p[1] : p.x + ',' + p.y);

export function poly(points, opts) {
  const list = Array.isArray(points) ? points.filter((p) => p != null) : [];
  return el('polyline', { points: list.map(pair).join(' '), ...strokeAttrs(opts) });
}

export function path(d, opts) {
  return el('path', { d, ...strokeAttrs(opts) });
}

export function circle({ cx, cy, r, ...opts } = {}) {
  return el('circle', { cx, cy, r, ...strokeAttrs(opts) });
}

export function rect({ x, y, w, h, rx, ...opts } = {}) {
  return el('rect', { x, y, width: w, height: h, rx, ...strokeAttrs(opts) });
}

const present = (text) => text != null && String(text) !== '';

// Shaft, open head and an optional label at the midpoint. Only the shaft takes the family's class.
export function arrow({ x1, y1, x2, y2, label: text, stroke, width, size, ...rest } = {}) {
  const ink = stroke ?? INK;
  const back = size ?? 8;
  const angle = Math.atan2(y2 - y1, x2 - x1);
  const barb = (turn) => [round2(x2 - back * Math.cos(angle + turn)), round2(y2 - back * Math.sin(angle + turn))];
  const parts = [
    line({ x1, y1, x2, y2, stroke: ink, width, ...rest }),
    poly([barb(-0.5), [x2, y2], barb(0.5)], { stroke: ink, width }),
  ];
  if (present(text)) {
    parts.push(label(text, round2((x1 + x2) / 2), round2(round2((y1 + y2) / 2) - 6), { anchor: 'middle' }));
  }
  return el('g', {}, parts);
}

// Options: size, anchor, font and fill (or their attribute names), then any other attribute.
export function label(text, x, y, opts) {
  const {
    size, anchor, font, fill,
    'font-size': fontSize, 'text-anchor': textAnchor, 'font-family': fontFamily,
    ...rest
  } = opts ?? {};
  return el('text', {
    x, y,
    'font-family': font ?? fontFamily ?? FONT,
    'font-size': size ?? fontSize ?? 13,
    'text-anchor': anchor ?? textAnchor ?? 'start',
    fill: fill ?? INK,
    ...rest,
  }, escText(text));
}

const point = (p) => (Array.isArray(p) ? p : [0, 0]);

export function leader(from, to) {
  const [x1, y1] = point(from);
  const [x2, y2] = point(to);
  return line({ x1, y1, x2, y2, stroke: INK_DIM, width: 1 });
}

export function panel({ x, y, w, h, rx, label: text } = {}) {
  const px = x ?? 0;
  const py = y ?? 0;
  const frame = rect({ x: px, y: py, w: w ?? 0, h: h ?? 0, rx: rx ?? 8, stroke: INK_DIM, fill: 'none' });
  if (!present(text)) return frame;
  return el('g', {}, [frame, label(text, px + 8, py + 18, { size: 12, fill: INK_DIM })]);
}

export function viewBox(w, h) {
  return '0 0 ' + w + ' ' + h;
}

// Draw-in: dash 1000 hidden at offset 1000, brought to 0; reduced motion shows the stroke whole.
export function drawCss(selector) {
  return [
    '@keyframes fig-draw { to { stroke-dashoffset: 0; } }',
    selector + ' {',
    '  stroke-dasharray: 1000;',
    '  stroke-dashoffset: 1000;',
    '  animation: fig-draw 1.6s ease forwards;',
    '}',
    '@media (prefers-reduced-motion: reduce) {',
    '  ' + selector + ' { animation: none; stroke-dashoffset: 0; }',
    '}',
  ].join('\n');
}

// Motion keyframes and the page-wide reduced-motion stop; the family appends its class rule after.
export function motionCss(id, framesCss) {
  return [
    '@keyframes ' + id + ' { ' + framesCss + ' }',
    '@media (prefers-reduced-motion: reduce) {',
    '  * { animation: none !important; animation-play-state: paused !important; }',
    '}',
  ].join('\n');
}

// The figure root: no width or height, so it scales to its container.
export function svgWrap(inner, vb, styleCss) {
  const style = styleCss != null && String(styleCss).trim() !== '' ? '<style>' + styleCss + '</style>' : '';
  return '<svg viewBox="' + escAttr(vb) + '" xmlns="' + SVG_NS + '" xmlns:xlink="' + XLINK_NS + '" role="img" fill="none">'
    + style + joinChildren(inner) + '</svg>';
}

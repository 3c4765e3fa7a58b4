// Unsafe-construct and markdown-risk tests for figure SVG and raw HTML blocks, and the script syntax probe.
import { SAFE_IMAGE_DATA_URL } from '../figures/svg.js';

const codePoint = (n) => (Number.isFinite(n) && n <= 0x10ffff && !(n >= 0xd800 && n <= 0xdfff)
  ? String.fromCodePoint(n) : '');

// Character references decoded, whitespace and control characters removed, lower-cased: a scheme
// spelt with a reference or with spaces inside it reads as the plain scheme.
export function decodeForTest(s) {
  return String(s ?? '')
    .replace(/&#x([0-9a-f]+);?/gi, (_, h) => codePoint(parseInt(h, 16)))
    .replace(/&#(\d+);?/g, (_, d) => codePoint(parseInt(d, 10)))
    .replace(/&colon;/gi, ':')
    .replace(/&(?:tab|newline|nbsp);/gi, ' ')
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u0020]/g, '')
    .toLowerCase();
}

const EVENT_HANDLER = /(?:^|[\s/"'`])on\w+\s*=/i;
const URL_ATTR = /(?<![\w-])(?:xlink:href|href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>`]+))/gi;
const EXTERNAL_ATTR = /(?<![\w-])(?:xlink:href|href|src)\s*=\s*["']?\s*(?:https?:|\/\/)/i;

// Every href, xlink:href and src value, as written.
export function urlAttrValues(markup) {
  const out = [];
  for (const m of String(markup ?? '').matchAll(URL_ATTR)) out.push(m[1] ?? m[2] ?? m[3] ?? '');
  return out;
}

const unsafeData = (v) => v.startsWith('data:') && !SAFE_IMAGE_DATA_URL.test(v);

// What makes a figure's SVG unsafe (the first rule that matches), or ''.
export function figureUnsafe(svg) {
  const s = String(svg ?? '');
  if (/<script\b/i.test(s)) return 'a <script> tag';
  if (/<foreignObject/i.test(s)) return 'a <foreignObject> element';
  if (/<(?:animate|set|animateTransform|animateMotion)\b/i.test(s)) return 'a SMIL animation element (animate/set/…)';
  if (EVENT_HANDLER.test(s)) return 'an inline event handler (on…=)';
  const values = urlAttrValues(s).map(decodeForTest);
  if (EXTERNAL_ATTR.test(s) || values.some((v) => /^(?:https?:|\/\/)/.test(v))) return 'an external link (href)';
  for (const v of values) {
    if (v.startsWith('javascript:') || v.startsWith('vbscript:')) return 'a javascript: link (href/src)';
    if (unsafeData(v)) return 'an unsafe data: link (href)';
  }
  return '';
}

// What makes a raw HTML block unsafe (the first rule that matches), or ''.
export function rawUnsafe(content) {
  const s = String(content ?? '');
  if (/<script/i.test(s)) return 'a <script> tag';
  if (/<(?:iframe|object|embed)/i.test(s)) return 'an <iframe>, <object> or <embed> element';
  if (EVENT_HANDLER.test(s)) return 'an inline event handler (on…=)';
  const whole = decodeForTest(s);
  if (whole.includes('javascript:')) return 'a javascript: URL';
  if (whole.includes('vbscript:')) return 'a vbscript: URL';
  if (urlAttrValues(s).map(decodeForTest).some(unsafeData)) return 'an unsafe data: URL (href/src)';
  // A base element moves every relative address of the live page, its own scripts included.
  if (/<base\b/i.test(s)) return 'a <base> element';
  return '';
}

export const FIGURE_WRAPPER = /<svg[\s>]/i;
export const FIGURE_CLOSER = /<\/svg\s*>/i;
export const HEX_COLOUR = /#[0-9a-f]{3,8}\b/i;

const isBlankLine = (line) => /^[ \t]*$/.test(line);

function indentWidth(line) {
  let w = 0;
  for (const ch of line) {
    if (ch === ' ') w += 1;
    else if (ch === '\t') w += 4;
    else break;
  }
  return w;
}

// The ways markdown would break a raw HTML block.
// Text of <pre> and <textarea> elements: the body codec writes its blank lines as references and
// markdown never reads lines inside an HTML block as code, so neither risk applies there.
const SHOWN_TEXT = /(<(pre|textarea)\b[^>]*>)[\s\S]*?(<\/\2\s*>)/gi;

export function markdownRisks(content) {
  const s = String(content ?? '').replace(SHOWN_TEXT, '$1$3');
  if (!/<\w/.test(s)) return [];
  const lines = s.split(/\r\n|\r|\n/);
  const risks = [];
  if (lines.some((line, i) => i > 0 && i < lines.length - 1 && isBlankLine(line))) {
    risks.push('contains a blank line — markdown cuts the HTML block off there, so the rest of the post renders as escaped text');
  }
  if (lines.some((line) => !isBlankLine(line) && indentWidth(line) >= 4)) {
    risks.push('has a line indented 4+ spaces — markdown turns it into a code block');
  }
  return risks;
}

// The bodies of the script elements of a piece of markup.
export function scriptBodies(markup) {
  return [...String(markup ?? '').matchAll(/<script\b[^>]*>([\s\S]*?)<\/script\s*>/gi)].map((m) => m[1]);
}

// The parser's message when `js` does not parse as a function body; '' when it parses, or when this
// page may not compile text at all (a policy without 'unsafe-eval' refuses with an EvalError).
export function scriptSyntaxError(js) {
  const body = String(js ?? '');
  if (!body.trim()) return '';
  try {
    // Compiled only, never called.
    new Function(body);
    return '';
  } catch (err) {
    return err && err.name === 'SyntaxError' ? String(err.message || 'syntax error') : '';
  }
}

const ISLAND_OPEN = /^[ \t]*<div\b[^>]*\bclass\s*=\s*["']?playground/i;

// Playground islands of a published body whose HTML holds a blank line (markdown would end the block).
export function islandsWithBlankLines(markdown) {
  const lines = String(markdown ?? '').split('\n');
  let count = 0;
  for (let i = 0; i < lines.length; i += 1) {
    if (!ISLAND_OPEN.test(lines[i])) continue;
    let j = i + 1;
    let blank = false;
    while (j < lines.length && lines[j].replace(/\r$/, '') !== '</div>') {
      if (/^[ \t]*\r?$/.test(lines[j])) blank = true;
      j += 1;
    }
    if (j === lines.length) break; // never closed: no island
    if (blank) count += 1;
    i = j;
  }
  return count;
}

// Post front matter: read as YAML, written one line per key in a fixed order.
//
// Files written by hand or by other tools may hold any YAML (block lists, multi-line text,
// comments, anchors, nested values, CRLF line endings). `parse` remembers each entry's original
// lines under the SOURCE key of `data`; `serialise` writes an entry's original lines again while
// its value is unchanged, so what the studio did not change is not rewritten.

import { readBlock } from './frontmatter/read.js';
import { studioValue } from './frontmatter/values.js';
import { sameValue } from './frontmatter/same.js';

export const KNOWN_KEYS = Object.freeze([
  'title', 'description', 'image', 'date', 'tags', 'citations', 'series', 'seriesPart',
  'accent', 'glyph', 'template', 'theme', 'draft', 'publishAt',
]);

// Remembered source of a hand-edited block: {eol, lead, tail, entries: Map key -> {lead, lines, has, value}}.
export const SOURCE = Symbol('frontmatter.source');

const KEY_RULE = /^[A-Za-z0-9_][A-Za-z0-9_-]*$/;
const KNOWN = new Set(KNOWN_KEYS);
const HEAD_KEYS = KNOWN_KEYS.slice(0, 12);

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

function setKey(obj, key, value) {
  Object.defineProperty(obj, key, { value, enumerable: true, writable: true, configurable: true });
}

// ---- writing ----

const LINE_BREAKS = /[\r\n]+/g;

function escapeChar(ch) {
  const code = ch.charCodeAt(0);
  if (ch === '\t') return '\\t';
  return code <= 0xff ? '\\x' + code.toString(16).padStart(2, '0') : '\\u' + code.toString(16).padStart(4, '0');
}

// Characters a YAML reader will not take literally inside a double-quoted scalar.
// eslint-disable-next-line no-control-regex
const UNPRINTABLE = /[\u0000-\u0008\u0009\u000b\u000c\u000e-\u001f\u007f-\u009f\u2028\u2029\ufeff\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;

export function quoteText(value) {
  const s = String(value).replace(LINE_BREAKS, ' ').replace(/\\/g, '\\\\').replace(/"/g, '\\"');
  return '"' + s.replace(UNPRINTABLE, escapeChar) + '"';
}

const DATE_LIKE = /^\d{4}-\d{2}-\d{2}(?:[Tt ][0-9:.]+(?:[Zz]|[+-]\d{2}(?::?\d{2})?)?)?$/;

// `date` and `publishAt` are bare text; anything that is not a date or an instant is quoted,
// since bare it could read back as another value (a number, a boolean, a comment).
function bareText(value) {
  const s = String(value).replace(LINE_BREAKS, ' ');
  return DATE_LIKE.test(s) ? s : quoteText(s);
}

function jsonLine(value) {
  return JSON.stringify(value).replace(/[\u007f-\u009f\u2028\u2029]/g, (ch) => '\\u' + ch.charCodeAt(0).toString(16).padStart(4, '0'));
}

function cleanCitations(list) {
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const c of list) {
    if (!c || typeof c !== 'object' || c.id == null || c.id === '') continue;
    out.push({ id: String(c.id), text: c.text == null ? '' : String(c.text) });
  }
  return out;
}

function tagsLine(tags) {
  if (!Array.isArray(tags)) {
    const err = new Error('front matter tags must be a list');
    err.status = 400;
    throw err;
  }
  const items = tags.filter((t) => t != null && String(t) !== '').map(quoteText);
  return 'tags: [' + items.join(', ') + ']';
}

const present = (v) => v !== undefined && v !== null;

// A value of a setting as another tool wrote it (`template: true`): bare when YAML reads it so bare.
function settingText(value) {
  if (typeof value === 'boolean') return String(value);
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : null;
  return typeof value === 'string' ? quoteText(value) : null;
}
const settingLine = (key, value) => {
  const v = settingText(value);
  return v === null ? null : key + ': ' + v;
};

// The studio's own line for one key and value, or null when the key is not written.
export function studioLine(key, value) {
  switch (key) {
    case 'title':
    case 'description':
      return present(value) ? key + ': ' + quoteText(value) : null;
    case 'accent':
    case 'glyph':
      return present(value) ? settingLine(key, value) : null;
    case 'image':
      return present(value) && String(value) !== '' ? 'image: ' + quoteText(value) : null;
    case 'date':
      return present(value) ? 'date: ' + bareText(value) : null;
    case 'tags':
      return present(value) ? tagsLine(value) : null;
    case 'citations': {
      const list = cleanCitations(value);
      return list.length ? 'citations: ' + jsonLine(list) : null;
    }
    case 'series': {
      const s = present(value) ? String(value).trim() : '';
      return s ? 'series: ' + quoteText(s) : null;
    }
    case 'seriesPart':
      return typeof value === 'number' && Number.isFinite(value) ? 'seriesPart: ' + String(value) : null;
    case 'template':
      return present(value) && value !== 'observatory' ? settingLine(key, value) : null;
    case 'theme':
      return present(value) && value !== 'dark' ? settingLine(key, value) : null;
    case 'draft':
      return value === false || !present(value) ? null : settingLine(key, value);
    case 'publishAt':
      return present(value) && String(value) !== '' ? 'publishAt: ' + bareText(value) : null;
    default:
      if (!KEY_RULE.test(key)) return null;
      if (typeof value === 'boolean') return key + ': ' + value;
      if (typeof value === 'number') return Number.isFinite(value) ? key + ': ' + String(value) : null;
      if (typeof value === 'string') return key + ': ' + quoteText(value);
      return null;
  }
}

function copyValue(v) {
  if (v === null || typeof v !== 'object') return v;
  if (Array.isArray(v)) return v.map(copyValue);
  const out = {};
  for (const k of Object.keys(v)) setKey(out, k, copyValue(v[k]));
  return out;
}

function frontMatterLines(data) {
  const src = data[SOURCE] && data[SOURCE].entries instanceof Map ? data[SOURCE] : null;
  const lines = src ? [...src.lead] : [];
  const has = (key) => hasOwn(data, key) && data[key] !== undefined;

  const emit = (key) => {
    const raw = src && src.entries.get(key);
    if (raw) {
      // Comments and blank lines above an entry stay, whatever happens to its value.
      lines.push(...raw.lead);
      const keep = raw.has ? has(key) && sameValue(data[key], raw.value) : !has(key);
      if (keep) {
        lines.push(...raw.lines);
        return;
      }
    }
    if (!has(key)) return;
    const line = studioLine(key, data[key]);
    if (line === null) return;
    // an anchor other entries may name stays on the entry that defined it
    lines.push(raw?.anchor ? line.replace(/^([^:]+: )/, '$1&' + raw.anchor + ' ') : line);
  };

  // Other keys: those read from the file in the file's order (kept entries included), then new ones.
  const others = src ? [...src.entries.keys()].filter((k) => !KNOWN.has(k)) : [];
  for (const key of Object.keys(data)) {
    if (!KNOWN.has(key) && !others.includes(key)) others.push(key);
  }
  const order = [...HEAD_KEYS, ...others, 'draft', 'publishAt'];
  // An alias must follow its anchor: a file whose entries name each other keeps its own order.
  const linked = src && [...src.entries.values()].some((e) => e.aliased);
  const keys = linked ? [...src.entries.keys(), ...order.filter((k) => !src.entries.has(k))] : order;
  for (const key of keys) emit(key);
  if (src) lines.push(...src.tail);
  return { lines, eol: src && src.eol === '\r\n' ? '\r\n' : '\n' };
}

// Keys the file holds in a form the studio could not read (`tags` as a list of mappings): they
// are not in `data`, and their lines are written back while `data` leaves them out.
export function unreadKeys(data) {
  const src = data && data[SOURCE];
  if (!src || !(src.entries instanceof Map)) return new Set();
  return new Set([...src.entries].filter(([, e]) => !e.has).map(([k]) => k));
}

export function serialise({ data, body } = {}) {
  const { lines, eol } = frontMatterLines(data && typeof data === 'object' ? data : {});
  const given = (body == null ? '' : String(body)).replace(/^(?:\r?\n)+/, '');
  // a file read with CRLF line ends keeps them in its body too
  const text = eol === '\r\n' ? given.replace(/\r?\n/g, eol) : given;
  return '---' + eol + lines.join(eol) + eol + '---' + eol + eol + text;
}

// ---- reading ----

const OPEN = /^\ufeff?---[ \t]*(\r?\n)/;
const CLOSE = /\n---[ \t]*(?:\r?\n|$)/g;

function findBlock(text) {
  const open = OPEN.exec(text);
  if (!open) return null;
  // the opening line's own line break may end an empty block (`---` right after `---`)
  CLOSE.lastIndex = open[0].length - 1;
  const close = CLOSE.exec(text);
  if (!close) return null;
  return {
    fm: text.slice(open[0].length, Math.max(open[0].length, close.index)),
    body: text.slice(close.index + close[0].length),
    eol: open[1],
  };
}

export function parse(md) {
  const text = md == null ? '' : String(md);
  const block = findBlock(text);
  if (!block) return { data: {}, body: text };

  const lines = block.fm === '' ? [] : block.fm.split('\n').map((l) => l.replace(/\r$/, ''));
  const { entries, tail } = readBlock(lines);
  const data = {};
  const kept = new Map();
  let pending = [];
  for (const entry of entries) {
    if (entry.key === null) {
      // lines of an entry no key names stay, with the entry after them
      pending.push(...entry.lead, ...entry.lines);
      continue;
    }
    const { has, value } = studioValue(entry);
    if (has) setKey(data, entry.key, value);
    else delete data[entry.key];
    kept.delete(entry.key);
    kept.set(entry.key, {
      lead: [...pending, ...entry.lead], lines: entry.lines, has, value: copyValue(value),
      anchor: entry.anchors?.top || '', aliased: !!entry.anchors?.used.size,
    });
    pending = [];
  }

  // A block the studio wrote itself needs nothing remembered: writing it again gives the same text.
  const canonical = block.eol === '\n' && frontMatterLines(data).lines.join('\n') === lines.join('\n');
  if (!canonical) {
    Object.defineProperty(data, SOURCE, {
      value: Object.freeze({ eol: block.eol, lead: [], tail: [...pending, ...tail], entries: kept }),
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return { data, body: block.body };
}

// ---- legacy gallery ----

export { GALLERY_END, GALLERY_START, readGallery } from './frontmatter/gallery.js';

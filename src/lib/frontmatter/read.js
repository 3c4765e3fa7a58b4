// Reading a front-matter block as YAML (1.2, core schema): its top-level entries, each with the
// lines it was written in and the value a YAML reader gives it.
//
// A block that is not valid YAML is read entry by entry, so one broken line loses only itself.

import { Document, parseDocument, isAlias, isCollection, isMap, isScalar, visit } from 'yaml';
import { sameValue } from './same.js';

const OPTIONS = { version: '1.2', schema: 'core', uniqueKeys: false, prettyErrors: false };
const KEY_LINE = /^([A-Za-z0-9_][A-Za-z0-9_-]*):(?:[ \t]|$)/;

const parseYaml = (text) => parseDocument(text, OPTIONS);

// Line index of each character offset of `text` ('\n'-separated lines).
function lineStarts(text) {
  const starts = [0];
  for (let i = 0; i < text.length; i += 1) if (text[i] === '\n') starts.push(i + 1);
  return starts;
}

function lineOf(starts, offset) {
  let lo = 0;
  let hi = starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (starts[mid] <= offset) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// Anchors a node defines and aliases it uses, anywhere inside it.
function anchorsOf(node) {
  const defined = new Set();
  const used = new Set();
  if (!node) return { defined, used, top: '' };
  visit(node, {
    Node(_, n) {
      if (n.anchor) defined.add(n.anchor);
      if (isAlias(n)) used.add(n.source);
    },
  });
  if (node.anchor) defined.add(node.anchor);
  if (isAlias(node)) used.add(node.source);
  return { defined, used, top: node.anchor || '' };
}

// A pair's value as YAML reads it, with the node it came from.
function pairValue(doc, pair) {
  const node = pair.value ?? null;
  let value = null;
  if (node) value = node.toJS(doc, { maxAliasCount: 100 });
  const target = isAlias(node) ? node.resolve(doc) : node;
  return { value, node: target || null, raw: node };
}

const keyText = (key) => (isScalar(key) && key.value != null && !isCollection(key.value) ? String(key.value) : null);

// Top-level entries of a block mapping written one entry to a line or more.
function blockEntries(doc, lines, text) {
  const starts = lineStarts(text);
  const entries = [];
  let next = 0;
  for (const pair of doc.contents.items) {
    const key = keyText(pair.key);
    const from = lineOf(starts, pair.key?.range?.[0] ?? starts[next]);
    const end = pair.value?.range?.[1] ?? pair.key?.range?.[1] ?? starts[from];
    const to = Math.max(from, lineOf(starts, Math.max(end - 1, starts[from])));
    const lead = lines.slice(next, from);
    next = to + 1;
    if (key === null) {
      // a key no studio field can name: its lines stay where they are
      entries.push({ key: null, lead, lines: lines.slice(from, to + 1) });
      continue;
    }
    entries.push({ key, lead, lines: lines.slice(from, to + 1), ...pairValue(doc, pair), anchors: anchorsOf(pair.value) });
  }
  return { entries, tail: lines.slice(next) };
}

// An entry of a flow mapping on a line of its own: its text as written when that reads the same
// on one line, else the value written anew.
function ownLines(key, source, value) {
  const line = source.replace(/\s*\n\s*/g, ' ');
  const alone = parseYaml(line);
  if (!alone.errors.length && isMap(alone.contents) && sameValue(alone.toJS(), { [key]: value })) return [line];
  const fresh = new Document({ [key]: value });
  const node = fresh.contents.items[0].value;
  if (isCollection(node)) node.flow = true;
  return fresh.toString({ lineWidth: 0 }).replace(/\n$/, '').split('\n');
}

// A flow mapping (`{title: x, tags: [a]}`) shares its lines: each entry is given one of its own.
function flowEntries(doc, text) {
  const entries = [];
  for (const pair of doc.contents.items) {
    const key = keyText(pair.key);
    if (key === null) continue;
    const start = pair.key.range[0];
    const end = pair.value?.range?.[1] ?? pair.key.range[1];
    const read = pairValue(doc, pair);
    entries.push({ key, lead: [], lines: ownLines(key, text.slice(start, end), read.value), ...read, anchors: anchorsOf(pair.value) });
  }
  return { entries, tail: [] };
}

// Not valid YAML as a whole: each key line at the margin with the lines that continue it, read on
// its own (or, when that fails too, as its first line alone); what still does not read is kept as written.
function looseEntries(lines) {
  const groups = [];
  let pending = [];
  let current = null;
  for (const line of lines) {
    if (KEY_LINE.test(line)) {
      current = { lead: pending, lines: [line] };
      pending = [];
      groups.push(current);
    } else if (line.trim() === '' || /^[^\s-]/.test(line) || /^-[^\s]/.test(line)) {
      pending.push(line);
    } else if (current) {
      current.lines.push(...pending, line);
      pending = [];
    } else {
      pending.push(line);
    }
  }
  const entries = groups.map((g) => {
    const key = KEY_LINE.exec(g.lines[0])[1];
    for (const attempt of [g.lines, g.lines.slice(0, 1)]) {
      const doc = parseYaml(attempt.join('\n'));
      if (doc.errors.length || !isMap(doc.contents) || doc.contents.items.length !== 1) continue;
      const pair = doc.contents.items[0];
      const { used } = anchorsOf(pair.value);
      if (used.size) continue; // an alias to an anchor elsewhere cannot be read alone
      return { key, lead: g.lead, lines: g.lines, ...pairValue(doc, pair), anchors: anchorsOf(pair.value) };
    }
    return { key, lead: g.lead, lines: g.lines, opaque: true };
  });
  return { entries, tail: pending };
}

// lines: the block's lines without line ends. Answers {entries, tail}; an entry is
// {key, lead, lines, value, node, raw, anchors} or, when nothing could be read, {key, lead, lines, opaque}.
export function readBlock(lines) {
  const text = lines.join('\n');
  const doc = parseYaml(text);
  if (doc.errors.length) return looseEntries(lines);
  if (!isMap(doc.contents)) return { entries: [], tail: lines };
  return doc.contents.flow ? flowEntries(doc, text) : blockEntries(doc, lines, text);
}

export { isScalar, isCollection };

// Values of front-matter entries: quoted and plain scalars, flow and block lists, block text.
// A small YAML reader for what authors write by hand; anything else reads as "not understood".

const TEXT_KEYS = new Set(['title', 'description', 'image', 'date', 'series', 'accent', 'glyph', 'template', 'theme', 'publishAt']);

const ESCAPES = {
  0: '\0', a: '\x07', b: '\b', t: '\t', '\t': '\t', n: '\n', v: '\v', f: '\f', r: '\r', e: '\x1b',
  ' ': ' ', '"': '"', '/': '/', '\\': '\\', N: '\x85', _: '\xa0', L: '\u2028', P: '\u2029',
};

export function decodeDouble(inner) {
  return inner.replace(/\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[\s\S])/g, (all, esc) => {
    if (esc.length > 1) {
      const code = parseInt(esc.slice(1), 16);
      return code <= 0x10ffff ? String.fromCodePoint(code) : all;
    }
    return Object.prototype.hasOwnProperty.call(ESCAPES, esc) ? ESCAPES[esc] : all;
  });
}

export function decodeSingle(inner) {
  return inner.replace(/''/g, "'");
}

// Index of the closing quote of a quoted scalar opening at `from`, or -1.
function closeDouble(s, from) {
  for (let i = from + 1; i < s.length; i += 1) {
    if (s[i] === '\\') i += 1;
    else if (s[i] === '"') return i;
  }
  return -1;
}

function closeSingle(s, from) {
  for (let i = from + 1; i < s.length; i += 1) {
    if (s[i] !== "'") continue;
    if (s[i + 1] === "'") i += 1;
    else return i;
  }
  return -1;
}

const restIsComment = (rest) => rest.trim() === '' || /^\s+#/.test(rest);

function stripComment(text) {
  const m = /(^|\s)#/.exec(text);
  return (m ? text.slice(0, m.index) : text).trim();
}

// The plain reading of a quoted value: one quote off each end, \\ and \" turned back.
function unquoteLoose(text) {
  return text.replace(/^['"]/, '').replace(/['"]$/, '').replace(/\\([\\"])/g, '$1');
}

// One scalar on one line: {ok, style, text}. `ok` false means a quote was not closed properly.
export function readScalar(raw) {
  const v = raw.trim();
  if (v.startsWith('"') || v.startsWith("'")) {
    const double = v[0] === '"';
    const end = double ? closeDouble(v, 0) : closeSingle(v, 0);
    if (end > 0 && restIsComment(v.slice(end + 1))) {
      const inner = v.slice(1, end);
      return { ok: true, style: double ? 'double' : 'single', text: double ? decodeDouble(inner) : decodeSingle(inner) };
    }
    return { ok: false, style: 'plain', text: unquoteLoose(v) };
  }
  return { ok: true, style: 'plain', text: stripComment(v) };
}

const NUMBER = /^[-+]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?$|^0x[0-9a-fA-F]+$|^0o[0-7]+$/;

export function readNumber(text) {
  if (!NUMBER.test(text)) return undefined;
  const n = Number(text);
  return Number.isFinite(n) ? n : undefined;
}

// A plain scalar's typed value, as a YAML reader sees it.
function plainValue(text) {
  if (/^(?:true|True|TRUE)$/.test(text)) return true;
  if (/^(?:false|False|FALSE)$/.test(text)) return false;
  if (text === '' || /^(?:~|null|Null|NULL)$/.test(text)) return null;
  const n = readNumber(text);
  return n === undefined ? text : n;
}

const typed = (scalar) => (scalar.style === 'plain' ? plainValue(scalar.text) : scalar.text);

// `[a, "b, c", 'd']` -> scalars, or null when it is not a flat list of scalars.
export function readFlowList(raw) {
  const v = raw.trim();
  if (v[0] !== '[') return null;
  const items = [];
  let i = 1;
  const skip = () => {
    while (i < v.length && /\s/.test(v[i])) i += 1;
  };
  skip();
  if (v[i] === ']') return restIsComment(v.slice(i + 1)) ? items : null;
  for (;;) {
    skip();
    if (v[i] === '"' || v[i] === "'") {
      const double = v[i] === '"';
      const end = double ? closeDouble(v, i) : closeSingle(v, i);
      if (end < 0) return null;
      const inner = v.slice(i + 1, end);
      items.push({ style: double ? 'double' : 'single', text: double ? decodeDouble(inner) : decodeSingle(inner) });
      i = end + 1;
    } else {
      if (v[i] === '[' || v[i] === '{' || i >= v.length) return null;
      let j = i;
      while (j < v.length && v[j] !== ',' && v[j] !== ']') j += 1;
      items.push({ style: 'plain', text: v.slice(i, j).trim() });
      i = j;
    }
    skip();
    if (v[i] === ',') {
      i += 1;
      skip();
      if (v[i] === ']') break;
      continue;
    }
    if (v[i] === ']') break;
    return null;
  }
  return restIsComment(v.slice(i + 1)) ? items : null;
}

const isBlank = (line) => line.trim() === '';
const isComment = (line) => /^\s*#/.test(line);
const PAIR = /^([A-Za-z0-9_][A-Za-z0-9_-]*):(?:[ \t]+(.*))?$/;
const SIMPLE = (text) => !/^[[{|>&*!]/.test(text.trim());

// A block list of scalars or of flat mappings of scalars, or null.
function readBlockList(cont) {
  const lines = cont.filter((l) => !isBlank(l) && !isComment(l));
  const first = /^(\s*)-/.exec(lines[0] || '');
  if (!first) return null;
  const indent = first[1].length;
  const items = [];
  let cur = null;
  for (const line of lines) {
    const item = /^(\s*)-(?:([ \t]+)(.*))?$/.exec(line);
    if (item && item[1].length === indent) {
      const body = item[3] ?? '';
      const pair = PAIR.exec(body);
      if (pair) {
        if (!pair[2] || !SIMPLE(pair[2])) return null;
        cur = { pairs: [[pair[1], readScalar(pair[2])]], keyIndent: indent + 1 + item[2].length };
      } else {
        if (body && !SIMPLE(body)) return null;
        cur = { scalar: readScalar(body) };
      }
      items.push(cur);
      continue;
    }
    const lead = /^\s*/.exec(line)[0].length;
    const pair = PAIR.exec(line.trim());
    if (!cur || !cur.pairs || lead !== cur.keyIndent || !pair || !pair[2] || !SIMPLE(pair[2])) return null;
    cur.pairs.push([pair[1], readScalar(pair[2])]);
  }
  if (items.some((it) => (it.scalar && !it.scalar.ok) || (it.pairs && it.pairs.some(([, s]) => !s.ok)))) return null;
  return items.map((it) => {
    if (it.scalar) return { scalar: it.scalar };
    const obj = {};
    for (const [k, s] of it.pairs) {
      Object.defineProperty(obj, k, { value: typed(s), enumerable: true, writable: true, configurable: true });
    }
    return { map: obj };
  });
}

const BLOCK_HEADER = /^([|>])([1-9+-]{0,2})(?:[ \t]+#.*)?$/;

function foldBlock(lines) {
  let out = '';
  let breaks = 0;
  let started = false;
  let prevMore = false;
  for (const line of lines) {
    if (line === '') {
      breaks += 1;
      continue;
    }
    const more = /^[ \t]/.test(line);
    if (!started) out += '\n'.repeat(breaks);
    else if (more || prevMore) out += '\n'.repeat(breaks + 1);
    else out += breaks ? '\n'.repeat(breaks) : ' ';
    out += line;
    started = true;
    prevMore = more;
    breaks = 0;
  }
  return out;
}

// `|` and `>` text (with chomping and indentation indicators), or null.
function readBlockText(header, cont) {
  const m = BLOCK_HEADER.exec(header);
  const flags = m[2];
  const chomp = flags.includes('-') ? 'strip' : flags.includes('+') ? 'keep' : 'clip';
  const digit = /[1-9]/.exec(flags);
  const firstText = cont.find((l) => !isBlank(l));
  let indent = digit ? Number(digit[0]) : firstText ? /^ */.exec(firstText)[0].length : 0;
  if (firstText && indent === 0) return null;
  const out = [];
  for (const line of cont) {
    if (isBlank(line)) out.push('');
    else if (line.startsWith(' '.repeat(indent))) out.push(line.slice(indent));
    else return null;
  }
  let trailing = 0;
  while (out.length && out[out.length - 1] === '') {
    out.pop();
    trailing += 1;
  }
  const text = m[1] === '|' ? out.join('\n') : foldBlock(out);
  if (chomp === 'strip' || !out.length) return chomp === 'keep' ? '\n'.repeat(trailing) : text;
  return text + '\n' + (chomp === 'keep' ? '\n'.repeat(trailing) : '');
}

// Multi-line flow text (plain or quoted): line breaks fold into spaces, blank lines into breaks.
function foldFlow(first, rest, escapes) {
  let out = first.trimEnd();
  let breaks = 0;
  let joinTight = false;
  const endsEscaped = (s) => escapes && /(?:^|[^\\])(?:\\\\)*\\$/.test(s);
  if (endsEscaped(out)) {
    out = out.slice(0, -1);
    joinTight = true;
  }
  for (const raw of rest) {
    const line = raw.trim();
    if (line === '' && !joinTight) {
      breaks += 1;
      continue;
    }
    if (!joinTight) out += breaks ? '\n'.repeat(breaks) : ' ';
    out += line;
    breaks = 0;
    joinTight = endsEscaped(out);
    if (joinTight) out = out.slice(0, -1);
  }
  return out;
}

function readMultiQuoted(v, cont) {
  const double = v[0] === '"';
  const folded = foldFlow(v, cont, double);
  const end = double ? closeDouble(folded, 0) : closeSingle(folded, 0);
  if (end < 0 || !restIsComment(folded.slice(end + 1))) return null;
  const inner = folded.slice(1, end);
  return double ? decodeDouble(inner) : decodeSingle(inner);
}

function readMultiPlain(v, cont) {
  if (cont.some((l) => !isBlank(l) && (!/^\s/.test(l) || isComment(l) || /:(\s|$)/.test(l)))) return null;
  if (/(^|\s)#/.test(v)) return null;
  return foldFlow(v, cont, false);
}

// The shape of an entry's value: {kind: 'scalar', ...} | {kind: 'list', items} | {kind: 'opaque'}.
function readNode(value, cont) {
  const v = value.trim();
  const multi = cont.some((l) => !isBlank(l) && !isComment(l));
  if (BLOCK_HEADER.test(v)) {
    const text = readBlockText(v, cont);
    return text === null ? { kind: 'opaque' } : { kind: 'scalar', ok: true, style: 'block', text };
  }
  if (!multi) {
    if (v.startsWith('[')) {
      const items = readFlowList(v);
      if (items) return { kind: 'list', items: items.map((scalar) => ({ scalar })), flow: true };
    }
    return { kind: 'scalar', single: true, ...readScalar(v) };
  }
  if (v === '' || v.startsWith('#')) {
    const items = readBlockList(cont);
    return items ? { kind: 'list', items } : { kind: 'opaque' };
  }
  if (v[0] === '"' || v[0] === "'") {
    const text = readMultiQuoted(v, cont);
    return text === null ? { kind: 'opaque' } : { kind: 'scalar', ok: true, style: v[0] === '"' ? 'double' : 'single', text };
  }
  if (v[0] === '[') {
    const items = readFlowList([v, ...cont.filter((l) => !isComment(l))].map((l) => l.trim()).join(' '));
    return items ? { kind: 'list', items: items.map((scalar) => ({ scalar })), flow: true } : { kind: 'opaque' };
  }
  if (!SIMPLE(v)) return { kind: 'opaque' };
  const text = readMultiPlain(v, cont);
  return text === null ? { kind: 'opaque' } : { kind: 'scalar', ok: true, style: 'plain', text };
}

const unquotedPieces = (s) => s.replace(/^['"]/, '').replace(/['"]$/, '');

// Tags written as text: one bracket off each end, split on commas, one quote off each piece.
// A plain or quoted string without brackets (`ruby jekyll`, "a, b") is a list separated by
// commas, or by spaces when it has no comma.
function looseTags(v) {
  const raw = v.trim();
  if (!raw.startsWith('[')) {
    const text = readScalar(raw).text.trim();
    if (text === '') return [];
    return text.split(text.includes(',') ? ',' : /\s+/).map((p) => p.trim()).filter((p) => p !== '');
  }
  const s = raw.replace(/^\[/, '').replace(/\]$/, '');
  if (s.trim() === '') return [];
  return s.split(',').map((p) => unquotedPieces(p.trim())).filter((p) => p !== '');
}

// `draft: yes` and the other YAML 1.1 spellings of a boolean.
const YAML11_TRUE = /^(?:y|Y|yes|Yes|YES|on|On|ON)$/;
const YAML11_FALSE = /^(?:n|N|no|No|NO|off|Off|OFF)$/;

function readCitations(value, cont, node) {
  const text = [value, ...cont].join('\n').trim();
  try {
    const list = JSON.parse(text);
    if (Array.isArray(list)) return list;
  } catch {}
  if (node.kind === 'list' && !node.flow && node.items.every((it) => it.map)) return node.items.map((it) => it.map);
  return [];
}

// One entry's value by the studio's rules: {has: false} leaves the key out of the data.
export function readEntry(key, value, cont) {
  let node = readNode(value, cont);
  // Continuation lines that make no sense: the first line alone, as the line format reads it.
  if (node.kind === 'opaque' && cont.length && value.trim() !== '' && !BLOCK_HEADER.test(value.trim())) {
    node = readNode(value, []);
  }
  if (key === 'citations') return { has: true, value: readCitations(value, cont, node) };
  if (node.kind === 'opaque') return { has: false };

  if (key === 'tags') {
    if (node.kind === 'list') {
      if (!node.items.every((it) => it.scalar)) return { has: false };
      return { has: true, value: node.items.map((it) => it.scalar.text).filter((t) => t !== '') };
    }
    return node.single ? { has: true, value: looseTags(value) } : { has: false };
  }

  if (node.kind === 'list') {
    if (key === 'seriesPart') return { has: false };
    if (TEXT_KEYS.has(key)) return node.flow ? { has: true, value: value.trim() } : { has: false };
    return { has: true, value: node.items.map((it) => (it.scalar ? typed(it.scalar) : it.map)) };
  }

  if (key === 'seriesPart') {
    const n = readNumber(node.text);
    return n === undefined ? { has: false } : { has: true, value: n };
  }
  if (TEXT_KEYS.has(key)) return { has: true, value: node.text };
  if (key === 'draft' && node.style === 'plain' && node.single) {
    if (YAML11_TRUE.test(node.text)) return { has: true, value: true };
    if (YAML11_FALSE.test(node.text)) return { has: true, value: false };
  }
  if (node.style === 'plain' && node.single && node.ok) {
    if (!SIMPLE(node.text) && node.text !== '') return { has: false };
    return { has: true, value: plainValue(node.text) };
  }
  return { has: true, value: node.text };
}

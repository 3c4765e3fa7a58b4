import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import YAML from 'yaml';
import { parse, serialise } from '../../src/lib/frontmatter.js';

const fixture = (name) => fs.readFileSync(new URL('./fixtures/markdown/posts/' + name, import.meta.url), 'utf8');
const blockOf = (file) => /^---\r?\n([\s\S]*?)\r?\n---[ \t]*(?:\r?\n|$)/.exec(file)[1];
const yamlOf = (file) => YAML.parse(blockOf(file));
const plain = (data) => Object.fromEntries(Object.entries(data));

// Every value parse understood is the value a YAML parser reads.
function assertAgreesWithYaml(file, skip = []) {
  const { data } = parse(file);
  const yaml = yamlOf(file);
  for (const [key, value] of Object.entries(data)) {
    if (!skip.includes(key)) assert.deepEqual(value, yaml[key], key);
  }
  return { data, yaml };
}

test('a hand-edited file: block lists, folded text, numbers, nested and unknown keys', () => {
  const file = fixture('hand-edited.md');
  const { data, yaml } = assertAgreesWithYaml(file);
  assert.equal(data.title, 'Hand-written post');
  assert.equal(data.description, 'A description folded over two lines.\n');
  assert.deepEqual(data.tags, ['notes', 'a, b', "it's"]);
  assert.deepEqual(data.citations, [{ id: 'c1', text: 'Smith J. A study: part 2. 2020.' }]);
  assert.equal(data.seriesPart, 3);
  assert.equal(data.rating, 4.5);
  assert.equal(data.published, null);
  assert.equal(data.draft, false);
  assert.deepEqual(data.author, { name: 'Ann Example', url: 'https://example.com/ann' }, 'a nested mapping reads as a mapping');
  assert.deepEqual(data.author, yaml.author);

  // Unchanged, the file is written back exactly as it was.
  assert.equal(serialise(parse(file)), file);
});

test('changing one value rewrites only that entry and keeps the rest as written', () => {
  const file = fixture('hand-edited.md');
  const post = parse(file);
  const out = serialise({ data: { ...post.data, title: 'New: "title"' }, body: post.body });
  const before = blockOf(file).split('\n');
  const after = blockOf(out).split('\n');
  assert.deepEqual(after, before.map((l) => (l.startsWith('title:') ? 'title: "New: \\"title\\""' : l)));
  assert.deepEqual(yamlOf(out), { ...yamlOf(file), title: 'New: "title"' });

  // Retagging replaces the block list with the studio's form; a take-down adds the flag.
  const retagged = serialise({ data: { ...post.data, tags: ['x'], draft: true }, body: post.body });
  const lines = blockOf(retagged).split('\n');
  assert.ok(lines.includes('tags: ["x"]'));
  assert.ok(!lines.includes('  - notes'));
  assert.equal(lines.at(-1), 'draft: true');
  assert.deepEqual(yamlOf(retagged), { ...yamlOf(file), tags: ['x'], draft: true });

  // A value removed by the caller is not written back from the old lines.
  const { seriesPart: _gone, ...rest } = post.data;
  assert.ok(!/seriesPart/.test(serialise({ data: rest, body: '' })));
});

test('keys out of order, comments, quoted and literal multi-line text read as a YAML parser reads them', () => {
  const file = fixture('odd-order.md');
  const { data } = assertAgreesWithYaml(file);
  assert.equal(data.title, 'Plain title');
  assert.equal(data.description, 'A double-quoted description over two lines, with a "quote".');
  assert.equal(data.summary, 'Line one\nLine two\n\nAfter a blank line\n');
  assert.equal(data.excerpt, 'plain text carried over three lines');
  assert.equal(data.draft, true);
  assert.equal(data.weight, 10);

  // Written again in the fixed key order, with every value and every entry's text intact.
  const out = serialise(parse(file));
  assert.deepEqual(yamlOf(out), yamlOf(file));
  assert.deepEqual(Object.keys(yamlOf(out)).slice(0, 4), ['title', 'description', 'date', 'tags']);
  assert.ok(out.includes('summary: |\n  Line one\n  Line two\n\n  After a blank line\n'));
  assert.equal(serialise(parse(out)), out, 'a second rewrite changes nothing');
});

test('Windows line endings are recognised and kept', () => {
  const studio = fixture('crlf-studio.md');
  const post = parse(studio);
  assert.deepEqual(plain(post.data), { title: 'Windows post', date: '2024-01-05', tags: ['a', 'b'] });
  assert.equal(post.body, '\r\nFirst line\r\nSecond line\r\n');
  assert.equal(serialise(post), studio);

  const hand = fixture('crlf-hand.md');
  const { data } = assertAgreesWithYaml(hand);
  assert.deepEqual(plain(data), { title: 'Windows hand edit', tags: ['x', 'y'], extra: 7 });
  const out = serialise({ data: { ...data, title: 'Renamed' }, body: parse(hand).body });
  assert.equal(out, '---\r\ntitle: "Renamed"\r\ntags:\r\n  - x\r\n  - y\r\nextra: 7\r\n---\r\n\r\nBody\r\n');
  // a body the studio writes anew (with LF line ends) takes the file's CRLF
  assert.ok(serialise({ data, body: 'New\n\n    code\n' }).endsWith('---\r\n\r\nNew\r\n\r\n    code\r\n'));
});

test('stray lines do not swallow the values next to them', () => {
  const file = '---\ntitle: "Kept"\nNot a key line\n  indented junk\ndescription: "Also kept"\n  stray: continuation\n---\nbody';
  const post = parse(file);
  assert.deepEqual(plain(post.data), { title: 'Kept', description: 'Also kept' });
  assert.equal(serialise(post), file.replace('---\nbody', '---\n\nbody'));
});

test('a block that is not valid YAML: each entry reads on its own, and what does not read is kept as written', () => {
  const file = [
    '---',
    'title: "A"',
    'tags: |',
    '  not a list',
    'seriesPart: two',
    'anchor: &ref shared',
    'alias: *ref',
    'mapping: {a: 1, b: [2, 3]}',
    'nested:',
    '  deeper:',
    '    - 1',
    'legacy: "unterminated',
    '---',
    'body',
  ].join('\n');
  const post = parse(file);
  // the alias cannot be read apart from its anchor, nor the unterminated quote at all
  assert.deepEqual(plain(post.data), {
    title: 'A', tags: ['not', 'a', 'list'], anchor: 'shared', mapping: { a: 1, b: [2, 3] }, nested: { deeper: [1] },
  });
  const out = serialise({ data: { ...post.data, title: 'B' }, body: post.body });
  assert.equal(out, file.replace('title: "A"', 'title: "B"').replace('---\nbody', '---\n\nbody'));
});

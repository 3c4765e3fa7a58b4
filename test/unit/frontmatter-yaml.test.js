// Front matter read as YAML 1.2 (core schema) reads it, and written back without breaking it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import YAML from 'yaml';
import { parse, serialise } from '../../src/lib/frontmatter.js';

const blockOf = (file) => /^---\r?\n([\s\S]*?)\r?\n---[ \t]*(?:\r?\n|$)/.exec(file)[1];
const yamlDoc = (file) => YAML.parseDocument(blockOf(file), { version: '1.2', schema: 'core' });
const post = (fm, eol = '\n') => ['---', ...fm, '---', '', 'Body.', ''].join(eol);
const plain = (data) => JSON.parse(JSON.stringify(data));

test('values as a YAML reader gives them, in the forms other generators write', () => {
  const cases = [
    ['a list on the line after its key', ['tags:', '  ["release", "volcano"]'], { tags: ['release', 'volcano'] }],
    ['a block list at the margin', ['tags:', '- kiln', '- "cone 6"'], { tags: ['kiln', 'cone 6'] }],
    ['a flow list over lines', ['tags: [one,', '  two, three]'], { tags: ['one', 'two', 'three'] }],
    ['a flow mapping', ['author: {name: Ann, links: [a, b]}'], { author: { name: 'Ann', links: ['a', 'b'] } }],
    ['the whole block as one flow mapping', ['{title: "Flow", tags: [x, y], weight: 2}'], { title: 'Flow', tags: ['x', 'y'], weight: 2 }],
    ['comments beside and between values', ['# set by the archetype', 'title: Kiln # working title', '', '# hidden', 'draft: true'],
      { title: 'Kiln', draft: true }],
    ['an anchor and its alias', ['title: &t Glaze notes', 'og_title: *t'], { title: 'Glaze notes', og_title: 'Glaze notes' }],
    ['literal text', ['summary: |', '  Line one', '', '  Line three'], { summary: 'Line one\n\nLine three\n' }],
    ['folded text, stripped', ['description: >-', '  Folded over', '  two lines.'], { description: 'Folded over two lines.' }],
    ['dates unquoted and quoted, kept as written', ['date: 2024-03-01T10:00:00+01:00', 'updated: "2024-03-04"', 'publishAt: 2024-06-01 09:00'],
      { date: '2024-03-01T10:00:00+01:00', updated: '2024-03-04', publishAt: '2024-06-01 09:00' }],
    ['a year for a date, and a number for a title, as text', ['title: 1984', 'date: 2024'], { title: '1984', date: '2024' }],
    ['YAML 1.2 words', ['comments: yes', 'sitemap: off', 'hex: 0x1F', 'none: ~'], { comments: 'yes', sitemap: 'off', hex: 31, none: null }],
    ['a citation list in block style', ['citations:', '  - id: c1', '    text: "Smith, 2020"'], { citations: [{ id: 'c1', text: 'Smith, 2020' }] }],
  ];
  for (const [what, fm, want] of cases) {
    for (const eol of ['\n', '\r\n']) {
      const { data, body } = parse(post(fm, eol));
      assert.deepEqual(plain(data), want, what + (eol === '\n' ? '' : ' (CRLF)'));
      assert.equal(body, eol + 'Body.' + eol, what);
    }
  }
});

test('unchanged, a file is written back exactly; a changed value rewrites its entry alone', () => {
  const fm = ['# archetype', 'title: &t Glaze notes', 'og_title: *t', 'tags:', '  ["kiln", "glaze"]', 'summary: |', '  Two', '  lines', 'date: 2024-03-01'];
  for (const eol of ['\n', '\r\n']) {
    const file = post(fm, eol);
    assert.equal(serialise(parse(file)), file, 'unchanged');
    const { data, body } = parse(file);
    const out = serialise({ data: { ...data, tags: ['kiln'] }, body });
    const doc = yamlDoc(out);
    assert.deepEqual(doc.errors, []);
    assert.deepEqual(doc.toJS(), { title: 'Glaze notes', og_title: 'Glaze notes', tags: ['kiln'], summary: 'Two\nlines\n', date: '2024-03-01' });
    assert.ok(out.split(eol).includes('summary: |'));
  }
});

test('an alias stays after its anchor, and a rewritten anchored value keeps its anchor', () => {
  // the studio writes description before other keys: here that would put the alias before its anchor
  const file = post(['layout: post', 'lede: &lede "Ash over the ridge"', 'description: *lede', 'title: Volcano']);
  const { data, body } = parse(file);
  assert.equal(data.description, 'Ash over the ridge');
  for (const change of [{ title: 'Volcano, again' }, { description: 'New words' }, { tags: ['x'] }]) {
    const out = serialise({ data: { ...data, ...change }, body });
    const doc = yamlDoc(out);
    assert.deepEqual(doc.errors, [], JSON.stringify(change));
    assert.deepEqual(doc.toJS(), { layout: 'post', lede: 'Ash over the ridge', description: 'Ash over the ridge', title: 'Volcano', ...change });
  }

  const anchored = parse(post(['title: &t "Old"', 'og_title: *t']));
  const out = serialise({ data: { ...anchored.data, title: 'New' }, body: anchored.body });
  assert.match(out, /^title: &t "New"$/m);
  assert.deepEqual(yamlDoc(out).toJS(), { title: 'New', og_title: 'New' }, 'the alias names the anchored value, as YAML has it');
});

test('a block written as one flow mapping keeps every value when one is changed', () => {
  const file = post(['{title: "Flow", tags: [x, # the first', '  y], weight: 2, note: "a, b"}']);
  const { data, body } = parse(file);
  assert.deepEqual(plain(data), { title: 'Flow', tags: ['x', 'y'], weight: 2, note: 'a, b' });
  const out = serialise({ data: { ...data, title: 'Flow, again' }, body });
  const doc = yamlDoc(out);
  assert.deepEqual(doc.errors, []);
  assert.deepEqual(doc.toJS(), { title: 'Flow, again', tags: ['x', 'y'], weight: 2, note: 'a, b' });
});

test('a setting in another tool’s form is written in that form, even without its lines', () => {
  const out = serialise({ data: { title: 'Notes', template: true, theme: false, glyph: 3, draft: 'yes', accent: 0x2dd4bf }, body: '' });
  assert.deepEqual(YAML.parse(blockOf(out), { schema: 'core' }), { title: 'Notes', accent: 0x2dd4bf, glyph: 3, template: true, theme: false, draft: 'yes' });
});

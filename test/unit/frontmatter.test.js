import { test } from 'node:test';
import assert from 'node:assert/strict';
import YAML from 'yaml';
import { parse, serialise, readGallery } from '../../src/lib/frontmatter.js';

// The YAML text between the two "---" lines of a written file.
const yamlOf = (file) => YAML.parse(/^---\r?\n([\s\S]*?)\r?\n---\r?\n/.exec(file)[1]);
const fmLines = (file) => /^---\n([\s\S]*?)\n---\n/.exec(file)[1].split('\n');
const flat = (s) => s.replace(/[\r\n]+/g, ' ');

const HOSTILE = [
  'He said "hello"', "It's 'quoted'", '"', "'", 'a: b', 'key:value', 'ends with colon:',
  '# not a comment', 'x #y', '- leading dash', '-', '? question', '& ampersand', '*star*', '**',
  '!bang', '!!str tag', '%percent', '@at', '`tick`', '[not, a list]', '{a: 1}', '|', '>', '---', '...',
  'Ünïcödé – “curly” ‘quotes’ — ñ', '🎉 emoji 👩‍💻 flags 🇬🇧', 'line\nbreak', 'crlf\r\n\r\nruns\rand cr',
  'x'.repeat(5000), '', ' ', '  padded  ', '2024', '2024-05-01', 'true', 'false', 'null', '~', 'yes', '0x1F',
  '1e3', '.inf', 'back\\slash', 'a\\"b', '\\', 'tab\there', 'ctrl\u0001\u0007\u007f\u0085end', '\u2028sep\u2029',
  '\ufeffbom', 'lone \ud800 surrogate', '<script>alert(1)</script>', 'a, b, c',
];

test('hostile titles, descriptions and tags read back the same through a YAML parser and through parse', () => {
  for (const value of HOSTILE) {
    const file = serialise({ data: { title: value, description: value, tags: [value, 'plain'] }, body: 'Body' });
    const want = flat(value);
    const wantTags = [want, 'plain'].filter((t) => t !== '');
    const yaml = yamlOf(file);
    const back = parse(file).data;
    const label = JSON.stringify(value).slice(0, 60);
    assert.equal(yaml.title, want, 'yaml title ' + label);
    assert.equal(yaml.description, want, 'yaml description ' + label);
    assert.deepEqual(yaml.tags, wantTags, 'yaml tags ' + label);
    assert.equal(back.title, want, 'parse title ' + label);
    assert.equal(back.description, want, 'parse description ' + label);
    assert.deepEqual(back.tags, wantTags, 'parse tags ' + label);
    assert.equal(serialise(parse(file)), file, 'rewrite ' + label);
  }
});

test('parse(serialise(x)) gives x back, with the blank line the writer puts after the block', () => {
  const data = {
    title: 'A "title": with # and \\ and 2024',
    description: 'true',
    image: '/images/posts/a/b.jpg',
    date: '2024-05-01',
    tags: ['a', 'b, c', "it's"],
    citations: [{ id: 'c1', text: 'Smith J. "Quoted" [1]\nnext line' }, { id: 'c2', text: '' }],
    series: 'Field notes',
    seriesPart: 2,
    accent: '#2dd4bf',
    glyph: 'emoji:sparkles',
    template: 'parchment',
    theme: 'parchment',
    layout: 'post',
    weight: 3.5,
    featured: true,
    draft: true,
    publishAt: '2024-06-01T09:00:00.000Z',
  };
  const file = serialise({ data, body: '\n\nThe body.\n' });
  const back = parse(file);
  assert.deepEqual(back.data, data);
  assert.equal(back.body, '\nThe body.\n');
  assert.deepEqual(yamlOf(file), data);
  assert.equal(serialise(back), file);
});

test('keys are written in the fixed order and defaults are left out', () => {
  const file = serialise({
    data: {
      publishAt: '2024-06-01T09:00:00Z', draft: true, extra: 'x', theme: 'dark', template: 'observatory',
      glyph: '', accent: '#fff', seriesPart: 4, series: '  Trip  ', citations: [{ text: 'no id' }, { id: 'c3' }],
      tags: [], date: '2024-01-01', image: '', description: 'd', title: 't',
    },
    body: 'b',
  });
  assert.deepEqual(fmLines(file), [
    'title: "t"',
    'description: "d"',
    'date: 2024-01-01',
    'tags: []',
    'citations: [{"id":"c3","text":""}]',
    'series: "Trip"',
    'seriesPart: 4',
    'accent: "#fff"',
    'glyph: ""',
    'extra: "x"',
    'draft: true',
    'publishAt: 2024-06-01T09:00:00Z',
  ]);
  assert.ok(file.endsWith('\n---\n\nb'));
});

test('values the writer leaves out', () => {
  const file = serialise({
    data: {
      template: 'observatory', theme: 'dark', draft: false, image: '', series: '   ', seriesPart: NaN,
      publishAt: '', citations: [{ text: 'no id' }], title: null, list: ['a'], obj: { a: 1 }, nothing: null,
      'bad key!': 'x', notFinite: Infinity,
    },
    body: '',
  });
  assert.equal(file, '---\n\n---\n\n');
  assert.equal(fmLines(serialise({ data: { seriesPart: '2' } }))[0], '');
});

test('serialise refuses tags that are not a list', () => {
  assert.throws(() => serialise({ data: { tags: 'a, b' }, body: '' }), (err) => err.status === 400 && /tags must be a list/.test(err.message));
});

test('dates and instants are bare; other text in those keys is quoted so it reads back as text', () => {
  const file = serialise({ data: { date: '2024', publishAt: 'true # soon' }, body: '' });
  assert.deepEqual(fmLines(file), ['date: "2024"', 'publishAt: "true # soon"']);
  assert.deepEqual(yamlOf(file), { date: '2024', publishAt: 'true # soon' });
  assert.deepEqual(parse(file).data, { date: '2024', publishAt: 'true # soon' });
});

test('reading the values of the line format', () => {
  const cases = [
    ['title: "a \\"q\\" b\\\\c"', { title: 'a "q" b\\c' }],
    ['tags: []', { tags: [] }],
    ['tags:', { tags: [] }],
    ['tags: ["a", \'b\', c]', { tags: ['a', 'b', 'c'] }],
    ['tags: a, b', { tags: ['a', 'b'] }],
    ['draft: true', { draft: true }],
    ['draft: "true"', { draft: 'true' }],
    ['seriesPart: 2', { seriesPart: 2 }],
    ['seriesPart: two', {}],
    ['seriesPart:', {}],
    ['citations: [{"id":"c1","text":"x"}]', { citations: [{ id: 'c1', text: 'x' }] }],
    ['citations: {not json', { citations: [] }],
    ['citations: {"id":"c1"}', { citations: [] }],
    ['title: "first"\ntitle: "second"', { title: 'second' }],
    ['count: 12\nratio: -0.5\nflag: false\nnote: "12"', { count: 12, ratio: -0.5, flag: false, note: '12' }],
    ['title: 2024', { title: '2024' }],
    ['title: true', { title: 'true' }],
    ["title: 'it''s'", { title: "it's" }],
    ['title: "escapes \\t\\x41\\u00e9\\U0001F600"', { title: 'escapes \tAé😀' }],
    ['__proto__: "x"', { ['__proto__']: 'x' }],
  ];
  for (const [fm, want] of cases) {
    const { data } = parse('---\n' + fm + '\n---\nbody');
    assert.deepEqual(Object.fromEntries(Object.entries(data)), Object.fromEntries(Object.entries(want)), fm);
  }
  assert.equal(Object.getPrototypeOf(parse('---\n__proto__: [a]\n---\n').data), Object.prototype);
});

test('text without a front-matter block is all body', () => {
  for (const text of ['no block', '---\ntitle: "x"\nno close', '', ' ---\ntitle: "x"\n---\n']) {
    assert.deepEqual(parse(text), { data: {}, body: text });
  }
  assert.deepEqual(parse(null), { data: {}, body: '' });
  // an empty block, the closing line right after the opening one or a blank line later
  for (const text of ['---\n\n---\nbody', '---\n---\nbody', '---\r\n---\r\nbody', '---  \n---\nbody']) {
    const { data, body } = parse(text);
    assert.deepEqual([Object.keys(data), body], [[], 'body'], JSON.stringify(text));
  }
  assert.deepEqual(parse('---\n---\n\nIntro.\n\n---\n\nMore.\n').body, '\nIntro.\n\n---\n\nMore.\n', 'a rule in the body is not the block’s end');
});

test('the body starts after the closing line and at most one line break', () => {
  assert.deepEqual(parse('--- \t\ntitle: "x"\n---\nbody').body, 'body', 'spaces after the opening line');
  assert.equal(parse('---\ntitle: "x"\n---\n\n\nbody').body, '\n\nbody');
  assert.equal(parse('---\ntitle: "x"\n---').body, '');
  assert.equal(parse('---\ntitle: "x"\n---\nline\n---\nmore').body, 'line\n---\nmore');
});

test('readGallery lists the image targets between the legacy markers', () => {
  const body = 'intro ![out](x.jpg)\n<!-- gallery:start -->\n![One](./a.jpg)\ntext ![](b.png) ![Two [x]](skip.jpg)\n<!-- gallery:end -->\n![after](c.jpg)';
  assert.deepEqual(readGallery(body), ['./a.jpg', 'b.png']);
  assert.deepEqual(readGallery('no markers ![a](a.jpg)'), []);
  assert.deepEqual(readGallery('<!-- gallery:end --> ![a](a.jpg) <!-- gallery:start -->'), []);
  assert.deepEqual(readGallery('<!-- gallery:start --> ![a](a.jpg)'), []);
  assert.deepEqual(readGallery(undefined), []);
});

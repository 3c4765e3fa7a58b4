// Editing operations through the real seam, against the provider stand-ins.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStudioEnv } from '../support/studio-env.js';
import * as studio from '../../src/lib/studio.js';
import { buildStyle } from '../../src/lib/profile.js';

const env = useStudioEnv();
const { answer, sent } = env;
const noCall = () => assert.equal(env.hosts.anthropic.requests.length, 0, 'the model is not called');
const PROFILE = { name: 'Ana', voiceNotes: 'dry' };
const PROSE = 'A paragraph that is comfortably longer than forty characters of prose.';

test('rewriteText: the action instruction, the fixed prompt and tidy answer', async (t) => {
  const cases = [
    ['tighten', '"Tighter text."', 'Tighter text.'],
    ['nonsense', "'Kept'", 'Kept'],
    [undefined, '  "He said \'hi\'"  ', "He said 'hi'"],
  ];
  for (const [action, reply, expected] of cases) {
    await t.test(String(action), async () => {
      env.hosts.reset();
      answer(reply);
      const out = await studio.rewriteText({ text: '  some words  ', action, profile: PROFILE }, env.ai);
      assert.deepEqual(out, { text: expected });
      const s = sent();
      const instruction = studio.REWRITE_ACTIONS[action === 'tighten' ? 'tighten' : 'rewrite'];
      assert.equal(s.prompt, instruction + '\n\nReturn ONLY the rewritten passage — no preamble, no surrounding quotes, no markdown fences, no explanation. '
        + 'Preserve any inline emphasis (**bold**, *italic*) and links if present.\n\nPASSAGE:\nsome words');
      assert.equal(s.system, buildStyle(PROFILE));
      assert.equal(s.maxTokens, 900);
      assert.equal(s.schema, undefined);
    });
  }
});

test('rewriteText: too short is 400 without a call; an empty answer is refused', async () => {
  await assert.rejects(studio.rewriteText({ text: ' a ' }, env.ai), { status: 400, message: 'Select some text to rewrite.' });
  noCall();
  answer('""');
  await assert.rejects(studio.rewriteText({ text: 'ab' }, env.ai), { code: 'AI_REFUSAL', status: 422 });
});

test('seoSuggest: title, first 4000 of the body, tags tidied to six', async () => {
  answer({ description: ' A line. ', tags: ['Kilns', ' GLAZE ', '', 'a', 'b', 'c', 'd', 'e', 'f'] });
  const out = await studio.seoSuggest({ title: 'Firing', body: 'x'.repeat(4000) + '§', profile: PROFILE }, env.ai);
  assert.deepEqual(out, { description: 'A line.', tags: ['kilns', 'glaze', 'a', 'b', 'c', 'd'] });
  const s = sent();
  assert.ok(s.prompt.includes('Title: Firing'));
  assert.ok(s.prompt.includes('x'.repeat(4000)) && !s.prompt.includes('§'));
  assert.equal(s.maxTokens, 400);
  assert.deepEqual(s.schema.required, ['description', 'tags']);
});

test('seoSuggest: missing fields read as empty', async () => {
  answer({});
  assert.deepEqual(await studio.seoSuggest({}, env.ai), { description: '', tags: [] });
});

test('formatCitation: style guides, librarian system, tidy text', async (t) => {
  const cases = [
    ['APA', 'APA', studio.CITATION_GUIDES.vancouver],
    ['Harvard', 'HARVARD', studio.CITATION_GUIDES.harvard],
    [undefined, 'VANCOUVER', studio.CITATION_GUIDES.vancouver],
    ['ama', 'AMA', studio.CITATION_GUIDES.ama],
  ];
  for (const [style, named, guide] of cases) {
    await t.test(String(style), async () => {
      env.hosts.reset();
      answer({ text: ' "Smith  AB.\n Title.  2020;1(2):3." ' });
      const out = await studio.formatCitation({ raw: '  smith ab title 2020 ', style }, env.ai);
      assert.deepEqual(out, { text: 'Smith AB. Title. 2020;1(2):3.' });
      const s = sent();
      assert.equal(s.system, studio.CITATION_SYSTEM);
      assert.ok(s.prompt.startsWith('Reformat the reference below into ' + named + ' style.\nStyle guide: ' + guide + '\n'));
      assert.ok(s.prompt.includes('smith ab title 2020'));
      assert.equal(s.maxTokens, 400);
      assert.deepEqual(s.schema.required, ['text']);
    });
  }
  await t.test('too short', async () => {
    env.hosts.reset();
    await assert.rejects(studio.formatCitation({ raw: ' abc ' }, env.ai), { status: 400, message: 'Give me a reference to tidy.' });
    noCall();
  });
  await t.test('empty result', async () => {
    env.hosts.reset();
    answer({ text: " '' " });
    await assert.rejects(studio.formatCitation({ raw: 'abcd' }, env.ai), { code: 'AI_REFUSAL', status: 422, message: 'Could not format that reference.' });
  });
});

test('docPlainText: one rule per block type', () => {
  const cases = [
    [{ type: 'heading', text: 'Intro' }, '## Intro'],
    [{ type: 'text', html: '<p>Hi&nbsp;<b>there</b></p>\n\n x' }, 'Hi there x'],
    [{ type: 'text', html: '', text: 'plain' }, 'plain'],
    [{ type: 'quote', html: '<em>q</em>' }, 'q'],
    [{ type: 'playground', familyId: 'dr-bar' }, '[interactive: dr-bar]'],
    [{ type: 'playground' }, '[interactive: playground]'],
    [{ type: 'figure', caption: '<i>Cap</i>' }, '[figure: Cap]'],
    [{ type: 'figure' }, '[figure: figure]'],
    [{ type: 'image', alt: 'A pot' }, '[image: A pot]'],
    [{ type: 'image' }, '[image]'],
    [{ type: 'embed', src: 'https://www.example.com/v/1' }, '[embed: www.example.com]'],
    [{ type: 'embed', provider: 'youtube', src: 'not a url' }, '[embed: youtube]'],
    [{ type: 'embed', src: 'x'.repeat(80) }, '[embed: ' + 'x'.repeat(60) + ']'],
    [{ type: 'gallery', images: [{}] }, '[gallery: 1 image]'],
    [{ type: 'gallery', images: [{}, {}] }, '[gallery: 2 images]'],
    [{ type: 'table', header: ['A', ''], rows: [['1', '<b>2</b>']] }, 'A\n1 | 2'],
    [{ type: 'table', rows: [], html: '<table>t</table>' }, 't'],
    [{ type: 'raw', markdown: 'md text' }, 'md text'],
    [{ type: 'divider' }, ''],
    [{ type: 'text', html: '   ' }, ''],
  ];
  for (const [block, expected] of cases) assert.equal(studio.docPlainText({ blocks: [block] }), expected, JSON.stringify(block));
  assert.equal(studio.docPlainText({ blocks: [{ type: 'heading', text: 'H' }, { type: 'divider' }, { type: 'text', html: 'p' }] }), '## H\n\np');
});

test('editorPass: too little prose fails 400 before calling the model', async () => {
  const doc = { blocks: [
    { type: 'heading', text: 'Opening' },
    { type: 'figure', caption: 'A figure caption that is long enough to count as forty characters' },
    { type: 'heading', text: 'Closing thoughts' },
    { type: 'playground', name: 'A playground with a long descriptive name here' },
  ] };
  await assert.rejects(studio.editorPass({ doc }, env.ai), {
    status: 400, message: 'There isn’t enough written yet to critique — write a paragraph or two, then run the editor pass.',
  });
  noCall();
});

test('editorPass: prompt, rubric, schema and tidy findings', async () => {
  const findings = Array.from({ length: 30 }, (_, i) => ({ category: 'voice', severity: 'nit', quote: ' q ', issue: 'i' + i, suggestion: 's' }));
  findings.unshift(
    { category: 'tone', severity: 'urgent', issue: ' odd ', suggestion: '' },
    { category: 'voice', severity: 'nit', issue: ' ', suggestion: '' },
    { category: ' Spelling ', severity: 'MUST-FIX', issue: 'colour', suggestion: 'x' },
  );
  answer({ summary: ' Good. ', score: 140, findings });
  const out = await studio.editorPass({ doc: { blocks: [{ type: 'heading', text: 'H' }, { type: 'text', html: PROSE }] }, profile: PROFILE }, env.ai);
  assert.equal(out.summary, 'Good.');
  assert.equal(out.score, 100);
  assert.equal(out.findings.length, 25);
  assert.deepEqual(out.findings[0], { category: 'clarity', severity: 'consider', quote: '', issue: 'odd', suggestion: '' });
  assert.deepEqual(out.findings[1], { category: 'spelling', severity: 'must-fix', quote: '', issue: 'colour', suggestion: 'x' });
  assert.deepEqual(out.findings[2], { category: 'voice', severity: 'nit', quote: 'q', issue: 'i0', suggestion: 's' });
  const s = sent();
  assert.equal(s.system, buildStyle(PROFILE) + '\n' + studio.EDITOR_RUBRIC);
  assert.equal(s.prompt, 'Critique this draft. Return ONLY the JSON the schema requires.\n\nDRAFT (plain text; "## " marks a heading):\n## H\n\n' + PROSE);
  assert.equal(s.maxTokens, 2800);
  assert.equal(s.effort, 'medium');
  assert.deepEqual(s.schema.required, ['summary', 'score', 'findings']);
  assert.equal(s.schema.properties.score.type, 'integer');
  assert.deepEqual(s.schema.properties.findings.items.required, ['category', 'severity', 'issue', 'suggestion']);
  assert.deepEqual(s.schema.properties.findings.items.properties.category.enum, ['voice', 'structure', 'clarity', 'engagement', 'spelling']);
});

test('editorPass: the draft text is capped at 12000', async () => {
  answer({ summary: 's', score: 1, findings: [] });
  await studio.editorPass({ doc: { blocks: [{ type: 'text', html: 'a'.repeat(12000) + '§'.repeat(100) }] } }, env.ai);
  const { prompt } = sent();
  assert.ok(prompt.endsWith('a'.repeat(12000)));
});

test('editorScore: absent, text and out-of-range scores', () => {
  const cases = [[undefined, null], ['', null], [' ', null], ['87.6', 88], ['n/a', null], [-5, 0], [140, 100], [42, 42], [{}, null]];
  for (const [v, expected] of cases) assert.equal(studio.editorScore(v), expected, String(v));
});

test('editorPass: nothing usable back is refused', async () => {
  answer({ summary: ' ', score: 'n/a', findings: [{ issue: '', suggestion: ' ' }] });
  await assert.rejects(studio.editorPass({ doc: { blocks: [{ type: 'text', html: PROSE }] } }, env.ai), {
    code: 'AI_REFUSAL', status: 422, message: 'No editor notes came back — try again.',
  });
});

test('structureNotes: blocks with generated ids, levels and types', async () => {
  answer({ blocks: [
    { type: 'heading', level: 4, text: 'Deep' },
    { type: 'heading', level: 3, text: 'Sub' },
    { type: 'quote', text: 'Q' },
    { type: 'list', text: '**bold** para' },
  ] });
  const doc = await studio.structureNotes({ notes: 'rough notes', profile: PROFILE }, env.ai);
  assert.equal(doc.version, 1);
  doc.blocks.forEach((b, i) => assert.match(b.id, new RegExp('^gen-\\d+-' + i + '$')));
  assert.deepEqual(doc.blocks.map(({ id, ...rest }) => rest), [
    { type: 'heading', level: 2, text: 'Deep' },
    { type: 'heading', level: 3, text: 'Sub' },
    { type: 'quote', html: 'Q' },
    { type: 'text', html: '**bold** para' },
  ]);
  const s = sent();
  assert.ok(s.prompt.includes('"""\nrough notes\n"""'));
  assert.equal(s.maxTokens, 2500);
  assert.equal(s.effort, 'medium');
  assert.deepEqual(s.schema.properties.blocks.items.required, ['type', 'text']);
});

test('structured answers that are not JSON arrive as AI_PARSE', async () => {
  answer('nope');
  answer('still nope');
  await assert.rejects(studio.seoSuggest({ title: 't' }, env.ai), { code: 'AI_PARSE' });
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  filterFamilies, groupFamilies, readRecents, pushRecent, RECENTS_KEY, startParams, placedBuild, insertedBlock, updateBlock,
  exportFileName, codeReview, aiProblem, aiFailureText, newWidgetId,
} from '../../app/ui/editor/playground/model.js';
import { listFamilies, buildInstance } from '../../src/lib/playgrounds/index.js';
import { ClassifiedError, classifyError } from '../../app/ui/classify.js';
import { widgetRefusal } from '../../src/lib/playgrounds/scriptCheck.js';

const memStore = (init = {}) => {
  const m = new Map(Object.entries(init));
  return { get: (k) => (m.has(k) ? m.get(k) : null), set: (k, v) => { m.set(k, v); return true; }, map: m };
};
const families = listFamilies();

test('search covers name, id, category, description and preset names; no recently used row while searching', () => {
  const hits = filterFamilies(families, '  QUIZ ').map((f) => f.id);
  const want = families.filter((f) => [f.name, f.id, f.category, f.description, ...f.presets.map((p) => p.name)].join(' ').toLowerCase().includes('quiz'))
    .map((f) => f.id);
  assert.ok(hits.length >= 2 && hits.includes('quiz-reveal') && hits.includes('scored-quiz'));
  assert.deepEqual(hits, want);
  const groups = groupFamilies(families, { query: 'quiz', recents: ['quiz-reveal'] });
  assert.ok(!groups.some((g) => g.key === 'recent'));
  assert.deepEqual(groupFamilies(families, { query: 'zzzz-nothing' }), []);
});

test('groups: recently used first (existing ids only, in recency order), then categories sorted, "ui" shown as UI', () => {
  const groups = groupFamilies(families, { recents: ['mixer', 'gone-family', 'toggle-ab'] });
  assert.equal(groups[0].heading, '★ Recently used');
  assert.deepEqual(groups[0].families.map((f) => f.id), ['mixer', 'toggle-ab']);
  const keys = groups.slice(1).map((g) => g.key);
  assert.deepEqual(keys, [...keys].sort());
  assert.equal(groups.find((g) => g.key === 'ui').heading, 'UI');
  assert.equal(groups.find((g) => g.key === 'game').heading, 'Game');
  assert.equal(groups.slice(1).reduce((n, g) => n + g.families.length, 0), 80, 'a recent family also stays in its category');
  const odd = groupFamilies([{ id: 'x', name: 'X', category: '  ' }]);
  assert.deepEqual(odd.map((g) => g.heading), ['Other']);
});

test('recently used: newest first, once each, at most six; unreadable storage reads as empty', () => {
  const store = memStore();
  for (const id of ['a', 'b', 'c', 'a', 'd', 'e', 'f', 'g']) pushRecent(store, id);
  assert.deepEqual(readRecents(store), ['g', 'f', 'e', 'd', 'a', 'c']);
  for (const bad of ['{', '{"a":1}', 'null']) assert.deepEqual(readRecents(memStore({ [RECENTS_KEY]: bad })), []);
  const broken = { get: () => { throw new Error('denied'); }, set: () => { throw new Error('denied'); } };
  assert.deepEqual(readRecents(broken), []);
  assert.deepEqual(pushRecent(broken, 'x'), ['x'], 'a failed write is ignored');
});

test('params start from the defaults with stored values over them; the stored object is left alone', () => {
  const schema = { type: 'object', properties: { a: { type: 'number', default: 1 }, list: { type: 'array', default: [1, 2] }, s: { type: 'string' } } };
  const stored = { list: [3] };
  const p = startParams(schema, stored);
  assert.deepEqual(p, { a: 1, list: [3], s: '' });
  p.list.push(4);
  assert.deepEqual(stored, { list: [3] });
  assert.deepEqual(startParams(schema, 'junk'), { a: 1, list: [1, 2], s: '' });
});

test('an inserted widget takes an id no other widget of the post holds, written through its code', () => {
  const first = buildInstance('tip-split', { bill: 120 }, 'pg-tip');
  const blocks = [{ id: 'b1', type: 'playground', domId: 'pg-tip' }];
  const placed = placedBuild(first, blocks);
  assert.equal(placed.domId, 'pg-tip-2');
  assert.ok(placed.html.includes('id="pg-tip-2-bill"') && !placed.html.includes('id="pg-tip-bill"'));
  assert.ok(placed.css.split('\n').every((rule) => !rule.startsWith('#pg-tip{') && !rule.startsWith('#pg-tip ')));
  assert.match(placed.js, /getElementById\("pg-tip-2"\)/);
  // the block being updated does not collide with itself
  assert.equal(placedBuild(first, blocks, blocks[0]).domId, 'pg-tip');
  const block = insertedBlock({ id: 'b2', build: placed, placement: 'wide', template: { familyId: 'tip-split', params: { bill: 120 } } });
  assert.deepEqual(Object.keys(block), ['id', 'type', 'domId', 'html', 'css', 'js', 'placement', 'template']);
  assert.equal(insertedBlock({ id: 'b3', build: placed }).placement, 'standard');
  assert.equal('template' in insertedBlock({ id: 'b3', build: placed }), false, 'an invented widget carries no template');
  assert.match(newWidgetId('mixer'), /^pg-mixer-[0-9a-z]{6}$/);
});

test('an update keeps the block id and applies the placement chosen in the picker', () => {
  const b = { id: 'b1', type: 'playground', domId: 'old', html: 'h', css: 'c', js: 'j', placement: 'standard', template: { familyId: 'mixer', params: {} } };
  const params = { x: [1] };
  updateBlock(b, { build: { domId: 'pg-new', html: 'H', css: 'C', js: 'J' }, placement: 'right', template: { familyId: 'mixer', params } });
  params.x.push(2);
  assert.deepEqual(b, { id: 'b1', type: 'playground', domId: 'pg-new', html: 'H', css: 'C', js: 'J', placement: 'right', template: { familyId: 'mixer', params: { x: [1] } } });
});

test('export file names from the heading', () => {
  for (const [heading, name] of [
    ['✨ My Widget!', 'my-widget.html'], ['★☆✦', 'interactive.html'], ['', 'interactive.html'], ['Tip split', 'tip-split.html'],
    ['Café au lait — ratios', 'caf-au-lait-ratios.html'], ['x'.repeat(39) + ' yz', 'x'.repeat(39) + '.html'], ['__init__', 'init.html'],
  ]) assert.equal(exportFileName(heading), name, heading);
});

test('the code review text: each part under its heading, empty parts left out', () => {
  assert.equal(codeReview({ html: '<b>x</b>', css: ' ', js: 'go()' }), 'HTML\n<b>x</b>\n\nJS\ngo()');
  assert.equal(codeReview({}), '');
});

test('a missing key is told apart from a refused key, a busy, rate-limited or unreachable provider and the engine\'s refusal', () => {
  const classified = (status, message, extra = {}) => classifyError({ status, raw: { message, provider: 'openai', ...extra } });
  const unsafe = widgetRefusal({ html: '<button onclick="go()">Go</button>', js: 'var n = 0;' });
  const cases = [
    [new ClassifiedError({ kind: 'ai', message: 'No AI key configured — add one in Settings, then try again.', code: 'AI_NO_KEY' }), 'nokey'],
    [classified(0, 'x', { code: 'AI_NO_KEY' }), 'nokey'],
    [classified(429, 'Rate limit reached for gpt in organization'), 'busy'],
    [classified(503, 'The model is overloaded'), 'busy'],
    [classified(529, 'Overloaded'), 'busy'],
    [classified(502, 'Bad gateway'), 'busy'],
    [new Error('This model is currently experiencing high demand'), 'busy'],
    [classifyError({ raw: new TypeError('Failed to fetch') }), 'offline'],
    [classified(401, 'Incorrect API key provided'), 'badkey'],
    [new Error('Tell me what to change.'), 'other'],
    [classifyError({ status: 422, raw: unsafe }), 'other'],
  ];
  for (const [err, kind] of cases) assert.equal(aiProblem(err), kind, err.message);
  const tail = 'pick a template below instead';
  assert.deepEqual(aiFailureText(cases[0][0], { tail }), { kind: 'nokey', text: 'No AI provider is set up — pick a template below instead, or', settings: true });
  assert.deepEqual(aiFailureText(cases[0][0]), { kind: 'nokey', text: 'No AI provider is set up —', settings: true });
  // each busy, overloaded or rate-limited failure gets the settings link, with its own words
  for (const [err] of cases.slice(2, 7)) {
    const busy = aiFailureText(err, { tail });
    assert.equal(busy.settings, true, err.message);
    assert.doesNotMatch(busy.text, /No AI provider/);
    assert.match(busy.text, /busy or limiting requests.*\. Or pick a template below instead, or$/);
    assert.match(aiFailureText(err).text, /then try again, or$/);
  }
  assert.equal(aiFailureText(cases[7][0]).settings, false, 'offline: no settings link');
  // a refused key names the AI key and leads to the settings, never to the GitHub token
  assert.deepEqual(aiFailureText(cases[8][0]), { kind: 'badkey', text: 'Your AI provider refused your AI key — check the key, or', settings: true });
  // the engine's refusal of a widget says its own reason, though it names the network among what is not allowed
  assert.match(unsafe.message, /network/);
  assert.deepEqual(aiFailureText(cases[10][0]), { kind: 'other', text: unsafe.message, settings: false });
  assert.deepEqual(aiFailureText(new Error(''), { fallback: 'Could not invent that — try rephrasing.' }).text, 'Could not invent that — try rephrasing.');
});

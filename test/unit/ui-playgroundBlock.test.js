// The playground block's editor in a DOM against the playground library: the inline fields leave
// the block alone until edited, then rebuild it; "✦ Adjust with AI" keeps widget ids apart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { makeH } from '../../app/ui/editor/dom.js';
import { makeBlockEditor } from '../../app/ui/editor/playground/block.js';
import { listFamilies, buildInstance } from '../../src/lib/playgrounds/index.js';

const tick = (ms = 0) => new Promise((r) => setTimeout(r, ms));

function stage(blocks, { tweak } = {}) {
  const { window: win } = new JSDOM('<!doctype html><body></body>', { pretendToBeVisual: true });
  const doc = win.document;
  const calls = [];
  async function api(path, opts = {}) {
    calls.push(path);
    if (path === '/playgrounds') return listFamilies();
    if (path === '/playgrounds/build') return { block: buildInstance(opts.body.familyId, structuredClone(opts.body.params), opts.body.domId) };
    if (path === '/playgrounds/tweak') return tweak(opts.body);
    throw new Error('unexpected ' + path);
  }
  const toasts = [];
  const ed = {
    doc, win, h: makeH(doc), api, toast: (m) => toasts.push(m), state: { doc: { blocks } }, dirty: 0,
    markDirty() { ed.dirty += 1; }, pushHistory() {}, renderBlocks() {}, zundPrompt: async () => 'make it bigger',
  };
  const edits = [];
  return { ed, doc, win, calls, toasts, edits, editor: makeBlockEditor(ed, { openTplLibForEdit: (b) => edits.push(b.id) }) };
}

const block = (id, domId, params = {}) => ({ ...buildInstance('tip-split', params, domId), id, type: 'playground', placement: 'standard', template: { familyId: 'tip-split', params } });

test('inline fields: showing them changes nothing; an edit rebuilds the widget once, 300 ms after the last keystroke', async () => {
  const b = block('b1', 'pg-one', { currency: '$' });
  const before = JSON.stringify(b);
  const { ed, doc, win, calls, edits, editor } = stage([b]);
  doc.body.append(editor.edPlayground(b));
  await tick(10);
  assert.equal(JSON.stringify(b), before, 'rendering leaves the block byte for byte');
  assert.equal(ed.dirty, 0);
  const title = [...doc.querySelectorAll('.be-pg-inline label')].find((l) => l.textContent === 'Optional label above the calculator').control;
  for (const v of ['B', 'Br', 'Bru']) { title.value = v; title.dispatchEvent(new win.Event('input', { bubbles: true })); await tick(50); }
  assert.equal(calls.filter((c) => c === '/playgrounds/build').length, 0);
  await tick(350);
  assert.equal(calls.filter((c) => c === '/playgrounds/build').length, 1);
  assert.equal(b.template.params.title, 'Bru');
  assert.equal(b.template.params.currency, '$');
  assert.ok(b.html.includes('Bru'));
  assert.equal(b.domId, 'pg-one');
  doc.querySelector('.be-pg-fields').click();
  assert.deepEqual(edits, ['b1']);
  assert.equal(doc.querySelector('.be-pg-code').hidden, true, 'the code waits behind its toggle');
});

test('an invented widget shows its code fields at once', () => {
  const b = { id: 'b9', type: 'playground', domId: 'pg-x', html: '<b>x</b>', css: '', js: '' };
  const { doc, editor } = stage([b]);
  doc.body.append(editor.edPlayground(b));
  assert.equal(doc.querySelector('.be-pg-inline'), null);
  assert.deepEqual([...doc.querySelectorAll('.be-pg-code label')].map((l) => l.textContent), ['HTML', 'JS (runs as application/pg)']);
  assert.equal(doc.querySelector('.be-pg-code').hidden, false);
});

test('adjusting two widgets to equal params: the second is rebuilt under an id of its own', async () => {
  const a = block('a', 'pg-a');
  const c = block('c', 'pg-c');
  const answer = { familyId: 'tip-split', params: { bill: 200 } };
  const { toasts, doc, editor } = stage([a, c], { tweak: () => ({ ...answer, block: buildInstance('tip-split', answer.params) }) });
  for (const b of [a, c]) {
    doc.body.replaceChildren(editor.edPlayground(b));
    await editor.adjust(b, doc.querySelector('.be-pg-adjust'));
  }
  assert.equal(a.domId, buildInstance('tip-split', answer.params).domId);
  assert.equal(c.domId, a.domId + '-2');
  assert.ok(c.html.includes('id="' + c.domId + '-bill"'));
  assert.deepEqual([a.template.params, c.template.params], [{ bill: 200 }, { bill: 200 }]);
  assert.deepEqual(toasts, ['Interactive adjusted ✓', 'Interactive adjusted ✓']);
});

test('adjust against a busy provider or without a key: the block is kept and the toast says which', async () => {
  const b = block('a', 'pg-a');
  const kept = JSON.stringify(b);
  for (const [err, text] of [
    [Object.assign(new Error('Your AI provider is rate-limiting requests — wait a moment, then try again.'), { status: 429 }), /^AI: Your AI provider is busy/],
    [Object.assign(new Error('No AI key configured — add one in Settings, then try again.'), { code: 'AI_NO_KEY' }), /^AI: No AI key is set — add one in Settings → AI\.$/],
  ]) {
    const { toasts, doc, editor } = stage([b], { tweak: () => { throw err; } });
    doc.body.replaceChildren(editor.edPlayground(b));
    const btn = doc.querySelector('.be-pg-adjust');
    await editor.adjust(b, btn);
    assert.match(toasts[0], text);
    assert.equal(JSON.stringify(b), kept);
    assert.equal(btn.disabled, false);
    assert.equal(btn.textContent, '✦ Adjust with AI');
  }
});

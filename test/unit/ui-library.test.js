// The Library view over the app page (jsdom): template loading and its failure, previews built one by
// one without visibility observation, the Saved pane's states, and inserting into the open post.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom, mapStore, tick } from '../support/ui-dom.js';
import { guardedStore } from '../../app/ui/theme.js';
import { esc } from '../../app/ui/esc.js';
import { makeLibrary } from '../../app/ui/library/library.js';
import { saveToLibrary, interactiveData } from '../../app/ui/lib/savedLibrary.js';

const FAMILIES = [
  { id: 'mixer', name: 'Mixer', category: 'quantitative', description: 'Mix.', presets: [{ name: 'Paint' }] },
  { id: 'poll', name: 'Poll', category: '', description: 'Vote.', presets: [] },
];

async function setup({ api } = {}) {
  const { win, doc, close } = await pageDom();
  delete win.IntersectionObserver;
  const toasts = [];
  const calls = [];
  const raw = mapStore();
  const store = guardedStore(() => raw);
  const editor = { blocks: null };
  Object.assign(win, {
    startNewPost: async () => { editor.blocks = [{ id: 'b1', type: 'text', html: '' }]; },
    mkId: (() => { let n = 10; return () => 'b' + (++n); })(),
    renderBlocks: () => calls.push('render'), selectBlock: (id) => calls.push('select ' + id), markDirty: () => calls.push('dirty'),
  });
  Object.defineProperty(win, 'doc', { configurable: true, get: () => (editor.blocks ? { blocks: editor.blocks } : undefined) });
  const lib = makeLibrary({
    doc, win, esc, store, tico: () => '<svg></svg>', toast: (t) => toasts.push(t),
    api: api || (async (path) => (path === '/playgrounds' ? FAMILIES : { block: { domId: 'lib-x', html: '<b>w</b>', css: '', js: '' } })),
    zundConfirm: async () => true, zundPrompt: async (o) => o.value,
    go: (v) => calls.push('go ' + v), openView: async (v) => { calls.push('open ' + v); return true; },
  });
  lib.initLibrary();
  return { win, doc, lib, toasts, calls, store, editor, close, $: (s) => doc.querySelector(s) };
}

test('templates: a failed load says why and loads again at the next opening; previews build one by one', async () => {
  let fail = true;
  const built = [];
  const s = await setup({
    api: async (path, opts) => {
      if (path === '/playgrounds') { if (fail) throw new Error('offline'); return FAMILIES; }
      if (opts?.method === 'POST') { built.push(opts.body.familyId + ' ' + opts.body.domId + ' ' + JSON.stringify(opts.body.params)); return { block: { domId: opts.body.domId, html: 'x' } }; }
      return { params: { a: 1 } };
    },
  });
  await tick(5);
  assert.equal(s.$('#libIxCount').textContent, 'Could not load templates: offline');
  fail = false;
  s.lib.initLibrary();
  await tick(5);
  assert.equal(s.$('#libIxCount').textContent, '2 interactive templates — add any to a post (Add block → Interactive block) and make it your own.');
  assert.deepEqual([...s.doc.querySelectorAll('#libIxGrid .lib-cat')].map((c) => c.textContent), ['quantitative', 'other']);
  assert.equal(s.$('#libIxGrid .lib-meta').textContent, '1 preset: Paint');
  assert.deepEqual(built, ['mixer lib-mixer {"a":1}', 'poll lib-poll {}']);
  const frame = s.$('#libIxGrid iframe');
  assert.deepEqual([frame.className, frame.title, frame.getAttribute('sandbox')], ['lib-ix-frame', 'Mixer preview', 'allow-scripts']);
  s.lib.initLibrary();
  await tick(5);
  assert.equal(built.length, 2, 'a loaded grid is not loaded again');
  s.close();
});

test('saved pane: empty, no match, cards with escaped names, and inserting into the open post', async () => {
  const s = await setup();
  s.$('#libTab-saved').click();
  assert.match(s.$('#libSavedList').textContent, /^Nothing saved yet\./);
  const item = saveToLibrary(s.store, { kind: 'interactive', name: '<b>Mix</b>', data: interactiveData({ build: { domId: 'w', html: '<i id="w-a"></i>', css: '#w{}', js: 'x' } }) });
  s.lib.renderLibSaved();
  assert.equal(s.$('#libSavedList h3').innerHTML, '&lt;b&gt;Mix&lt;/b&gt;');
  const search = s.$('#libSavedSearch');
  search.value = 'zzz';
  search.dispatchEvent(new s.win.Event('input'));
  assert.equal(s.$('#libSavedList').textContent, 'No saved items match your search.');
  search.value = '';
  search.dispatchEvent(new s.win.Event('input'));

  // No post: one is started first; the second insert lands after the selected block, under a new id.
  s.$('#libSavedList [data-act="insert"]').click();
  await tick(5);
  assert.deepEqual(s.toasts.splice(0), ['Started a new post for it', 'Interactive inserted from Library']);
  assert.deepEqual(s.editor.blocks.map((b) => b.id + ':' + (b.domId || '')), ['b1:', 'b11:w']);
  s.win.selectedId = 'b1';
  await s.lib.insertSavedIntoPost(item.id);
  assert.deepEqual(s.editor.blocks.map((b) => b.id + ':' + (b.domId || '')), ['b1:', 'b12:w-2', 'b11:w']);
  assert.equal(s.editor.blocks[1].html, '<i id="w-2-a"></i>');
  assert.deepEqual(s.toasts.splice(0), ['Interactive inserted from Library'], 'an open post takes the insert without a new one');
  assert.deepEqual(s.calls.filter((c) => c.startsWith('go') || c.startsWith('open')), ['open editor', 'go editor', 'go editor']);

  // Gone meanwhile (deleted in another tab): said, and the pane drawn again.
  s.store.remove('zund.studio.savedLibrary.v1');
  s.$('#libSavedList [data-act="insert"]').click();
  await tick(5);
  assert.deepEqual(s.toasts.splice(0), ['That saved item is no longer available']);
  assert.match(s.$('#libSavedList').textContent, /^Nothing saved yet\./);
  s.close();
});

test('save actions: nothing built is refused; a storage that is full says so', async () => {
  const s = await setup();
  assert.equal(await s.lib.saveInteractiveToLibrary({ build: { html: '', js: '' } }), null);
  assert.equal(await s.lib.saveFigureToLibrary({}), null);
  assert.deepEqual(s.toasts.splice(0), ['Build an interactive first, then Save to Library', 'Build a figure first, then Save to Library']);
  const item = await s.lib.saveFigureToLibrary({ svg: '<svg/>', familyName: 'Pulse' });
  assert.equal(item.name, 'Pulse');
  assert.equal(item.preview, '<svg/>');
  s.store.set = () => false;
  assert.equal(await s.lib.saveInteractiveToLibrary({ build: { js: 'x' } }), null);
  assert.deepEqual(s.toasts.splice(0), ['Saved “Pulse” to Library', 'Could not save — this browser’s storage may be full.']);
  s.close();
});

// The work that waits for the first screen: the brand fonts, then the service worker.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom } from '../support/ui-dom.js';
import { FONTS_CSS, IDLE_MARK, afterFirstScreen, loadBrandFonts } from '../../app/ui/firstScreen.js';
import { engineReady, makeDictationLoader } from '../../app/ui/engineHelpers.js';

test('the deferred work waits for the boot dispatch to show its screen, runs once, and a failed boot still lets it run', async (t) => {
  const { win, close } = await pageDom();
  t.after(close);
  const log = [];
  Object.defineProperty(win, 'performance', { value: { mark: (name) => log.push(name) }, configurable: true });
  let show;
  const shown = new Promise((r) => { show = r; });
  const done = afterFirstScreen(win, shown, () => log.push('work'));
  await new Promise((r) => setTimeout(r, 20));
  assert.deepEqual(log, [], 'nothing while boot runs');
  show();
  await done;
  assert.deepEqual(log, [IDLE_MARK, 'work'], 'marked as it begins');

  await afterFirstScreen(win, Promise.reject(new Error('store blocked')), () => log.push('after a failed boot'));
  await afterFirstScreen(win, undefined, () => { throw new Error('never out'); });
  assert.deepEqual(log.filter((e) => e !== IDLE_MARK), ['work', 'after a failed boot']);
});

test('the brand fonts are one stylesheet, linked once; a stylesheet that fails to load still answers', async (t) => {
  const { doc, close } = await pageDom();
  t.after(close);
  const first = loadBrandFonts(doc);
  const links = () => [...doc.querySelectorAll('link[rel="stylesheet"]')].map((l) => l.getAttribute('href'));
  assert.deepEqual(links(), [FONTS_CSS]);
  doc.querySelector('link[href="' + FONTS_CSS + '"]').dispatchEvent(new doc.defaultView.Event('error'));
  assert.equal(await first, undefined);
  await loadBrandFonts(doc);
  assert.deepEqual(links(), [FONTS_CSS], 'not linked twice');
});

test('engine helpers: every deferred handle is made ready, plain ones are taken as they are; dictation retries a failed import', async () => {
  const calls = [];
  const win = { __studioTour: { ready: async () => calls.push('tour') }, __studioR2: { isConfigured: () => false } };
  await engineReady(win, ['__studioTour', '__studioR2', '__studioAbsent']);
  assert.deepEqual(calls, ['tour']);

  let tries = 0;
  const load = makeDictationLoader(async () => { tries += 1; if (tries === 1) throw new Error('offline'); return { appendDictation: () => 'x' }; });
  await assert.rejects(load(), /offline/);
  assert.equal(typeof (await load()).appendDictation, 'function');
  await load();
  assert.equal(tries, 2);
});

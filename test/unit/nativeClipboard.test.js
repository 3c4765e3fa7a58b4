import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { makeNativeClipboard } from '../../src/app/nativeClipboard.js';

// A page whose own clipboard records writes (or refuses them), and a native clipboard that does the same.
function page({ url = 'vellumry://localhost/app/index.html', own = {}, native = {} } = {}) {
  const win = new JSDOM('', { url }).window;
  const log = [];
  let ownClipboard = null;
  if (own) {
    ownClipboard = {
      writeText: own.writeText ?? (async (t) => { log.push(['own', t]); }),
      ...(own.extra ?? {}),
    };
    Object.defineProperty(win.navigator, 'clipboard', { configurable: true, get: () => ownClipboard });
  }
  let loads = 0;
  const plugin = {
    writeText: native.writeText ?? (async (t) => { log.push(['native', t]); }),
    readText: async () => { throw new Error('clipboard:read_text not allowed on window "main"'); },
  };
  const shim = makeNativeClipboard({ win, loadClipboard: async () => { loads++; if (native.fail) throw new Error('no package'); return plugin; } });
  return { win, log, ownClipboard, shim, loads: () => loads };
}

test('text writes go natively; empty and missing text copy an empty string; the package loads once', async () => {
  const p = page();
  assert.equal(p.shim.installNativeClipboardShim(), true);
  const clip = p.win.navigator.clipboard;
  assert.notEqual(clip, p.ownClipboard);
  await clip.writeText('Hello');
  await clip.writeText(null);
  await clip.writeText(undefined);
  await clip.writeText(42);
  assert.deepEqual(p.log, [['native', 'Hello'], ['native', ''], ['native', ''], ['native', '42']]);
  assert.equal(p.loads(), 1);
});

test('a refused native write falls back to the page writer; with none the native error surfaces', async () => {
  const refuse = async () => { throw new Error('native refused'); };
  const p = page({ native: { writeText: refuse } });
  p.shim.installNativeClipboardShim();
  await p.win.navigator.clipboard.writeText('x');
  assert.deepEqual(p.log, [['own', 'x']]);

  const q = page({ native: { fail: true } });
  q.shim.installNativeClipboardShim();
  await q.win.navigator.clipboard.writeText('y');
  assert.deepEqual(q.log, [['own', 'y']]);

  const r = page({ own: null, native: { writeText: refuse } });
  assert.equal(r.shim.installNativeClipboardShim(), true);
  await assert.rejects(r.win.navigator.clipboard.writeText('z'), /native refused/);

  const s = page({ own: { writeText: async () => { throw new Error('NotAllowedError'); } }, native: { writeText: refuse } });
  s.shim.installNativeClipboardShim();
  await assert.rejects(s.win.navigator.clipboard.writeText('z'));
});

test('read, write and read of rich data use the page clipboard or fail', async () => {
  const own = { extra: { readText: async () => 'page text', read: async () => ['item'], write: async () => 'wrote' } };
  const p = page({ own });
  p.shim.installNativeClipboardShim();
  const clip = p.win.navigator.clipboard;
  assert.equal(await clip.readText(), 'page text');
  assert.deepEqual(await clip.read(), ['item']);
  assert.equal(await clip.write([]), 'wrote');

  const bare = page({ own: null });
  bare.shim.installNativeClipboardShim();
  const c = bare.win.navigator.clipboard;
  await assert.rejects(c.readText(), /read_text not allowed/);
  await assert.rejects(c.write([]), { message: 'clipboard.write unavailable' });
  await assert.rejects(c.read(), { message: 'clipboard.read unavailable' });
});

test('when navigator.clipboard cannot be redefined only the text writer is replaced', async () => {
  const p = page();
  Object.defineProperty(p.win.navigator, 'clipboard', { configurable: false, value: p.ownClipboard });
  assert.equal(p.shim.installNativeClipboardShim(), true);
  assert.equal(p.win.navigator.clipboard, p.ownClipboard);
  await p.win.navigator.clipboard.writeText('n');
  assert.deepEqual(p.log, [['native', 'n']]);

  const q = page({ native: { writeText: async () => { throw new Error('refused'); } } });
  Object.defineProperty(q.win.navigator, 'clipboard', { configurable: false, value: q.ownClipboard });
  q.shim.installNativeClipboardShim();
  await q.win.navigator.clipboard.writeText('m');
  assert.deepEqual(q.log, [['own', 'm']], 'the fallback uses the writer saved before the replacement');
});

test('off the native origin the page clipboard stays', () => {
  const p = page({ url: 'https://vellumry.app/app/' });
  assert.equal(p.shim.installNativeClipboardShim(), false);
  assert.equal(p.win.navigator.clipboard, p.ownClipboard);
  assert.equal(makeNativeClipboard({ win: {} }).installNativeClipboardShim(), false);
});

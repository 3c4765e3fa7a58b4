import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanStops, angleOf } from '../../../src/lib/playgrounds/gradient-maker.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

// clipboard: 'ok' (writes land in `written`), 'refused' (the write rejects), 'throws', or none at all.
function gm(params, { clipboard, ...opts } = {}) {
  const written = [];
  const before = (win) => {
    if (!clipboard) return;
    const writeText = {
      ok: (t) => { written.push(t); return Promise.resolve(); },
      refused: () => Promise.reject(new win.DOMException('Write permission denied.', 'NotAllowedError')),
      throws: () => { throw new Error('no'); },
    }[clipboard];
    Object.defineProperty(win.navigator, 'clipboard', { configurable: true, value: { writeText } });
  };
  const w = mountPage('gradient-maker', params, { clock: true, ...opts, before });
  const copy = w.role('copy');
  const settle = () => new Promise((r) => setImmediate(r));
  const selected = () => String(w.win.getSelection());
  return { ...w, copy, settle, written, selected };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'art' });
  assert.equal(gm(family.presets[0].params).text('code'), 'background: linear-gradient(160deg, #ff7e5f, #feb47b, #ffd166);');
});

test('the code, the preview and the readout follow the angle', () => {
  const w = gm({ stops: ['#f00', '#00f'], angle: 90 });
  assert.equal(w.text('code'), 'background: linear-gradient(90deg, #f00, #00f);');
  assert.equal(w.text('angle-out'), '90°');
  assert.match(w.role('preview').style.background, /linear-gradient\(90deg, (rgb\(255, 0, 0\)|#f00), (rgb\(0, 0, 255\)|#00f)\)/);
  w.type(w.role('angle'), '45');
  assert.deepEqual([w.text('code'), w.text('angle-out')], ['background: linear-gradient(45deg, #f00, #00f);', '45°']);
});

test('stops and angle: bad stops dropped, fewer than two give the default pair, the angle rounded and clamped', () => {
  assert.deepEqual(cleanStops(['red', '#f00', '#12', '#abcdef12', 7, '#0f0', '#00f', '#111', '#222', '#333']), ['#f00', '#abcdef12', '#0f0', '#00f', '#111']);
  assert.deepEqual(cleanStops(['red', '#f00']), ['#2dd4bf', '#818cf8']);
  for (const [given, want] of [[400, 360], [-20, 0], [44.6, 45], ['90', 120], [NaN, 120], [Infinity, 120], [undefined, 120]]) assert.equal(angleOf(given), want, String(given));
  assert.equal(gm({ stops: ['#f00', '#00f'], angle: 400 }).role('angle').value, '360');
});

test('Copy: a confirmed write says Copied for 1,400 ms; pressing again within that time still ends with Copy', async () => {
  const w = gm({ stops: ['#f00', '#00f'], angle: 90 }, { clipboard: 'ok' });
  w.copy.click();
  await w.settle();
  assert.deepEqual([w.written, w.copy.textContent, w.copy.classList.contains('copied')], [['background: linear-gradient(90deg, #f00, #00f);'], 'Copied', true]);
  w.clock.tick(1000);
  w.copy.click();
  await w.settle();
  w.clock.tick(1399);
  assert.equal(w.copy.textContent, 'Copied');
  w.clock.tick(1);
  assert.deepEqual([w.copy.textContent, w.copy.classList.contains('copied'), w.clock.pending()], ['Copy', false, 0]);
  assert.equal(w.selected(), '');
});

test('Copy: a refused write, a throwing clipboard or none at all say Copy failed and select the code instead', async () => {
  for (const clipboard of ['refused', 'throws', undefined]) {
    const w = gm({ stops: ['#f00', '#00f'], angle: 90 }, { clipboard });
    w.copy.click();
    await w.settle();
    assert.deepEqual([w.copy.textContent, w.copy.classList.contains('failed'), w.copy.classList.contains('copied')], ['Copy failed', true, false], String(clipboard));
    assert.equal(w.selected(), 'background: linear-gradient(90deg, #f00, #00f);', String(clipboard));
    w.clock.tick(1400);
    assert.equal(w.copy.textContent, 'Copy', String(clipboard));
  }
});

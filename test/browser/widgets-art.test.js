// The art and colour widget families in Chromium under the blog's policy: real pointer and keyboard
// input, the clipboard present and absent, reduced motion, no requests. Screenshots go to /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useWidgets } from '../support/widget-shots.js';

const { mountPreset, clean, reducedCheck } = useWidgets('/tmp/pg-c-shots/');

test('colour-palette: swatches by pointer and keyboard read out their name and hex', async (t) => {
  const w = await mountPreset(t, 'colour-palette');
  assert.equal(await w.text('[data-role="readout"]'), 'Night blue — #0B1E3F');
  await w.page.click(w.sel('[data-role="swatch"] >> nth=3'));
  assert.equal(await w.text('[data-role="readout"]'), 'Star yellow — #F2C84B');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('[data-role="readout"]'), 'Cypress — #1F2B1A');
  assert.equal(await w.style(w.sel('[data-role="swatch"]:nth-child(5)'), 'backgroundColor'), 'rgb(31, 43, 26)');
  assert.equal(await w.page.getByRole('button', { name: 'Cypress' }).getAttribute('aria-pressed'), 'true');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'colour-palette', 'pg-cp-reduce', '[data-role="swatch"]');
});

const CLIPBOARD = `Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true,
  get() { return { writeText: (t) => { window.__copied = t; return Promise.resolve(); } }; } });`;

test('gradient-maker: the angle by keyboard and pointer; without a clipboard Copy fails and selects the code', async (t) => {
  const w = await mountPreset(t, 'gradient-maker');
  await w.page.focus(w.sel('[data-role="angle"]'));
  for (let i = 0; i < 5; i++) await w.page.keyboard.press('ArrowLeft');
  assert.equal(await w.text('[data-role="code"]'), 'background: linear-gradient(155deg, #ff7e5f, #feb47b, #ffd166);');
  const box = await w.box('[data-role="angle"]');
  await w.page.mouse.click(box.x + box.width - 1, box.y + box.height / 2);
  assert.equal(await w.text('[data-role="angle-out"]'), '360°');
  assert.match(await w.style(w.sel('[data-role="preview"]'), 'backgroundImage'), /^linear-gradient\(360deg, rgb\(255, 126, 95\)/);
  // The page is not a secure context, so there is no clipboard to write to.
  assert.equal(await w.page.evaluate(() => 'clipboard' in navigator), false);
  await w.page.click(w.sel('[data-role="copy"]'));
  assert.equal(await w.text('[data-role="copy"]'), 'Copy failed');
  assert.equal(await w.page.evaluate(() => String(window.getSelection())), 'background: linear-gradient(360deg, #ff7e5f, #feb47b, #ffd166);');
  await w.shot();
  await w.page.waitForFunction((s) => document.querySelector(s).textContent === 'Copy', w.sel('[data-role="copy"]'));
  await clean(w);
  const c = await mountPreset(t, 'gradient-maker', { init: CLIPBOARD, name: 'gradient-maker-copied' });
  await c.page.click(c.sel('[data-role="copy"]'));
  assert.equal(await c.text('[data-role="copy"]'), 'Copied');
  assert.equal(await c.page.evaluate(() => window.__copied), 'background: linear-gradient(160deg, #ff7e5f, #feb47b, #ffd166);');
  await c.shot();
  await c.page.waitForFunction((s) => document.querySelector(s).textContent === 'Copy', c.sel('[data-role="copy"]'));
  assert.equal((await c.timers()).timeouts, 0);
  await clean(c);
  await reducedCheck(t, 'gradient-maker', null, null);
});

test('colour-harmony: dragging and stepping the hue rebuilds the base and the rows', async (t) => {
  const w = await mountPreset(t, 'colour-harmony');
  assert.equal(await w.text('[data-role="base-hex"]'), '#3cc2dd');
  const box = await w.box('[data-role="hue"]');
  await w.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(box.x + 1, box.y + box.height / 2, { steps: 6 });
  await w.page.mouse.up();
  assert.equal(await w.text('[data-role="hue-out"]'), '0°');
  assert.equal(await w.text('[data-role="base-hex"]'), '#dd3c3c');
  await w.page.keyboard.press('PageUp');
  const hue = Number((await w.text('[data-role="hue-out"]')).replace('°', ''));
  assert.ok(hue > 0, String(hue));
  await w.page.keyboard.press('Home');
  assert.deepEqual(await w.page.$$eval(w.sel('.pg-ch-chip .pg-ch-hex'), (els) => els.map((e) => e.textContent)), ['#3cdddd', '#dd3c8c', '#dd8c3c', '#3c3cdd', '#3cdd3c']);
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'colour-harmony', null, null);
});

// The motion figures placed inline in a page as a published post holds them: each one moves, and
// stands still when the reader asks for reduced motion.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { launchBrowser } from '../support/browser.js';
import { nextFrame, pastPageTimers } from '../support/page-waits.js';
import { listFamilies, build } from '../../src/lib/figures/registry.js';

const DIR = '/tmp/figures-shots';
const MOTION = listFamilies().filter((m) => m.category === 'Motion');
// The element each family moves, and the property its animation changes.
const MOVER = {
  pulse: ['.fig-pulse', 'transform'], rotate: ['.fig-spin', 'transform'], oscillate: ['.fig-swing', 'transform'],
  flow: ['.fig-flow', 'strokeDashoffset'], wave: ['.fig-wave', 'transform'], fill: ['.fig-fill', 'transform'],
  morph: ['.fig-morph', 'transform'], stages: ['.fig-stage-1', 'opacity'],
};
const THEME = ':root{--ink:#e9eef8;--ink-dim:#9fb3c8;--cyan:#22d3ee;--teal:#2dd4bf;--violet:#818cf8;--font-display:system-ui}'
  + 'body{margin:0;background:#04060c;color:var(--ink);font:14px system-ui;padding:16px;display:grid;grid-template-columns:repeat(4,1fr);gap:16px}'
  + 'figure{margin:0;border:1px solid #1e2a3e;border-radius:10px;padding:8px}figcaption{color:var(--ink-dim);font-size:12px}svg{display:block;width:100%;height:180px}';
// No script and no outside request in the page, as the blog's policy for a post body with figures.
const POLICY = "default-src 'none'; style-src 'unsafe-inline'";

const pageOf = (presetIndex) => '<!doctype html><html><head><meta charset="utf-8">'
  + '<meta http-equiv="Content-Security-Policy" content="' + POLICY + '"><style>' + THEME + '</style></head><body>'
  + MOTION.map((m) => {
    const preset = m.presets[Math.min(presetIndex, m.presets.length - 1)];
    return '<figure id="f-' + m.id + '">' + build(m.id, preset.params, { animate: 'motion' }).svg
      + '<figcaption>' + m.name + ' · ' + preset.name + '</figcaption></figure>';
  }).join('') + '</body></html>';

let browser;
before(async () => {
  await mkdir(DIR, { recursive: true });
  browser = await launchBrowser();
});
after(async () => { await browser?.close(); });

async function open(reducedMotion, presetIndex = 0) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 560 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.emulateMedia({ reducedMotion: reducedMotion ? 'reduce' : 'no-preference' });
  await page.setContent(pageOf(presetIndex));
  return { page, errors };
}

// Each family's running animations on its moving element and the animated value at two instants.
const sample = (page) => page.evaluate((movers) => Object.fromEntries(Object.entries(movers).map(([id, [sel, prop]]) => {
  const el = document.querySelector('#f-' + id + ' ' + sel);
  const running = el.getAnimations().filter((a) => a.playState === 'running').map((a) => a.animationName);
  return [id, { running, value: getComputedStyle(el)[prop] }];
})), MOVER);

test('every motion figure animates in a page', async () => {
  for (const presetIndex of [0, 1]) {
    const { page, errors } = await open(false, presetIndex);
    const first = await sample(page);
    assert.equal(first.stages.value, '0.18', 'the second stage starts dim');
    for (const m of MOTION) {
      const frames = m.id === 'stages' ? 'stages-in' : m.id;
      assert.deepEqual(first[m.id].running, [frames], m.id + ' runs its keyframes');
      // Every animated value leaves where it started within one cycle (a morph holds its pose first).
      const [sel, prop] = MOVER[m.id];
      await page.waitForFunction(([q, p, v]) => getComputedStyle(document.querySelector(q))[p] !== v,
        ['#f-' + m.id + ' ' + sel, prop, first[m.id].value]);
    }
    await page.screenshot({ path: DIR + '/motion-presets-' + presetIndex + '.png' });
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('under reduced motion every figure is still, the stages all show and the fill rests at its peak', async () => {
  const { page, errors } = await open(true);
  const first = await sample(page);
  // half a second of the page's timers and a frame after them: motion would have moved something
  await pastPageTimers(page, 500);
  await nextFrame(page);
  const later = await sample(page);
  for (const m of MOTION) {
    assert.deepEqual(first[m.id].running, [], m.id + ' runs no animation');
    assert.equal(later[m.id].value, first[m.id].value, m.id + ' stays put');
  }
  assert.equal(first.stages.value, '1');
  assert.equal(first.fill.value, 'matrix(1, 0, 0, 0.8, 0, 0)', 'the beaker rests at its peak level');
  await page.screenshot({ path: DIR + '/motion-reduced.png' });
  assert.deepEqual(errors, []);
  await page.close();
});

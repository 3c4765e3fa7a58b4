// The Draw step of the figure sheet in Chromium, driven with real pointer input (a pen through the
// browser's input pipeline): tools, snap and mirror, erase and undo, labels, frames and playback,
// the autosave across a reload, stencils, each output inserted and published, GIF and video export.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { docOf, openEditor, pastPageTimers, pick, useStandIns, newPost } from '../support/editor-page.js';
import { DRAW_AUTOSAVE_KEY as KEY, circle, draw, line, note, openDraw, saved, setRange } from '../support/draw-page.js';
import { axeFindings } from '../support/axe.js';
import { waitToast } from '../support/toasts.js';
import { ACTION_LIMIT_MS } from '../support/browser.js';

const { GifReader } = createRequire(import.meta.url)('omggif');
const env = useStandIns();
const SHOTS = '/tmp/draw-shots/';

async function publish(page, title) {
  await page.locator('#postTitle').fill(title);
  const slug = title.toLowerCase().replace(/\s+/g, '-');
  await page.evaluate((s) => window.__studioApi('/posts/' + s + '/publish', { method: 'POST', body: JSON.stringify({ doc: window.doc, meta: { ...window.meta, draft: false } }) }), slug);
  return env.github.show('src/content/blog/' + slug + '.md');
}

async function shot(page, name) {
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: SHOTS + name + '.png', fullPage: false });
}

test('pen pressure, snap, mirror, erase and undo, labels; the sketch inserted and published', async (t) => {
  const page = await openEditor(t, env);
  await openDraw(page);
  assert.match(await note(page), /^Sketch with your finger/);
  await draw(page, line(20, 20, 120, 40));
  await draw(page, line(20, 80, 120, 100), { pen: 1 });
  await draw(page, line(20, 130, 120, 150), { pen: 0.5 });
  let rec = await saved(page);
  assert.deepEqual(rec.frames[0].strokes.map((s) => Math.round(s.width * 100) / 100), [3, 4.8, 3]);
  assert.ok(rec.frames[0].strokes[1].points.every((p) => p.pressure === 1) && rec.frames[0].strokes[2].points[0].pressure === 0.5);

  await page.locator('#figDrawSnap').check();
  assert.equal(await note(page), 'Snap on — wobbly lines, circles and boxes are tidied when you lift off.');
  await draw(page, circle(220, 110, 50));
  await draw(page, line(150, 200, 300, 213));
  rec = await saved(page);
  const [ring, flat] = rec.frames[0].strokes.slice(3);
  assert.equal(ring.points.length, 41, 'the circle snapped to an ellipse');
  assert.equal(flat.points.length, 2);
  assert.ok(Math.abs(flat.points[0].y - flat.points[1].y) < 1e-6, 'the 5° line snapped flat');
  await page.locator('#figDrawSnap').uncheck();

  await page.locator('#figDrawMirror').check();
  assert.equal(await note(page), 'Mirror on — each stroke is copied across the centre line.');
  await draw(page, line(30, 250, 80, 270));
  rec = await saved(page);
  const w = rec.size.w;
  const [a, b] = rec.frames[0].strokes.slice(5);
  assert.ok(Math.abs(b.points[0].x - (w - a.points[0].x)) < 1e-6, 'mirrored across the centre');
  await page.getByRole('button', { name: '↺ Undo' }).click();
  rec = await saved(page);
  assert.equal(rec.frames[0].strokes.length, 5, 'one Undo takes the stroke and its mirror');
  await page.locator('#figDrawMirror').uncheck();

  await page.getByRole('button', { name: '⌫ Erase' }).click();
  await draw(page, line(70, 10, 70, 160));
  rec = await saved(page);
  assert.equal(rec.frames[0].strokes.length, 2, 'one drag erased the three pen strokes');
  await page.getByRole('button', { name: '↺ Undo' }).click();
  rec = await saved(page);
  assert.deepEqual(rec.frames[0].strokes.map((s) => Math.round(s.width * 10) / 10).slice(0, 3), [3, 4.8, 3], 'back in their order');

  await page.getByRole('button', { name: 'T Text' }).click();
  await draw(page, [[40, 200]]);
  await page.locator('.fd-label').fill('Sun');
  await page.keyboard.press('Enter');
  rec = await saved(page);
  assert.equal(rec.frames[0].texts[0].text, 'Sun');
  await shot(page, 'draw-1280-tools');
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  await page.getByRole('button', { name: 'Use drawing' }).click();
  await page.locator('#figBuild').waitFor();
  await page.locator('#figInsert').click();
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((x) => x.type === 'figure');
  assert.equal(fig.animation, 'draw');
  assert.equal((fig.svg.match(/class="fig-stroke"/g) || []).length, 5);
  assert.match(fig.svg, />Sun<\/text>/);
  const file = await publish(page, 'Sketch post');
  assert.match(file, /<svg viewBox="0 0 \d+ \d+"[^>]*role="img"/);
  assert.match(file, />Sun<\/text>/);
});

// The colour of the canvas pixel at a drawing point, sampled on every animation frame for `ms`.
async function sampleColours(page, [x, y], ms) {
  return page.evaluate(async ({ x, y, ms }) => {
    const c = document.getElementById('figDrawCanvas');
    const ctx = c.getContext('2d');
    const k = c.width / parseFloat(c.style.width);
    const seen = [];
    const end = performance.now() + ms;
    while (performance.now() < end) {
      await new Promise((r) => requestAnimationFrame(r));
      const [r, g, b, a] = ctx.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data;
      const name = a < 128 ? 'none' : r > 200 && g < 150 ? 'rose' : g > 150 && b > 150 && r < 100 ? 'teal' : r > 200 && g > 120 ? 'amber' : 'other';
      if (seen[seen.length - 1] !== name) seen.push(name);
    }
    return seen;
  }, { x, y, ms });
}

async function frameOf(page, colour) {
  await page.locator('.fd-sw[data-colour="' + colour + '"]').click();
  await page.locator('#figDrawFill').click();
  await draw(page, [[60, 60], [140, 60], [140, 140], [60, 140], [60, 62]]);
  await page.locator('#figDrawFill').click();
}

test('frames with holds and exclusions, playback order, the autosave after a reload, the flipbook published', async (t) => {
  const page = await openEditor(t, env);
  await openDraw(page);
  await setRange(page, 'figDrawWidth', 14);
  await frameOf(page, '#2dd4bf');
  await page.getByRole('button', { name: '+ Frame' }).click();
  await frameOf(page, '#f59e0b');
  await page.getByRole('button', { name: '+ Frame' }).click();
  await frameOf(page, '#fb7185');
  const label = () => page.locator('#figFrameLabel').textContent();
  assert.equal(await label(), 'Frame 3 / 3');
  await page.getByRole('button', { name: 'Previous frame' }).click();
  await page.locator('#figFrameInc').click();
  assert.equal(await label(), 'Frame 2 / 3 · excluded');
  assert.equal(await page.locator('#figDrawBadge').isVisible(), true);
  await page.getByRole('button', { name: 'Previous frame' }).click();
  assert.equal(await label(), 'Frame 1 / 3 (2 in animation)');

  await page.locator('#figDrawBlend button[data-v="cut"]').click();
  await page.getByRole('button', { name: '▶ Play' }).click();
  const order = await sampleColours(page, [60, 100], 1400);
  await page.getByRole('button', { name: '❚❚ Pause' }).click();
  assert.ok(!order.includes('amber'), 'the excluded frame never plays: ' + order);
  const core = order.filter((c) => c === 'teal' || c === 'rose');
  assert.ok(core.length >= 5, 'several slots: ' + order);
  assert.ok(core.every((c, i) => i === 0 || c !== core[i - 1]), 'frames 1 and 3 alternate: ' + order);

  // include the middle frame again, hold it ×2, ping-pong: 1 2 3 2 1
  await page.getByRole('button', { name: 'Next frame' }).click();
  await page.locator('#figFrameInc').click();
  await page.locator('#figDrawDur').click();
  assert.equal(await page.locator('#figDrawDur').textContent(), '×2');
  await page.locator('#figDrawLoop button[data-v="pingpong"]').click();
  await page.getByRole('button', { name: '▶ Play' }).click();
  const ping = (await sampleColours(page, [60, 100], 2400)).filter((c) => c !== 'none' && c !== 'other');
  await page.getByRole('button', { name: '❚❚ Pause' }).click();
  // sampling starts a moment after the tap: the order is the ping-pong cycle from wherever it began
  const cycle = ['teal', 'amber', 'rose', 'amber'];
  const fits = [0, 1, 2, 3].some((o) => ping.every((c, i) => c === cycle[(o + i) % 4]));
  assert.ok(ping.length >= 6 && fits, 'ping-pong order 1 2 3 2 1: ' + ping.join(' '));

  // the autosave brings the frames back after a reload
  await pastPageTimers(page, 800);
  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await newPost(page);
  await openDraw(page);
  assert.match(await note(page), /^Restored your last drawing \(saved just now\) — carry on, or “Clear all frames” to start fresh\.$/);
  assert.equal(await label(), 'Frame 1 / 3');
  assert.equal(await page.locator('#figDrawLoop button[data-v="pingpong"]').getAttribute('aria-pressed'), 'true');
  await shot(page, 'draw-1280-frames');

  await page.getByRole('button', { name: '▷ Use flipbook' }).click();
  await page.locator('#figBuild').waitFor();
  await page.locator('#figInsert').click();
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((x) => x.type === 'figure');
  assert.equal(fig.animation, 'motion');
  assert.deepEqual(fig.svg.match(/fb-frame fb-f\d/g), ['fb-frame fb-f0', 'fb-frame fb-f1', 'fb-frame fb-f2']);
  assert.match(fig.svg, /@keyframes flip1 \{/);
  const file = await publish(page, 'Flip post');
  assert.match(file, /fb-frame fb-f2/);
});

test('stencils placed and undone in one step, a drawing saved as a shape and deleted', async (t) => {
  const page = await openEditor(t, env, { width: 390 });
  await openDraw(page);
  assert.equal(await page.locator('#figDrawSaveShape').isDisabled(), true);
  await page.getByRole('button', { name: '⬚ Stencils' }).click();
  const panel = page.locator('#figStencilPanel');
  await panel.locator('.fd-st-cell[data-id="arrow"]').waitFor();
  assert.equal(await panel.locator('.fd-st-hint').textContent(), 'Save a drawing as a shape to reuse it.');
  await panel.locator('.fd-st-cell[data-id="arrow"]').click();
  assert.equal(await note(page), 'Tap on the canvas to place “Arrow”. Tap it again or press Esc to cancel.');
  await page.keyboard.press('Escape');
  assert.equal(await panel.locator('.fd-st-cell[data-id="arrow"]').getAttribute('aria-pressed'), 'false');
  assert.equal(await page.locator('#figLib').getAttribute('aria-hidden'), 'false', 'Esc left place mode, not the sheet');
  await panel.locator('.fd-st-cell[data-id="arrow"]').click();
  await draw(page, [[150, 110]]);
  assert.equal(await note(page), 'Placed “Arrow”. Undo removes it in one step.');
  let rec = await saved(page);
  assert.equal(rec.frames[0].strokes.length, 2);
  const shaft = rec.frames[0].strokes[0].points;
  assert.ok(Math.abs(shaft[1].x - shaft[0].x - 126) < 0.01, 'Medium: 140 px box, a 126 px shaft');
  await page.getByRole('button', { name: '↺ Undo' }).click();
  rec = await saved(page);
  assert.equal(rec, null, 'undone in one step, nothing left to keep');
  await panel.locator('.fd-st-cell[data-id="heart"]').click();
  await draw(page, [[150, 110]]);
  await shot(page, 'draw-390-stencils');
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  await page.getByRole('button', { name: '★ Save as shape' }).click();
  await page.locator('#hdInput').fill('Love <3');
  await page.locator('#hdOk').click();
  await waitToast(page, 'Saved “Love <3” to My shapes');
  const mine = panel.locator('.fd-st-wrap .fd-st-cell');
  await mine.first().waitFor();
  assert.equal(await mine.first().locator('span').last().textContent(), 'Love <3');
  await panel.getByRole('button', { name: 'Delete Love <3' }).click();
  await waitToast(page, 'Shape deleted');
  assert.equal(await mine.count(), 0);
});

test('the Draw step at 390 and 1280 px, light and dark: axe clean', async (t) => {
  for (const [width, dark] of [[390, false], [1280, true]]) {
    const page = await openEditor(t, env, { width, dark });
    await openDraw(page);
    await draw(page, circle(120, 100, 50));
    await page.getByRole('button', { name: '+ Frame' }).click();
    await draw(page, line(30, 30, 200, 150));
    assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);
    await page.locator('#figDrawBox .fd-head').scrollIntoViewIfNeeded();
    await shot(page, 'draw-' + width + (dark ? '-dark' : '-light'));
    await page.locator('#figDrawBox').screenshot({ path: SHOTS + 'draw-' + width + '-box.png' });
  }
});

test('the faults: an autosave of a day ago removed, a recent one kept and dated, “Clear all frames” asks, a bad colour never written, the Library asks before replacing', async (t) => {
  const page = await openEditor(t, env);
  const evil = 'red" onmouseover="alert(1)';
  const stroke = { width: 3, colour: '#818cf8', points: [{ x: 10, y: 10 }, { x: 90, y: 40 }] };
  await page.evaluate(([k, st]) => localStorage.setItem(k, JSON.stringify({ v: 1, at: Date.now() - 25 * 3600 * 1000, frames: [{ strokes: [st] }] })), [KEY, stroke]);
  await openDraw(page);
  assert.equal(await note(page), 'Sketch with your finger, an Apple Pencil or a mouse. Strokes are smoothed when you lift off.');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), KEY), null, 'the stale autosave is removed');
  assert.equal(await page.locator('#figFrameLabel').textContent(), 'Frame 1 / 1');
  await page.keyboard.press('Escape');
  await page.locator('#figLib').waitFor({ state: 'hidden' });

  await page.evaluate(([k, c]) => localStorage.setItem(k, JSON.stringify({
    v: 1, at: Date.now() - 2 * 3600 * 1000, blend: 'dissolve', loop: 'loop',
    frames: [{ strokes: [{ width: 3, colour: c, points: [{ x: 10, y: 10 }, { x: 90, y: 40 }] }], texts: [{ x: 20, y: 60, text: 'Hi', colour: c }] }, { strokes: [{ width: 3, colour: '#818cf8', points: [{ x: 10, y: 10 }, { x: 90, y: 40 }] }] }],
  })), [KEY, evil]);
  await openDraw(page);
  assert.equal(await note(page), 'Restored your last drawing (saved 2 hours ago) — carry on, or “Clear all frames” to start fresh.');
  await page.getByRole('button', { name: 'Use drawing' }).click();
  await page.locator('#figBuild').waitFor();
  await page.locator('#figInsert').click();
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((x) => x.type === 'figure');
  assert.ok(!fig.svg.includes('onmouseover') && !fig.svg.includes('red"'), fig.svg);
  assert.match(fig.svg, /stroke="var\(--ink\)"/);

  // a saved flipbook opened from the Library while a drawing is in progress: asked first
  await pick(page, 'figure');
  await page.locator('#figLib.open #figTileDraw').click();
  await page.getByRole('button', { name: 'Save flipbook' }).click();
  await page.locator('#hdInput').fill('Two frames');
  await page.locator('#hdOk').click();
  assert.equal(await note(page), 'Saved to your Library ✓ — reopen it from Library → Saved.');
  await page.getByRole('button', { name: '+ Frame' }).click();
  await draw(page, line(20, 20, 200, 20));
  await pastPageTimers(page, 800);
  await page.keyboard.press('Escape');
  await page.locator('#figLib').waitFor({ state: 'hidden' });
  await page.locator('#editorBack').click();
  await page.locator('#nav [data-section="media"]').click();
  await page.locator('[data-subv="library"]').click();
  await page.locator('#libTab-saved').click();
  await page.getByRole('button', { name: '✏ Edit in Draw' }).click();
  await page.locator('#hdTitle', { hasText: 'Replace your drawing?' }).waitFor();
  await page.locator('#hdCancel').click();
  await page.locator('#figDrawNote', { hasText: 'Kept your drawing' }).waitFor();
  assert.equal(await page.locator('#figFrameLabel').textContent(), 'Frame 1 / 3');

  // “Clear all frames” asks, and declining keeps every frame
  await page.getByRole('button', { name: 'Clear all frames' }).click();
  await page.locator('#hdTitle', { hasText: 'Clear every frame?' }).waitFor();
  await page.locator('#hdCancel').click();
  assert.equal(await page.locator('#figFrameLabel').textContent(), 'Frame 1 / 3');
  await page.getByRole('button', { name: 'Clear all frames' }).click();
  await page.locator('#hdOk').click();
  assert.equal(await note(page), 'Cleared — fresh page.');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), KEY), null);
  await page.locator('.fd-sw[data-colour="#fb7185"]').click();
  await draw(page, line(20, 20, 200, 20));
  await page.getByRole('button', { name: 'Clear frame', exact: true }).click();
  assert.equal(await note(page), 'Frame cleared — Undo brings it back.');
  await page.getByRole('button', { name: '↺ Undo' }).click();
  const rec = await saved(page);
  assert.equal(rec.frames[0].strokes[0].colour, '#fb7185');
});

test('GIF export decoded independently; the video recorded from the canvas; one export at a time', async (t) => {
  const page = await openEditor(t, env);
  await openDraw(page);
  await setRange(page, 'figDrawWidth', 14);
  await frameOf(page, '#2dd4bf');
  await page.getByRole('button', { name: '+ Frame' }).click();
  await frameOf(page, '#fb7185');
  await page.locator('#figDrawAspect button[data-v="4:5"]').click();

  const gifDownload = page.waitForEvent('download');
  await page.getByRole('button', { name: '⬇ GIF' }).click();
  const gif = await gifDownload;
  assert.equal(gif.suggestedFilename(), 'flipbook.gif');
  const bytes = await readFile(await gif.path());
  const reader = new GifReader(bytes);
  assert.deepEqual([reader.width, reader.height, reader.numFrames(), reader.loopCount()], [720, 900, 2, 0]);
  const colourAt = (i, x, y) => {
    const px = new Uint8Array(720 * 900 * 4);
    reader.decodeAndBlitFrameRGBA(i, px);
    const o = (y * 720 + x) * 4;
    return [px[o], px[o + 1], px[o + 2]];
  };
  assert.equal(reader.frameInfo(0).delay, 17);
  // anti-aliased edges hold more than 256 colours: the palette is quantised, paper #fbfaf6 to 248, 248, 240
  const close = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 8);
  assert.ok(close(colourAt(0, 5, 5), [251, 250, 246]), 'paper: ' + colourAt(0, 5, 5));
  // the left edge of the square (60, 100) in the 4:3 drawing scaled into the padded 720 × 900 frame
  const { sw, sh } = await page.evaluate(() => { const c = document.getElementById('figDrawCanvas'); return { sw: parseFloat(c.style.width), sh: parseFloat(c.style.height) }; });
  const k = Math.min(620 / sw, 800 / sh);
  const cx = Math.round((720 - sw * k) / 2 + 60 * k);
  const cy = Math.round((900 - sh * k) / 2 + 100 * k);
  const [r0, g0] = colourAt(0, cx, cy);
  const [r1, g1] = colourAt(1, cx, cy);
  assert.ok(g0 > 200 && r0 < 150, 'frame 1 teal: ' + colourAt(0, cx, cy));
  assert.ok(r1 > 240 && g1 < 200, 'frame 2 rose: ' + colourAt(1, cx, cy));
  assert.match(await note(page), /^Downloaded flipbook\.gif \(\d+ KB\) — also waiting in the Share tab\.$/);

  // a longer recording: three frames at 2 fps, played twice (3 s)
  await page.getByRole('button', { name: '+ Frame' }).click();
  await frameOf(page, '#f59e0b');
  await setRange(page, 'figDrawFps', 2);
  const videoDownload = page.waitForEvent('download', { timeout: 2 * ACTION_LIMIT_MS });
  await page.getByRole('button', { name: 'Video', exact: true }).click();
  await page.locator('#figDrawNote', { hasText: 'Recording video…' }).waitFor();
  assert.equal(await page.locator('#figDrawGif').isDisabled(), true, 'no second export while recording');
  await page.evaluate(() => { const b = document.getElementById('figDrawGif'); b.disabled = false; b.click(); });
  assert.equal(await note(page), 'An export is already running — wait for it to finish.');
  const video = await Promise.race([videoDownload, page.locator('#figDrawNote', { hasText: 'Export failed' }).waitFor({ timeout: 2 * ACTION_LIMIT_MS }).then(async () => {
    throw new Error(await note(page));
  })]);
  assert.match(video.suggestedFilename(), /^flipbook\.(webm|mp4)$/);
  const vbytes = await readFile(await video.path());
  assert.ok(vbytes.length > 1000);
  const type = video.suggestedFilename().endsWith('.mp4') ? 'video/mp4' : 'video/webm';
  const meta = await page.evaluate(async ([b64, type]) => {
    const blob = await (await fetch('data:' + type + ';base64,' + b64)).blob();
    const v = document.createElement('video');
    v.muted = true;
    v.src = URL.createObjectURL(blob);
    await new Promise((r, j) => { v.onloadeddata = r; v.onerror = () => j(new Error('cannot decode')); });
    return { w: v.videoWidth, h: v.videoHeight };
  }, [vbytes.toString('base64'), type]);
  assert.deepEqual(meta, { w: 1080, h: 1350 });
  assert.equal(await page.evaluate(() => window._shareAsset?.name), video.suggestedFilename());
});

test('the Library\'s flipbook maker: the sheet on its own, saved to the Library and reopened in Draw', async (t) => {
  const page = await openEditor(t, env, { width: 390 });
  await page.locator('#editorBack').click();
  await page.locator('#nav [data-section="media"]').click();
  await page.locator('[data-subv="library"]').click();
  await page.locator('#libTab-make').click();
  await page.locator('#libMakeFlipbook').click();
  await page.locator('#figLib.open.maker-standalone #figDrawCanvas').waitFor();
  await page.waitForFunction(() => document.getElementById('figDrawCanvas').width > 0);
  assert.equal(await page.locator('#figLibTitle').textContent(), 'Make a flipbook');
  assert.equal(await page.locator('#figDrawBack').textContent(), '‹ Done');
  assert.equal(await note(page), 'Draw a frame, tap “+ Frame” for the next, then use onion-skin and ▶ Play. With 2+ frames you can save it to the Library or export a GIF / video.');
  for (const name of ['Use drawing', '✦ Clean up with AI']) assert.equal(await page.getByRole('button', { name }).isVisible(), false, name);
  await draw(page, circle(100, 100, 40));
  await page.getByRole('button', { name: '+ Frame' }).click();
  await draw(page, circle(140, 100, 40));
  assert.equal(await page.getByRole('button', { name: '▷ Use flipbook' }).isVisible(), false);
  await shot(page, 'draw-390-maker');
  await page.getByRole('button', { name: 'Save flipbook' }).click();
  await page.locator('#hdOk').click();
  assert.equal(await note(page), 'Saved to your Library ✓ — reopen it from Library → Saved.');
  await page.locator('#figDrawBack').click();
  await page.locator('#figLib').waitFor({ state: 'hidden' });
  await page.locator('#libTab-saved').click();
  await page.locator('#libSavedList', { hasText: 'Flipbook' }).waitFor();
  await page.getByRole('button', { name: '✏ Edit in Draw' }).click();
  await page.locator('#figDrawNote', { hasText: 'Flipbook “Flipbook” loaded — keep drawing.' }).waitFor();
  assert.equal(await page.locator('#figFrameLabel').textContent(), 'Frame 1 / 2');
  assert.equal(await page.locator('#figDrawBack').textContent(), '‹ Figures');
});

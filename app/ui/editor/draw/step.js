// The Draw step inside the figure panel's sheet: the canvas on its dot-grid paper, the tools, the
// frames and playback, the autosave, and the drawing's outputs. The state and its rules live in
// src/lib/draw; this module keeps the page in step with them.
import { makeFigDraw, figCanvasSize, figFps, figIncludedIndices, figPingActive, figFlipbookModel, makeFigFrame, figPushLog } from '../../../../src/lib/draw/model.js';
import { paintFigCanvas, sizeFigCanvas, FIG_LABEL_FONT } from '../../../../src/lib/draw/paint.js';
import { figUseDrawing, figUseFlipbook, buildFlipbookSvg } from '../../../../src/lib/draw/svgOut.js';
import * as T from '../../../../src/lib/draw/tools.js';
import * as F from '../../../../src/lib/draw/frames.js';
import { saveToLibrary } from '../../lib/savedLibrary.js';
import { injectStyle } from '../../lib/draw.js';
import { drawMarkup, FIG_DRAW_CSS, FIG_DRAW_STYLE_ID, NOTES } from './view.js';
import { makeStencils } from './stencils.js';
import { makeExport } from './export.js';

const QUOTA_NOTE = 'Browser storage is full — free some space; your drawing wasn’t saved.';
const messageOf = (err) => String(err?.message || err || 'Something went wrong');

export function makeDrawStep(ed) {
  const { doc, win, relTime } = ed;
  const S = makeFigDraw();
  const $ = (id) => doc.getElementById(id);
  let wired = false;
  let autosaveTimer = null;
  let quotaWarned = false;
  let standalone = false;
  let sizeFrame = 0;
  let labelField = null;
  const fig = () => ed.fig || {};

  const note = (text) => { const n = $('figDrawNote'); if (n) n.textContent = text; };
  const fps = () => figFps($('figDrawFps')?.value);
  const frame = () => S.frames[S.frame];
  const measure = (text, size) => {
    const ctx = S.ctx;
    if (!ctx) return text.length * size * 0.55;
    ctx.save();
    ctx.font = FIG_LABEL_FONT(size);
    const w = ctx.measureText(text).width;
    ctx.restore();
    return w;
  };

  // ---- storage (every access guarded) ----
  const local = () => { try { return win.localStorage; } catch { return null; } };
  function readAutosave() { try { return local()?.getItem(F.FIG_AUTOSAVE_KEY) ?? null; } catch { return null; } }
  function removeAutosave() { try { local()?.removeItem(F.FIG_AUTOSAVE_KEY); } catch {} }
  function writeAutosave() {
    autosaveTimer = null;
    const rec = F.autosaveRecord(S);
    if (!rec) { removeAutosave(); return; }
    try {
      local()?.setItem(F.FIG_AUTOSAVE_KEY, JSON.stringify(rec));
      quotaWarned = false;
    } catch (err) {
      const quota = err?.name === 'QuotaExceededError' || err?.code === 22 || err?.code === 1014;
      if (quota && !quotaWarned) { quotaWarned = true; ed.toast?.(QUOTA_NOTE); }
    }
  }
  function flushAutosave() {
    if (autosaveTimer) { win.clearTimeout(autosaveTimer); writeAutosave(); }
  }
  function figAutosave() {
    if (autosaveTimer) win.clearTimeout(autosaveTimer);
    autosaveTimer = win.setTimeout(writeAutosave, 700);
  }

  // ---- painting ----
  function redrawFigCanvas() {
    if (!S.ctx) return;
    paintFigCanvas(S.ctx, S);
    stencils.syncSaveShapeBtn();
  }
  // The sheet closed around the step (its ✕, the scrim, Escape): the step closes with it.
  const sheetGone = () => !$('figDrawBox') || !!$('figDrawBox').closest('[inert],[hidden]');
  function sizeCanvas() {
    const canvas = $('figDrawCanvas');
    const surface = $('figDrawSurface');
    if (!canvas || !surface) return;
    S.ctx = S.ctx || canvas.getContext('2d');
    const size = figCanvasSize(surface.clientWidth, win.devicePixelRatio || 1);
    S.size = { w: size.w, h: size.h };
    S.dpr = size.dpr;
    sizeFigCanvas(canvas, S.ctx, size);
    redrawFigCanvas();
  }
  const onResize = () => {
    if (!S.open || sheetGone()) return;
    win.cancelAnimationFrame(sizeFrame);
    sizeFrame = win.requestAnimationFrame(sizeCanvas);
  };

  // ---- controls in step with the state ----
  const press = (el, on) => el?.setAttribute('aria-pressed', String(!!on));
  function syncSeg(id, value) {
    for (const b of $(id)?.querySelectorAll('button[data-v]') || []) press(b, b.dataset.v === value);
  }
  function syncPen() {
    press($('figDrawFill'), S.fillMode);
    press($('figDrawText'), S.tool === 'text');
    press($('figDrawErase'), S.tool === 'erase');
    for (const sw of $('figDrawBox')?.querySelectorAll('.fd-sw') || []) press(sw, sw.dataset.colour.toLowerCase() === S.colour.toLowerCase());
    const surface = $('figDrawSurface');
    surface?.classList.toggle('erasing', S.tool === 'erase');
    surface?.classList.toggle('texting', S.tool === 'text');
  }
  function syncFigAidsUi(restoreNote = true) {
    if ($('figDrawSnap')) $('figDrawSnap').checked = S.snap;
    if ($('figDrawMirror')) $('figDrawMirror').checked = S.mirror;
    if (!restoreNote) return;
    const parts = [S.snap && NOTES.snap, S.mirror && NOTES.mirror].filter(Boolean);
    note(parts.length ? parts.join(' ') : NOTES.idle);
  }
  function syncFigImgUi() {
    const has = !!S.bg;
    $('figDrawImg').textContent = has ? '⊕ Replace image' : '⊕ Add image';
    $('figDrawImgRow').hidden = !has;
    syncSeg('figDrawImgMode', S.bgMode);
  }
  function syncFigFrameUi() {
    const u = F.frameUi(S);
    $('figFrameLabel').textContent = u.label;
    $('figFramePrev').disabled = u.prevDisabled;
    $('figFrameNext').disabled = u.nextDisabled;
    $('figFrameDel').disabled = u.delDisabled;
    $('figFrameEarlier').disabled = u.earlierDisabled;
    $('figFrameLater').disabled = u.laterDisabled;
    const inc = $('figFrameInc');
    inc.textContent = u.excluded ? '✕ Excluded' : '✓ In animation';
    inc.title = u.excluded ? 'This frame is excluded from the animation — tap to include it' : 'This frame is in the animation — tap to exclude it';
    press(inc, !u.excluded);
    inc.disabled = u.includeDisabled;
    $('figDrawBadge').hidden = !u.badge;
    $('figDrawSurface').classList.toggle('dim', u.badge);
    for (const el of $('figDrawBox').querySelectorAll('.fd-flip')) el.hidden = !u.flipbook;
    $('figDrawOpts').hidden = !u.flipbook;
    const hold = $('figDrawDur').querySelector('.fd-hold');
    if (hold) hold.textContent = u.hold;
    $('figDrawDur').disabled = u.holdDisabled;
    syncPen();
    $('figDrawOnion').checked = S.onion;
    syncSeg('figDrawBlend', S.blend);
    syncSeg('figDrawLoop', S.loop);
    syncSeg('figDrawAspect', S.exportAspect);
    $('figDrawPlay').textContent = playing() ? '❚❚ Pause' : '▶ Play';
    $('figDrawUndo').disabled = !(frame()?.pushLog?.length || frame()?.strokes?.length);
    exporter.syncButtons();
    if (S.open) figAutosave();
  }
  const changed = () => { figAutosave(); redrawFigCanvas(); };

  // ---- playback ----
  const playing = () => S.playTimer !== null;
  let slotStart = 0;
  function tick(now) {
    if (sheetGone()) { close(); return; }
    const inc = figIncludedIndices(S);
    if (inc.length < 2) { stopFigPlay(); return; }
    const slot = F.slotMs(fps(), S.frames[S.playFrame]?.dur);
    if (now - slotStart >= slot) {
      ({ pos: S.playPos, dir: S.playDir } = F.figStepFrame(Math.min(S.playPos, inc.length - 1), S.playDir, inc.length, figPingActive(S.loop, inc.length)));
      S.playFrame = inc[S.playPos];
      slotStart = now;
    }
    const next = F.figStepFrame(S.playPos, S.playDir, inc.length, figPingActive(S.loop, inc.length));
    S.playNext = inc[next.pos];
    S.playMix = F.playMix(S.blend, (now - slotStart) / F.slotMs(fps(), S.frames[S.playFrame]?.dur));
    redrawFigCanvas();
    S.playTimer = win.requestAnimationFrame(tick);
  }
  function startFigPlay() {
    if (playing()) return;
    const inc = figIncludedIndices(S);
    if (inc.length < 2) { syncFigFrameUi(); return; }
    S.cur = null;
    S.playPos = 0;
    S.playDir = 1;
    S.playFrame = inc[0];
    slotStart = win.performance.now();
    S.playTimer = win.requestAnimationFrame(tick);
    syncFigFrameUi();
  }
  function stopFigPlay() {
    if (!playing()) return;
    win.cancelAnimationFrame(S.playTimer);
    S.playTimer = null;
    S.playMix = 0;
    S.playNext = null;
    syncFigFrameUi();
    if (S.open) redrawFigCanvas();
  }
  const restartIfPlaying = () => { if (playing()) { stopFigPlay(); startFigPlay(); } };

  // ---- labels ----
  function closeLabelField() {
    if (!labelField) return;
    const field = labelField;
    labelField = null;
    ed.layers?.remove(field);
    field.remove();
  }
  function figTextEditor(index, x, y) {
    closeLabelField();
    const t = index >= 0 ? frame().texts[index] : null;
    const input = doc.createElement('input');
    input.type = 'text';
    input.className = 'fd-label';
    input.placeholder = 'Label…';
    input.setAttribute('aria-label', 'Label text');
    input.value = t ? t.text : '';
    const canvas = $('figDrawCanvas');
    const k = canvas.getBoundingClientRect().width / (S.size.w || 1) || 1;
    const ax = t ? t.x : x;
    const ay = t ? t.y : y;
    input.style.left = Math.max(0, ax * k) + 'px';
    input.style.top = Math.max(0, ay * k - 16) + 'px';
    let done = false;
    const finish = (commit) => {
      if (done) return;
      done = true;
      const value = input.value;
      closeLabelField();
      if (commit && T.figCommitLabel(S, index, ax, ay, value)) { changed(); syncFigFrameUi(); }
    };
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') { e.preventDefault(); finish(true); }
      else if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); finish(false); }
    });
    input.addEventListener('blur', () => finish(true));
    $('figDrawSurface').append(input);
    labelField = input;
    // Escape discards the label, not the sheet
    ed.layers?.open(input, () => finish(false));
    win.setTimeout(() => input.focus(), 0);
  }

  // ---- pointer ----
  function point(e) {
    return T.figCanvasPoint(e, $('figDrawCanvas').getBoundingClientRect(), S.size, S.width);
  }
  function figPointerDown(e) {
    if (!S.open || e.button !== 0) return;
    stopFigPlay();
    const p = point(e);
    const canvas = $('figDrawCanvas');
    if (stencils.placing()) { stencils.placeAt(p.x, p.y); return; }
    if (S.tool === 'erase') {
      canvas.setPointerCapture?.(e.pointerId);
      S.eraseAction = { kind: 'erase', strokes: [], texts: [] };
      if (T.figEraseAt(frame(), p.x, p.y, S.eraseAction, measure)) redrawFigCanvas();
      return;
    }
    if (S.tool === 'text') {
      e.preventDefault();
      const hit = T.figTextHit(frame(), p.x, p.y, measure);
      if (hit >= 0) {
        canvas.setPointerCapture?.(e.pointerId);
        const t = frame().texts[hit];
        S.textDrag = { index: hit, sx: p.x, sy: p.y, ox: t.x, oy: t.y, moved: false };
      } else {
        figTextEditor(-1, p.x, p.y);
      }
      return;
    }
    canvas.setPointerCapture?.(e.pointerId);
    S.cur = { width: p.width, colour: S.colour, fill: S.fillMode, points: [{ x: p.x, y: p.y, pressure: p.pressure }] };
    redrawFigCanvas();
  }
  function figPointerMove(e) {
    if (!S.open) return;
    if (S.eraseAction) {
      const p = point(e);
      if (T.figEraseAt(frame(), p.x, p.y, S.eraseAction, measure)) redrawFigCanvas();
      return;
    }
    if (S.textDrag) {
      const p = point(e);
      const d = S.textDrag;
      if (!d.moved && Math.hypot(p.x - d.sx, p.y - d.sy) <= 4) return;
      d.moved = true;
      const t = frame().texts[d.index];
      if (t) { t.x = d.ox + (p.x - d.sx); t.y = d.oy + (p.y - d.sy); redrawFigCanvas(); }
      return;
    }
    if (!S.cur) return;
    const events = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : [];
    for (const ev of events.length ? events : [e]) {
      const p = point(ev);
      const last = S.cur.points[S.cur.points.length - 1];
      if (Math.hypot(p.x - last.x, p.y - last.y) < 0.5) continue;
      S.cur.points.push({ x: p.x, y: p.y, pressure: p.pressure });
    }
    redrawFigCanvas();
  }
  function figPointerUp() {
    if (S.eraseAction) {
      const a = S.eraseAction;
      S.eraseAction = null;
      if (a.strokes.length || a.texts.length) { figPushLog(S).push(a); figAutosave(); syncFigFrameUi(); }
      return;
    }
    if (S.textDrag) {
      const d = S.textDrag;
      S.textDrag = null;
      if (d.moved) figAutosave();
      else figTextEditor(d.index, 0, 0);
      return;
    }
    if (!S.cur) return;
    const stroke = S.cur;
    S.cur = null;
    if (stroke.points.length) T.figCommitStroke(S, stroke);
    changed();
    syncFigFrameUi();
  }
  function figPointerCancel() {
    S.cur = null;
    if (S.eraseAction) figPointerUp();
    S.textDrag = null;
    redrawFigCanvas();
  }

  // ---- tools ----
  function figDrawUndo() {
    stopFigPlay();
    if (T.figDrawUndo(S)) { changed(); syncFigFrameUi(); }
  }
  function figDrawClear() {
    stopFigPlay();
    const had = T.figDrawClear(S);
    changed();
    syncFigFrameUi();
    if (had) note('Frame cleared — Undo brings it back.');
  }
  async function figClearAll() {
    stopFigPlay();
    if (F.figHasContent(S)) {
      const ok = await ed.zundConfirm?.({
        title: 'Clear every frame?',
        text: 'All frames of this drawing and its autosave are removed. This cannot be undone.',
        okText: 'Clear all', danger: true,
      });
      if (!ok) return;
    }
    S.frames = [makeFigFrame()];
    S.frame = 0;
    S.cur = null;
    if (autosaveTimer) { win.clearTimeout(autosaveTimer); autosaveTimer = null; }
    removeAutosave();
    syncFigFrameUi();
    redrawFigCanvas();
    note('Cleared — fresh page.');
  }
  function setTool(tool) {
    closeLabelField();
    S.tool = S.tool === tool ? 'pen' : tool;
    syncPen();
  }

  // ---- reference image ----
  function setFigBg(dataUrl, mimeType) {
    S.bg = { dataUrl, mimeType: mimeType || 'image/png', alt: '' };
    S.bgImg = null;
    const img = new win.Image();
    img.onload = () => { if (S.bg?.dataUrl === dataUrl) { S.bgImg = img; redrawFigCanvas(); } };
    img.onerror = () => { if (S.bg?.dataUrl === dataUrl) note('Could not load that image.'); };
    img.src = dataUrl;
    syncFigImgUi();
    note(S.bgMode === 'keep' ? 'Backdrop added — your drawing will animate over this still image.'
      : 'Tracing image added — it stays faint and is NOT saved with the figure.');
  }
  function figImgPick(file) {
    if (!file) return;
    const reader = new win.FileReader();
    reader.onload = () => setFigBg(String(reader.result), file.type);
    reader.onerror = () => note('Could not read that image: ' + messageOf(reader.error));
    reader.readAsDataURL(file);
  }
  function figImgRemove() { S.bg = null; S.bgImg = null; syncFigImgUi(); redrawFigCanvas(); }
  function figImgSetMode(mode) { S.bgMode = mode === 'keep' ? 'keep' : 'trace'; syncFigImgUi(); redrawFigCanvas(); }

  // ---- frames ----
  function frameOp(fn, { save = false } = {}) {
    return () => {
      stopFigPlay();
      closeLabelField();
      fn(S);
      if (save) figAutosave();
      syncFigFrameUi();
      redrawFigCanvas();
    };
  }

  // ---- outputs ----
  // A drawing lands with fresh caption and alt (the panel's fields) and no AI call to repeat.
  function clearCaption() {
    for (const id of ['figCaption', 'figAlt']) if ($(id)) $(id).value = '';
  }
  function land(result) {
    clearCaption();
    fig().setLastGen?.(null);
    fig().land?.(result.block, result.note, { regen: false });
  }
  function figUseDrawingOut() {
    stopFigPlay();
    const r = figUseDrawing(S);
    if (!r.block) { note(r.note); return; }
    land(r);
  }
  function figUseFlipbookOut() {
    stopFigPlay();
    const r = figUseFlipbook(S, fps());
    if (!r.block) { note(r.note); return; }
    land(r);
  }
  // The current frame's ink alone, at the canvas's full backing resolution.
  function inkPng() {
    const canvas = $('figDrawCanvas');
    const plain = { ...S, bgImg: null, mirror: false, onion: false, cur: null, playTimer: null };
    paintFigCanvas(S.ctx, plain);
    const png = canvas.toDataURL('image/png');
    redrawFigCanvas();
    return png;
  }
  async function figDrawCleanUp() {
    stopFigPlay();
    if (!frame()?.strokes?.length) { note('Draw something first.'); return; }
    const btn = $('figDrawClean');
    const busy = (on, label) => (fig().btnBusy ? fig().btnBusy(btn, on, label) : Object.assign(btn, { disabled: on, textContent: label }));
    busy(true, 'Tracing…');
    note('Cleaning up your sketch…');
    try {
      const image = inkPng();
      const res = await ed.api('/figures/vectorise', { method: 'POST', body: { image, mimeType: 'image/png', animate: 'draw' } });
      if (!res?.block?.svg) throw new Error('No figure returned');
      clearCaption();
      fig().setLastGen?.({ mode: 'vectorise', image, mimeType: 'image/png' });
      fig().land?.(res.block, res.notes, { regen: true });
    } catch (err) {
      note('');
      fig().showErr?.('Could not clean that up: ' + messageOf(err));
      ed.toast?.('Clean-up failed');
    } finally {
      busy(false, '✦ Clean up with AI');
    }
  }
  async function figSaveFlipbook() {
    stopFigPlay();
    if (figIncludedIndices(S).length < 2) { note('Include at least two frames first.'); return; }
    const model = figFlipbookModel(S, fps());
    const svg = buildFlipbookSvg({ ...model, width: S.width });
    const name = await ed.zundPrompt?.({ title: 'Name this flipbook', value: 'Flipbook', okText: 'Save to Library' });
    if (name === null || name === undefined) return;
    try {
      saveToLibrary(ed.store, { kind: 'flipbook', name: String(name).trim() || 'Flipbook', data: { svg, model, animation: 'motion' }, preview: svg });
      note('Saved to your Library ✓ — reopen it from Library → Saved.');
    } catch (err) {
      note('Could not save: ' + messageOf(err));
    }
  }
  function figLoadFlipbookModel(model) {
    stopFigPlay();
    const r = F.loadFlipbookModel(S, model);
    if (!r) return false;
    if (r.fps !== null) { $('figDrawFps').value = String(r.fps); $('figDrawFpsOut').textContent = String(r.fps); }
    figAutosave();
    syncFigFrameUi();
    redrawFigCanvas();
    return true;
  }

  const stencils = makeStencils(ed, { S, $, note, redraw: redrawFigCanvas, autosave: figAutosave, syncAids: () => syncFigAidsUi(), sync: () => syncFigFrameUi() });
  const exporter = makeExport(ed, { S, $, note, fps, stopPlay: stopFigPlay, redraw: redrawFigCanvas });

  // ---- wiring ----
  function wire() {
    const box = $('figDrawBox');
    const on = (id, ev, fn) => $(id)?.addEventListener(ev, fn);
    const click = (id, fn) => on(id, 'click', fn);
    const canvas = $('figDrawCanvas');
    canvas.addEventListener('pointerdown', figPointerDown);
    canvas.addEventListener('pointermove', figPointerMove);
    canvas.addEventListener('pointerup', figPointerUp);
    canvas.addEventListener('pointerleave', (e) => { if (!canvas.hasPointerCapture?.(e.pointerId)) figPointerUp(); });
    canvas.addEventListener('pointercancel', figPointerCancel);
    canvas.addEventListener('lostpointercapture', () => { if (S.cur || S.eraseAction || S.textDrag) figPointerUp(); });
    for (const ev of ['touchstart', 'touchmove']) canvas.addEventListener(ev, (e) => { if (S.open) e.preventDefault(); }, { passive: false });
    canvas.addEventListener('click', (e) => e.stopPropagation());
    click('figDrawBack', () => (standalone ? fig().close?.() : close()));
    click('figDrawUndo', figDrawUndo);
    click('figDrawClear', figDrawClear);
    click('figDrawAll', figClearAll);
    on('figDrawWidth', 'input', (e) => { S.width = Number(e.target.value) || 3; });
    box.querySelector('.fd-swatches').addEventListener('click', (e) => {
      const sw = e.target.closest('.fd-sw');
      if (sw) { S.colour = sw.dataset.colour || '#1b2433'; syncPen(); }
    });
    click('figDrawFill', () => { S.fillMode = !S.fillMode; syncPen(); });
    click('figDrawText', () => setTool('text'));
    click('figDrawErase', () => setTool('erase'));
    on('figDrawSnap', 'change', (e) => { S.snap = e.target.checked; syncFigAidsUi(); });
    on('figDrawMirror', 'change', (e) => { S.mirror = e.target.checked; syncFigAidsUi(); redrawFigCanvas(); });
    click('figDrawStencils', () => stencils.toggle());
    click('figDrawSaveShape', () => stencils.saveCurrent());
    click('figDrawImg', () => $('figDrawImgFile').click());
    on('figDrawImgFile', 'change', (e) => { figImgPick(e.target.files?.[0]); e.target.value = ''; });
    on('figDrawImgMode', 'click', (e) => { const b = e.target.closest('button[data-v]'); if (b) figImgSetMode(b.dataset.v); });
    click('figDrawImgRemove', figImgRemove);
    click('figFramePrev', frameOp((s) => F.figGoToFrame(s, s.frame - 1)));
    click('figFrameNext', frameOp((s) => F.figGoToFrame(s, s.frame + 1)));
    click('figFrameEarlier', frameOp((s) => F.figFrameMove(s, -1), { save: true }));
    click('figFrameLater', frameOp((s) => F.figFrameMove(s, 1), { save: true }));
    click('figFrameAdd', frameOp(F.figFrameAdd));
    click('figFrameDup', frameOp(F.figFrameDup));
    click('figFrameDel', frameOp(F.figFrameDel));
    click('figFrameInc', frameOp(F.figFrameToggleInclude));
    click('figDrawDur', () => { F.figFrameCycleDur(S); figAutosave(); syncFigFrameUi(); });
    on('figDrawOnion', 'change', (e) => { S.onion = e.target.checked; redrawFigCanvas(); });
    click('figDrawPlay', () => (playing() ? stopFigPlay() : startFigPlay()));
    on('figDrawFps', 'input', (e) => { $('figDrawFpsOut').textContent = String(figFps(e.target.value)); restartIfPlaying(); });
    const segOn = (id, fn) => on(id, 'click', (e) => { const b = e.target.closest('button[data-v]'); if (b) { fn(b.dataset.v); syncFigFrameUi(); } });
    segOn('figDrawBlend', (v) => { S.blend = v === 'cut' ? 'cut' : 'dissolve'; restartIfPlaying(); });
    segOn('figDrawLoop', (v) => { S.loop = v === 'pingpong' ? 'pingpong' : 'loop'; restartIfPlaying(); });
    segOn('figDrawAspect', (v) => { S.exportAspect = ['1:1', '4:5', '9:16'].includes(v) ? v : '1:1'; });
    click('figDrawUse', figUseDrawingOut);
    click('figDrawClean', figDrawCleanUp);
    click('figDrawUseFlip', figUseFlipbookOut);
    click('figDrawSaveFlip', figSaveFlipbook);
    click('figDrawGif', () => exporter.run('gif'));
    click('figDrawVideo', () => exporter.run('video'));
  }

  // Fills the sheet's empty host once; false while the sheet is not in the page.
  function ensureDrawn() {
    const box = $('figDrawBox');
    if (!box) return false;
    injectStyle(doc, FIG_DRAW_STYLE_ID, FIG_DRAW_CSS);
    if (!box.querySelector('#figDrawCanvas')) { box.innerHTML = drawMarkup(ed.tico); wired = false; S.ctx = null; }
    if (!wired) { wire(); wired = true; }
    return true;
  }

  function openFigDraw(opts = {}) {
    if (!ensureDrawn()) return false;
    standalone = !!(opts.standalone ?? fig().isStandalone?.());
    fig().collapseEntry?.();
    fig().hideBrowse?.();
    $('figDrawBox').hidden = false;
    stopFigPlay();
    closeLabelField();
    flushAutosave();
    Object.assign(S, {
      open: true, frames: [makeFigFrame()], frame: 0, cur: null, blend: 'dissolve', loop: 'loop', bg: null, bgImg: null,
      bgMode: 'trace', snap: false, mirror: false, tool: 'pen', fillMode: false, textDrag: null, eraseAction: null,
    });
    stencils.close();
    S.width = Number($('figDrawWidth').value) || 3;
    $('figDrawBack').textContent = standalone ? '‹ Done' : '‹ Figures';
    for (const el of $('figDrawBox').querySelectorAll('.fd-post-only')) el.hidden = standalone;
    const rec = F.parseAutosave(readAutosave());
    if (rec === 'stale') removeAutosave();
    if (rec && rec !== 'stale' && F.restoreAutosave(S, rec)) {
      note('Restored your last drawing (saved ' + relTime(rec.at) + ') — carry on, or “Clear all frames” to start fresh.');
    } else {
      note(standalone ? NOTES.maker : NOTES.idle);
    }
    syncFigFrameUi();
    syncFigImgUi();
    syncFigAidsUi(false);
    win.addEventListener('resize', onResize);
    win.cancelAnimationFrame(sizeFrame);
    sizeFrame = win.requestAnimationFrame(sizeCanvas);
    return true;
  }

  function close() {
    const box = $('figDrawBox');
    if (box) box.hidden = true;
    if (!S.open) return;
    S.open = false;
    S.cur = null;
    closeLabelField();
    stencils.close();
    stopFigPlay();
    win.removeEventListener('resize', onResize);
    flushAutosave();
    fig().showBrowse?.();
  }

  return {
    state: S, open: openFigDraw, close, figLoadFlipbookModel, note, hasContent: () => F.figHasContent(S),
    sameFrames: (model) => F.sameFrames(S, model), renderNow: sizeCanvas,
  };
}

// The figure sheet "Insert figure": the entry tiles and the catalogue, the build step with presets,
// form and a sandboxed live preview, the AI paths (describe, trace, tweak, labels, regenerate),
// tap-to-label over the frame, the backdrop image, and Insert / Update / Save to Library.
import { SCHEMA_FORM_CSS, coerceParams, renderSchemaForm } from '../../lib/schemaForm.js';
import { figureData, saveToLibrary } from '../../lib/savedLibrary.js';
import { makeFigureDictation } from '../../lib/voice/fieldDictation.js';
import { injectStyle } from '../../lib/draw.js';
import * as M from './model.js';
import { FIG_CSS, FIG_SHEET_ID, FIG_STYLE_ID, figMarkup } from './view.js';
import { buildPlacementGrid } from '../../lib/placementGrid.js';
import { readBaseImage, readFileAsDataURL } from './backdrop.js';
import { loadResize } from '../blocks/cropEditor.js';

// Sheets of the editor and other screens that give way when this one opens.
const OTHER_SHEETS = ['closePicker', 'closeAiDraft', 'closeStructureNotes', 'closePreviewSheet', 'closeInteractiveLibrary', 'closeTplLib',
  'closeGlyphPicker', 'closeQuoteLibrary', 'closeTemplatePicker'];

const T = {
  loading: 'Loading figures…',
  empty: 'No figure families available.',
  buildFirst: 'Build a figure first.',
  noFigure: 'No figure returned',
};

const messageOf = (err, fallback = 'Something went wrong') => String(err?.message || err || fallback);

export function makePanel(ed) {
  const { doc, win, api, toast, h } = ed;
  injectStyle(doc, 'schemaFormStyle', SCHEMA_FORM_CSS);
  injectStyle(doc, FIG_STYLE_ID, FIG_CSS);
  const sheet = ed.surfaces.sheet({ id: FIG_SHEET_ID, title: 'Insert figure', onClose: closed });
  sheet.body.innerHTML = figMarkup(ed.tico);
  const $ = (id) => doc.getElementById(id);

  const S = {};
  function resetState(mode) {
    win.clearTimeout(S.debounce);
    Object.assign(S, {
      family: null, params: {}, preset: null, built: null, animate: 'draw', rawAnimate: 'draw', raw: false, handEdited: false,
      base: null, baseAspect: 0, mode, editId: null, insertAt: null, placement: { placement: 'standard' }, standalone: false,
      lastGen: null, regen: true, debounce: null, seq: (S.seq || 0) + 1, labelMode: false, chipText: '', labelN: 0, notes: '', busy: false,
    });
  }
  resetState('insert');

  // ---- dictation on the describe and tweak fields ----
  const dictation = ed.stt ? makeFigureDictation({ doc, win, stt: ed.stt, toast }) : null;
  dictation?.attach();
  const stopDictation = () => { try { dictation?.stopFigDictation(); dictation?.stopFigTweakDictation(); } catch {} };
  $('figMicBtn').addEventListener('click', () => dictation?.startFigDictation());
  $('figTweakMic').addEventListener('click', () => dictation?.startFigTweakDictation());

  // ---- busy buttons and the error line ----
  function figBtnBusy(button, busy, label) {
    if (!button) return;
    button.disabled = !!busy;
    if (busy) button.setAttribute('aria-busy', 'true');
    else button.removeAttribute('aria-busy');
    if (label !== undefined) button.textContent = label;
  }
  function figShowErr(message) {
    const el = $('figErr');
    el.textContent = message || 'Something went wrong';
    el.hidden = false;
  }
  const clearErr = () => { $('figErr').hidden = true; $('figErr').textContent = ''; };
  const setInsert = (on) => { $('figInsert').disabled = !on; };

  // ---- opening and closing ----
  function closeOthers() {
    for (const fn of OTHER_SHEETS) { try { win[fn]?.(); } catch {} }
  }

  function closed() {
    win.clearTimeout(S.debounce);
    S.debounce = null;
    S.seq += 1;
    // the Draw step closes with the sheet, its autosave written now rather than after the sheet is gone
    ed.figDraw?.close?.();
    stopDictation();
    setLabelMode(false);
  }

  function prepare(mode) {
    closeOthers();
    resetState(mode);
    sheet.el.classList.remove('maker-standalone');
    sheet.setTitle('Insert figure');
    $('figInsert').textContent = mode === 'update' ? 'Update' : 'Insert';
    setInsert(false);
    clearErr();
    $('figCaption').value = '';
    $('figAlt').value = '';
    $('figTweakText').value = '';
    $('figDescribeText').value = '';
    resetRefine();
    resetFigEntry();
    drawPlacement();
    $('figPreview').replaceChildren();
    showBrowse();
  }

  function openSheet({ standalone = false } = {}) {
    prepare('insert');
    if (standalone) {
      S.standalone = true;
      S.animate = 'motion';
      sheet.el.classList.add('maker-standalone');
      sheet.setTitle('Make a flipbook');
    }
    showBrowse();
    sheet.open();
  }

  async function openFigLib(atIndex) {
    prepare('insert');
    S.insertAt = Number.isInteger(atIndex) ? atIndex : null;
    showBrowse();
    sheet.open();
    await loadCatalogue();
  }

  // An answer for an earlier opening is dropped.
  let loads = 0;
  async function loadCatalogue() {
    const host = $('figCatalogue');
    const mine = ++loads;
    host.replaceChildren(h('p', { class: 'sub', role: 'status', text: T.loading }));
    try {
      const res = await api('/figures');
      if (mine !== loads) return !!S.families;
      S.families = Array.isArray(res) ? res : Array.isArray(res?.families) ? res.families : [];
      renderCatalogue();
    } catch (err) {
      if (mine !== loads) return !!S.families;
      host.replaceChildren(h('p', { class: 'sub', role: 'alert', text: 'Could not load figures: ' + messageOf(err) }));
      return false;
    }
    return true;
  }

  async function openFigLibForEdit(block) {
    if (!block?.figure?.familyId) return;
    prepare('update');
    S.editId = block.id;
    S.placement.placement = M.gridPlacement(block.placement);
    drawPlacement();
    $('figCaption').value = String(block.caption ?? '');
    $('figAlt').value = String(block.alt ?? '');
    sheet.open();
    if (!S.families && !(await loadCatalogue())) { showBrowse(); return; }
    renderCatalogue();
    const family = S.families.find((f) => f.id === block.figure.familyId);
    if (!family) {
      showBrowse();
      figShowErr('Figure "' + block.figure.familyId + '" is no longer available');
      return;
    }
    startFamily(family, M.editParams(family, block.figure.params), M.offeredAnimation(family, block.animation), null);
  }

  const close = () => sheet.close();

  // ---- browse step ----
  function showBrowse() {
    $('figBrowse').hidden = false;
    $('figBuild').hidden = true;
    $('figTiles').hidden = false;
    $('figCatalogue').hidden = false;
  }
  const hideBrowse = () => { $('figTiles').hidden = true; $('figCatalogue').hidden = true; };

  function renderCatalogue() {
    const host = $('figCatalogue');
    const groups = M.groupCatalogue(S.families);
    if (!groups.length) { host.replaceChildren(h('p', { class: 'sub', text: T.empty })); return; }
    host.replaceChildren(...groups.map(({ category, families }) => h('section', { class: 'fig-group', 'aria-label': category },
      h('h3', { text: category }),
      h('div', { class: 'fig-cards' }, families.map((f) => h('div', { class: 'fig-card', 'data-family': f.id },
        h('button', { type: 'button', class: 'fig-card-main', onclick: () => chooseFigFamily(f.id) },
          h('b', { text: f.name || f.id }), f.description ? h('span', { text: f.description }) : null),
        M.presetsOf(f).length ? h('div', { class: 'fig-chips' }, M.presetsOf(f).map((p) => h('button', {
          type: 'button', class: 'fig-chip', title: 'Use “' + p.name + '”', 'aria-label': 'Use “' + p.name + '” (' + (f.name || f.id) + ')',
          text: p.name, onclick: () => chooseFigFamily(f.id, p.name),
        }))) : null))))));
  }

  // ---- entry composers ----
  const BOXES = [['figTileDescribe', 'figDescribeBox', 'figDescribeNote'], ['figTilePhoto', 'figPhotoBox', 'figPhotoNote'], ['figTileSticker', 'figStickerBox', null]];

  function collapseEntry() {
    for (const [tile, box, note] of BOXES) {
      $(box).hidden = true;
      $(tile).setAttribute('aria-expanded', 'false');
      if (note) $(note).textContent = '';
    }
    ed.figStickers?.close?.();
  }

  function resetFigEntry() {
    collapseEntry();
    ed.figDraw?.close?.();
    stopDictation();
  }

  function openComposer(tileId) {
    const wasOpen = $(tileId).getAttribute('aria-expanded') === 'true';
    stopDictation();
    collapseEntry();
    ed.figDraw?.close?.();
    if (wasOpen) return;
    const [, box] = BOXES.find(([t]) => t === tileId);
    $(box).hidden = false;
    $(tileId).setAttribute('aria-expanded', 'true');
    if (tileId === 'figTileDescribe') $('figDescribeText').focus();
    if (tileId === 'figTileSticker') ed.figStickers?.open?.($('figStickerBox'));
  }

  $('figTileDescribe').addEventListener('click', () => openComposer('figTileDescribe'));
  $('figTilePhoto').addEventListener('click', () => openComposer('figTilePhoto'));
  $('figTileSticker').addEventListener('click', () => openComposer('figTileSticker'));
  $('figTileDraw').addEventListener('click', () => { stopDictation(); collapseEntry(); ed.figDraw?.open?.(); });
  // tiles whose step is not in this build stay out of the way
  const syncTiles = () => { $('figTileDraw').hidden = !ed.figDraw; $('figTileSticker').hidden = !ed.figStickers; };
  syncTiles();

  // ---- build step ----
  function showBuild(name, desc) {
    $('figBrowse').hidden = true;
    $('figBuild').hidden = false;
    $('figBuildName').textContent = name;
    $('figBuildDesc').textContent = desc || '';
    $('figBuildDesc').hidden = !desc;
    for (const el of sheet.el.querySelectorAll('.fig-family-only')) el.hidden = !S.family;
    $('figBaseBox').hidden = !!S.family;
    syncRegen();
    sheet.body.scrollTop = 0;
  }

  const syncRegen = () => { $('figRegen').hidden = !(S.lastGen && !S.family && S.regen !== false); };

  function chooseFigFamily(id, presetName) {
    const family = (S.families || []).find((f) => f.id === id);
    if (!family) { figShowErr('Figure "' + id + '" is no longer available'); return; }
    const { params, preset } = M.paramsFor(family, presetName);
    startFamily(family, params, M.isMotionFamily(family) ? 'motion' : 'draw', preset);
  }

  function startFamily(family, params, animate, preset) {
    stopDictation();
    clearErr();
    Object.assign(S, { family, params, preset, animate: M.offeredAnimation(family, animate), built: null, raw: false, handEdited: false, base: null, lastGen: null, notes: '' });
    setInsert(false);
    resetRefine();
    showBuild(family.name || family.id, family.description);
    renderPresets();
    renderAnim();
    renderForm();
    renderPreview();
    schedulePreview();
  }

  function chips(host, options, current, onPick) {
    host.replaceChildren(...options.map(([value, label]) => h('button', {
      type: 'button', class: 'fig-chip' + (value === current ? ' on' : ''), 'aria-pressed': String(value === current), 'data-value': value, text: label,
      onclick: (e) => {
        for (const c of host.children) { const on = c === e.currentTarget; c.classList.toggle('on', on); c.setAttribute('aria-pressed', String(on)); }
        onPick(value);
      },
    })));
  }

  function renderPresets() {
    const options = [...M.presetsOf(S.family).map((p) => [p.name, p.name]), [M.BLANK, M.BLANK]];
    chips($('figPresets'), options, S.preset, (name) => {
      S.params = M.paramsFor(S.family, name).params;
      S.preset = name;
      renderForm();
      schedulePreview();
    });
  }

  function renderAnim() {
    if (S.family) {
      chips($('figAnim'), M.animChoices(S.family), S.animate, (v) => { S.animate = v; schedulePreview(); });
      return;
    }
    const options = [[S.rawAnimate, 'Animate'], ['none', 'Static']];
    chips($('figAnim'), options, S.animate === 'none' ? 'none' : S.rawAnimate, (v) => {
      S.animate = v;
      if (S.built) S.built = { ...S.built, animation: v };
    });
  }

  const form = { rebuild: () => renderForm(), preview: () => schedulePreview() };
  function renderForm() {
    if (!S.family) return;
    S.params = coerceParams(S.family.paramsSchema, S.params);
    renderSchemaForm($('figForm'), S.family.paramsSchema, S.params, form);
  }

  function schedulePreview() {
    win.clearTimeout(S.debounce);
    S.debounce = win.setTimeout(() => { S.debounce = null; runFigPreview(); }, M.PREVIEW_DEBOUNCE_MS);
  }

  // Builds the family figure from the current parameters; true when it is the one on show.
  async function runFigPreview() {
    if (!S.family) return false;
    const seq = ++S.seq;
    const family = S.family;
    clearErr();
    try {
      const res = await api('/figures/build', { method: 'POST', body: { familyId: family.id, params: S.params, animate: S.animate } });
      if (seq !== S.seq) return false;
      const svg = res?.block?.svg;
      if (typeof svg !== 'string' || !svg.trim()) throw new Error(T.noFigure);
      // a rebuild from the fields replaces any hand edit
      Object.assign(S, { built: { svg, animation: res.block.animation || S.animate }, raw: false, handEdited: false });
      renderPreview();
      setInsert(true);
      return true;
    } catch (err) {
      if (seq !== S.seq) return false;
      S.built = null;
      setInsert(false);
      renderPreview();
      figShowErr('Build error: ' + messageOf(err));
      return false;
    }
  }

  // ---- the preview: a frame with an empty sandbox; in label mode a transparent layer takes the taps ----
  let sized = null;
  let seenWidth = 0;
  function renderPreview() {
    const host = $('figPreview');
    host.classList.toggle('labelling', S.labelMode);
    if (!S.built?.svg) {
      host.replaceChildren(h('p', { class: 'fig-empty', role: 'status', text: S.family ? 'Building preview…' : 'No figure yet.' }));
      return;
    }
    const frame = h('iframe', { sandbox: '', title: 'Figure preview', tabindex: '-1' });
    if (S.labelMode) {
      frame.srcdoc = M.labelSrcdoc(S.built.svg);
      frame.style.aspectRatio = String(M.aspectOf(S.built.svg));
      const tap = h('button', { type: 'button', class: 'fig-tap', 'aria-label': 'Place the label: tap the figure where it should point' });
      tap.addEventListener('click', (e) => onTap(e, frame));
      host.replaceChildren(frame, tap);
    } else {
      const base = S.base?.base64 || '';
      frame.srcdoc = M.figureSrcdoc(S.built.svg, base);
      const aspect = base && S.baseAspect ? S.baseAspect : M.aspectOf(S.built.svg);
      sized = () => { frame.style.height = M.previewHeight(host.clientWidth || 360, aspect) + 'px'; };
      sized();
      host.replaceChildren(frame);
    }
  }
  // only a new width changes the frame's height (its own height change must not come round again)
  if (typeof win.ResizeObserver === 'function') {
    new win.ResizeObserver(() => {
      const w = $('figPreview').clientWidth;
      if (w === seenWidth) return;
      seenWidth = w;
      if (!S.labelMode) sized?.();
    }).observe($('figPreview'));
  }

  // ---- refine: tweak, labels, tap-to-label ----
  function resetRefine() {
    S.labelMode = false;
    S.chipText = '';
    $('figLabelChips').replaceChildren();
    syncLabelButton();
  }

  function syncLabelButton() {
    const b = $('figAddLabel');
    b.innerHTML = S.labelMode ? '✓ Tap the figure' : (ed.tico?.('plus') || '') + ' Add label';
    b.setAttribute('aria-pressed', String(S.labelMode));
    $('figLabelHint').hidden = !S.labelMode;
  }

  function setLabelMode(on) {
    const next = !!on && !!S.built?.svg;
    if (!next) {
      S.chipText = '';
      for (const c of $('figLabelChips').children) { c.classList.remove('on'); c.setAttribute('aria-pressed', 'false'); }
    }
    const changed = next !== S.labelMode;
    S.labelMode = next;
    syncLabelButton();
    if (changed) renderPreview();
    // on a narrow sheet the figure may be scrolled away from the chip that armed it
    if (changed && next) $('figPreview').scrollIntoView?.({ block: 'nearest' });
  }

  $('figAddLabel').addEventListener('click', () => {
    if (!S.built?.svg) { figShowErr(T.buildFirst); return; }
    setLabelMode(!S.labelMode);
  });

  let lastBox = null;
  async function onTap(e, frame) {
    const r = frame.getBoundingClientRect();
    const box = { left: r.left, top: r.top, width: r.width, height: r.height };
    // a keyboard press lands in the middle of the figure
    const at = e.detail === 0 && !e.clientX && !e.clientY ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : { x: e.clientX, y: e.clientY };
    const point = M.tapToView(at, box, S.built?.svg);
    if (!point) return;
    lastBox = box;
    let text = S.chipText;
    if (!text) {
      const answer = await ed.zundPrompt({ title: 'Label text', value: '', okText: 'Add label' });
      text = typeof answer === 'string' ? answer.trim() : '';
    }
    if (!text) return;
    appendFigLabel(point, text);
  }

  function appendFigLabel(point, text) {
    const next = S.built?.svg ? M.appendLabel(S.built.svg, point, text, S.labelN, lastBox) : null;
    if (!next) { figShowErr('Could not edit that figure.'); return false; }
    S.built = { ...S.built, svg: next };
    S.labelN += 1;
    S.raw = true;
    S.handEdited = true;
    setInsert(true);
    setLabelMode(false);
    renderPreview();
    toast('Label added');
    return true;
  }

  async function runFigTweak() {
    const field = $('figTweakText');
    const instruction = field.value.trim();
    if (instruction.length < 2) { figShowErr('Tell me what to change.'); return; }
    if (!S.built?.svg) { figShowErr(T.buildFirst); return; }
    const btn = $('figTweakBtn');
    stopDictation();
    clearErr();
    figBtnBusy(btn, true, 'Applying…');
    setInsert(false);
    // a preview still on its way would replace the tweaked figure
    win.clearTimeout(S.debounce);
    S.seq += 1;
    try {
      if (S.family) {
        const res = await api('/figures/tweak', { method: 'POST', body: { familyId: S.family.id, params: S.params, instruction, animate: S.animate } });
        const svg = res?.block?.svg;
        if (!svg) throw new Error(T.noFigure);
        if (res.params && typeof res.params === 'object') S.params = res.params;
        Object.assign(S, { built: { svg, animation: res.block.animation || S.animate || 'none' }, raw: false, handEdited: false });
        renderForm();
      } else {
        const description = M.tweakDescription(S.lastGen, instruction);
        const res = await api('/figures/invent', { method: 'POST', body: { description, animate: S.animate === 'none' ? 'none' : 'draw' } });
        const svg = res?.block?.svg;
        if (!svg) throw new Error(T.noFigure);
        S.lastGen = { mode: 'invent', description };
        S.built = { svg, animation: res.block.animation || S.animate || 'none' };
        syncRegen();
      }
      renderPreview();
      setInsert(true);
      field.value = '';
      toast('Figure updated');
    } catch (err) {
      figShowErr('Could not apply that: ' + messageOf(err));
    } finally {
      figBtnBusy(btn, false, 'Apply');
    }
  }
  $('figTweakBtn').addEventListener('click', runFigTweak);
  $('figTweakText').addEventListener('keydown', (e) => { if (e.key === 'Enter' && !e.isComposing) { e.preventDefault(); runFigTweak(); } });

  async function runFigSuggestLabels() {
    if (!S.built?.svg) { figShowErr(T.buildFirst); return; }
    const btn = $('figLabelsBtn');
    clearErr();
    figBtnBusy(btn, true, 'Suggesting…');
    try {
      const description = M.labelDescription({ family: S.family, caption: $('figCaption').value, lastGen: S.lastGen, notes: S.notes || $('figBuildDesc').textContent });
      const res = await api('/figures/label-suggest', { method: 'POST', body: { description, svg: S.built.svg } });
      const texts = (Array.isArray(res?.labels) ? res.labels : []).map((l) => String(l?.text ?? '').trim()).filter(Boolean);
      S.chipText = '';
      $('figLabelChips').replaceChildren(...texts.map((text) => h('button', {
        type: 'button', class: 'fig-chip', 'aria-pressed': 'false', text,
        onclick: (e) => {
          for (const c of $('figLabelChips').children) { const on = c === e.currentTarget; c.classList.toggle('on', on); c.setAttribute('aria-pressed', String(on)); }
          S.chipText = text;
          if (!S.labelMode) setLabelMode(true);
        },
      })));
      if (!texts.length) toast('No label suggestions');
    } catch (err) {
      figShowErr('Could not suggest labels: ' + messageOf(err));
    } finally {
      figBtnBusy(btn, false, '✦ Suggest labels');
    }
  }
  $('figLabelsBtn').addEventListener('click', runFigSuggestLabels);

  // ---- raw figures: the AI paths, stickers and drawings land here ----
  function openFigSuggested(block, notes, { regen = true } = {}) {
    if (!block || typeof block.svg !== 'string') return;
    win.clearTimeout(S.debounce);
    S.seq += 1;
    stopDictation();
    clearErr();
    const animation = block.animation || 'none';
    Object.assign(S, {
      family: null, params: {}, preset: null, raw: true, handEdited: false, notes: String(notes || ''), regen,
      base: block.base?.base64 ? { base64: block.base.base64, alt: String(block.base.alt || '') } : null,
      built: { svg: block.svg, animation, ...(block.kind ? { kind: block.kind } : {}) },
      animate: animation, rawAnimate: animation === 'motion' ? 'motion' : 'draw',
    });
    if (regen === false) S.lastGen = null;
    S.baseAspect = 0;
    if (S.base) measureBase(S.base.base64);
    collapseEntry();
    resetRefine();
    showBuild(String(block.title || 'AI figure'), S.notes);
    renderAnim();
    syncBase();
    renderPreview();
    setInsert(true);
  }

  function measureBase(src) {
    const img = new win.Image();
    img.onload = () => { if (S.base?.base64 === src && img.naturalWidth) { S.baseAspect = img.naturalWidth / img.naturalHeight; renderPreview(); } };
    img.src = src;
  }

  // One AI call from an entry composer: busy button and note, the figure landed with fresh caption and alt.
  async function fromComposer({ btn, note, busy, idle, working, call, fail, failToast }) {
    stopDictation();
    clearErr();
    figBtnBusy(btn, true, busy);
    note.textContent = working;
    try {
      const { res, lastGen } = await call();
      if (!res?.block?.svg) throw new Error(T.noFigure);
      S.lastGen = lastGen;
      $('figCaption').value = '';
      $('figAlt').value = '';
      note.textContent = '';
      openFigSuggested(res.block, res.notes);
    } catch (err) {
      note.textContent = '';
      figShowErr(fail + messageOf(err));
      toast(failToast);
    } finally {
      figBtnBusy(btn, false, idle);
    }
  }

  function runFigInvent(description) {
    const want = String(description ?? $('figDescribeText').value).trim();
    const note = $('figDescribeNote');
    if (want.length < 4) { note.textContent = 'Describe the figure in a little more detail.'; return Promise.resolve(); }
    return fromComposer({
      btn: $('figInventBtn'), note, busy: 'Generating…', idle: 'Generate', working: 'Drawing your figure…',
      fail: 'Could not draw that: ', failToast: 'Figure generation failed',
      call: async () => ({
        res: await api('/figures/invent', { method: 'POST', body: { description: want, animate: 'draw' } }),
        lastGen: { mode: 'invent', description: want },
      }),
    });
  }
  $('figInventBtn').addEventListener('click', () => runFigInvent());

  function runFigVectorise(file) {
    if (!file) return Promise.resolve();
    return fromComposer({
      btn: $('figPhotoBtn'), note: $('figPhotoNote'), busy: 'Tracing…', idle: 'Choose image', working: 'Tracing ' + (file.name || 'image') + '…',
      fail: 'Could not trace that image: ', failToast: 'Tracing failed',
      call: async () => {
        const image = await readFileAsDataURL(file, win);
        const mimeType = file.type || 'image/png';
        const res = await api('/figures/vectorise', { method: 'POST', body: { image, mimeType, animate: 'draw' } });
        return { res, lastGen: { mode: 'vectorise', image, mimeType } };
      },
    });
  }
  $('figPhotoBtn').addEventListener('click', () => $('figPhotoInput').click());
  $('figPhotoInput').addEventListener('change', (e) => {
    const file = e.target.files?.[0];
    e.target.value = '';
    runFigVectorise(file);
  });

  async function regenFig() {
    const last = S.lastGen;
    if (!last) return;
    const btn = $('figRegen');
    figBtnBusy(btn, true, 'Regenerating…');
    setInsert(false);
    clearErr();
    try {
      const res = last.mode === 'vectorise'
        ? await api('/figures/vectorise', { method: 'POST', body: { image: last.image, mimeType: last.mimeType, animate: 'draw' } })
        : last.mode === 'sticker'
          ? await api('/figures/sticker', { method: 'POST', body: { description: last.description } })
          : await api('/figures/invent', { method: 'POST', body: { description: last.description, animate: 'draw' } });
      if (!res?.block?.svg) throw new Error(T.noFigure);
      openFigSuggested(res.block, res.notes);
    } catch (err) {
      figShowErr('Regenerate failed: ' + messageOf(err));
      toast('Regenerate failed');
    } finally {
      figBtnBusy(btn, false, 'Regenerate');
    }
  }
  $('figRegen').addEventListener('click', regenFig);

  // ---- backdrop ----
  function syncBase() {
    const on = !!S.base;
    $('figBaseBtn').innerHTML = (ed.tico?.('photo') || '') + (on ? ' Change image' : ' Slap onto an image…');
    $('figBaseRemove').hidden = !on;
    $('figBaseNote').textContent = on
      ? 'On an image — the figure overlays it. The photo is committed with the post.'
      : 'Overlay this on a photo — the sticker sits on top, the image becomes the backdrop.';
  }

  async function pickBase(file) {
    if (!file) return;
    const btn = $('figBaseBtn');
    figBtnBusy(btn, true);
    clearErr();
    try {
      const img = await readBaseImage(file, { win, loadResize });
      S.base = { base64: img.base64, alt: $('figAlt').value.trim() };
      S.baseAspect = img.width / img.height;
      renderPreview();
      toast('Image added — the figure now overlays it');
    } catch (err) {
      const message = messageOf(err, 'Could not read that image');
      figShowErr(message);
      toast(message);
    } finally {
      figBtnBusy(btn, false);
      syncBase();
    }
  }
  $('figBaseBtn').addEventListener('click', () => $('figBaseInput').click());
  $('figBaseInput').addEventListener('change', (e) => {
    const file = e.target.files?.[0];
    e.target.value = '';
    pickBase(file);
  });
  $('figBaseRemove').addEventListener('click', () => { S.base = null; S.baseAspect = 0; syncBase(); renderPreview(); });

  // ---- placement, insert and update, save ----
  function drawPlacement() {
    $('figPlacement').replaceChildren(buildPlacementGrid(S.placement, null, doc));
  }

  function currentFields() {
    return M.figureFields({
      built: S.built, animate: S.animate, family: S.family, params: S.params, handEdited: S.handEdited, base: S.base,
      caption: $('figCaption').value, alt: $('figAlt').value, placement: S.placement.placement,
    });
  }

  async function insertFigBlock() {
    const btn = $('figInsert');
    if (S.busy) return;
    S.busy = true;
    figBtnBusy(btn, true);
    try {
      if (S.family && !S.raw) {
        win.clearTimeout(S.debounce);
        S.debounce = null;
        if (!(await runFigPreview())) return;
      }
      if (!S.built?.svg) return;
      const fields = currentFields();
      const blocks = ed.state.doc.blocks;
      if (S.mode === 'update') {
        const block = blocks.find((b) => b && b.id === S.editId);
        if (!block) { close(); return; }
        ed.pushHistory();
        M.applyFields(block, fields);
        finish(block.id, 'Figure updated');
        return;
      }
      const block = { id: ed.mkId(), type: 'figure', ...fields };
      ed.pushHistory();
      const at = S.insertAt == null || S.insertAt < 0 || S.insertAt > blocks.length ? blocks.length : S.insertAt;
      blocks.splice(at, 0, block);
      finish(block.id, 'Figure inserted');
    } finally {
      S.busy = false;
      figBtnBusy(btn, false);
      setInsert(!!S.built?.svg);
    }
  }

  function finish(id, message) {
    ed.selectBlock(id);
    ed.markDirty();
    close();
    toast(message);
  }

  async function saveFigure() {
    const data = figureData({
      built: S.built, alt: $('figAlt').value, caption: $('figCaption').value, animation: S.animate, placement: S.placement.placement,
      familyId: S.family?.id, params: S.params, edited: S.handEdited, base: S.base,
    });
    if (!data.svg) { toast('Build a figure first, then Save to Library'); return null; }
    const value = data.caption || S.family?.name || 'My figure';
    const name = await ed.zundPrompt({ title: 'Name this figure', value, okText: 'Save to Library' });
    if (name === null || name === undefined) return null;
    try {
      const item = saveToLibrary(ed.store, { kind: 'figure', name, data, preview: data.svg });
      toast('Saved “' + item.name + '” to Library');
      return item;
    } catch (err) {
      toast(messageOf(err, 'Could not save to Library'));
      return null;
    }
  }

  // A saved figure opened as a new copy: its family's form when it has one, else the figure itself.
  async function openSaved(item, atIndex) {
    const d = item?.data && typeof item.data === 'object' ? item.data : null;
    if (!d || typeof d.svg !== 'string') { toast('That saved figure is no longer available'); return; }
    await openFigLib(atIndex);
    $('figCaption').value = String(d.caption || '');
    $('figAlt').value = String(d.alt || '');
    S.placement.placement = M.gridPlacement(d.placement);
    drawPlacement();
    const family = d.figure?.familyId && (S.families || []).find((f) => f.id === d.figure.familyId);
    if (family) startFamily(family, M.editParams(family, d.figure.params), M.offeredAnimation(family, d.animation), null);
    else openFigSuggested({ ...d, title: item.name }, '', { regen: false });
  }

  $('figBack').addEventListener('click', () => {
    win.clearTimeout(S.debounce);
    S.seq += 1;
    resetFigEntry();
    clearErr();
    showBrowse();
    if (!S.families) loadCatalogue();
  });
  $('figInsert').addEventListener('click', insertFigBlock);
  $('figSave').addEventListener('click', saveFigure);
  $('figCancel').addEventListener('click', close);

  return {
    open: openFigLib, openForEdit: openFigLibForEdit, openSheet, close, openSaved,
    land: openFigSuggested, hideBrowse, showBrowse, collapseEntry, resetFigEntry,
    isStandalone: () => !!S.standalone, setLastGen: (r) => { S.lastGen = r || null; syncRegen(); },
    showErr: figShowErr, btnBusy: figBtnBusy, dictation, syncTiles,
    chooseFigFamily, runFigPreview, insertFigBlock, runFigInvent, runFigVectorise, regenFig, runFigTweak, runFigSuggestLabels,
    appendFigLabel, state: S,
  };
}

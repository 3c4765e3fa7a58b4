// The interactive picker ("Insert interactive"): browse the widget families, choose a preset, fill
// the form with a live sandboxed preview, then insert a new block or update the one being edited.
// The same sheet is the standalone maker (no post: export or save instead). The AI flows that feed
// it live in ai.js.
import { renderSchemaForm } from '../../lib/schemaForm.js';
import { tplLibSrcdoc } from '../../lib/pgPreview.js';
import { buildPlacementGrid } from '../../lib/placementGrid.js';
import { loadCatalogue, familyById } from './catalogue.js';
import {
  groupFamilies, readRecents, pushRecent, startParams, newWidgetId, freeWidgetId, placedBuild, insertedBlock, updateBlock,
  exportFileName, codeReview,
} from './model.js';
import { installPickerAi } from './ai.js';

const PREVIEW_MS = 300;
const OTHER_SHEETS = ['closePicker', 'closeAiDraft', 'closeStructureNotes', 'closePreviewSheet', 'closeFigureLibrary', 'closeGlyphPicker'];
export const TEXT = {
  insertTitle: 'Insert interactive',
  makerTitle: 'Make an interactive',
  loading: 'Loading families…',
  loadFailed: 'Could not load families: ',
  noMatch: 'Nothing matches — try another word, or ✨ describe it above.',
  gone: (id) => 'Template "' + id + '" is no longer available',
  buildError: 'Build error: ',
  inserted: 'Interactive inserted',
  updated: 'Interactive updated',
  exportFirst: 'Build an interactive first, then Export',
  exported: (name) => 'Exported ' + name + ' — also waiting in the Share tab.',
  inventNote: 'Review it below, then approve to insert. You can edit it like any playground afterwards.',
  describePh: 'e.g. a slider showing how compound interest grows over time',
};

export function makePicker(ed) {
  const { doc, win, h, api, toast, store } = ed;
  const s = {
    families: null, family: null, params: {}, insertAt: null, domId: '', built: null, debounce: 0, seq: 0,
    mode: 'insert', editId: null, placement: { placement: 'standard' }, invented: false, standalone: false, heading: '',
  };
  let sheet = null;
  let $ = () => null;

  // ---- the sheet ----

  function draw() {
    sheet = ed.surfaces.sheet({ id: 'tplLibSheet', title: TEXT.insertTitle, onClose: cancelPreview });
    sheet.el.classList.add('tpllib-sheet');
    const field = (id, label, extra = {}) => [h('label', { for: id, class: 'sr-only', text: label }), h('input', { id, type: 'text', 'aria-label': label, ...extra })];
    sheet.body.append(
      h('div', { id: 'tplLibBrowse', class: 'tpl-step' },
        h('div', { class: 'tpl-describe' },
          h('label', { for: 'tplLibDescribe', class: 'label', text: '✨ Describe what you want' }),
          h('div', { class: 'tpl-describe-row' },
            h('input', { id: 'tplLibDescribe', type: 'text', placeholder: TEXT.describePh, autocomplete: 'off' }),
            h('button', { type: 'button', class: 'btn sm', id: 'tplLibMatch', text: 'Match template' }),
            h('button', { type: 'button', class: 'btn ghost sm', id: 'tplLibInvent', text: 'Invent custom' })),
          h('p', { class: 'msg tpl-ai-msg', id: 'tplLibAiMsg', role: 'status', hidden: true })),
        h('div', { class: 'tpl-search' }, field('tplLibSearch', 'Search interactives', { type: 'search', placeholder: 'Search interactives…' })),
        h('div', { id: 'tplLibList', class: 'tpl-list' })),
      h('div', { id: 'tplLibBuild', class: 'tpl-step', hidden: true },
        h('button', { type: 'button', class: 'back tpl-back', id: 'tplLibBack', text: '‹ Families' }),
        h('h3', { id: 'tplLibName', class: 'tpl-name', tabindex: '-1' }),
        h('p', { id: 'tplLibDesc', class: 'sub tpl-desc' }),
        h('div', { id: 'tplLibPresetWrap', class: 'tpl-presets' },
          h('span', { class: 'label', id: 'tplLibPresetLbl', text: 'Preset' }),
          h('div', { id: 'tplLibPresets', class: 'tpl-chips', role: 'group', 'aria-labelledby': 'tplLibPresetLbl' })),
        h('div', { id: 'tplLibInventBox', class: 'tpl-invent', hidden: true },
          h('p', { id: 'tplLibInventNote', class: 'sub' }),
          h('p', { id: 'tplLibInventWarn', class: 'msg warn', role: 'alert', hidden: true }),
          h('details', { class: 'tpl-code' }, h('summary', { text: 'Review the generated code' }), h('pre', { id: 'tplLibCode', tabindex: '0' }))),
        h('div', { class: 'tpl-cols' },
          h('div', { class: 'tpl-preview-col' },
            h('div', { id: 'tplLibPreview', class: 'tpl-preview' }),
            h('p', { id: 'tplLibErr', class: 'msg err', role: 'alert', hidden: true })),
          h('div', { id: 'tplLibFormWrap', class: 'tpl-form-col' },
            h('span', { class: 'label', id: 'tplLibFormLbl', text: 'Settings' }),
            h('div', { id: 'tplLibForm', class: 'tpl-form', role: 'group', 'aria-labelledby': 'tplLibFormLbl' }))),
        h('div', { id: 'tplLibPlaceWrap', class: 'be-field tpl-place' }, h('span', { class: 'label', text: 'Placement' }), h('div', { id: 'tplLibPlacement' })),
        h('div', { id: 'tplLibModifyBox', class: 'tpl-modify maker-only' },
          h('label', { for: 'tplLibModify', class: 'label', text: '✨ Modify with AI' }),
          h('textarea', { id: 'tplLibModify', rows: '2', placeholder: 'e.g. add a reset button and make the slider go to 100' }),
          h('div', { class: 'btn-row' }, h('button', { type: 'button', class: 'btn sm', id: 'tplLibApply', text: '✦ Apply change' })),
          h('p', { class: 'msg', id: 'tplLibModifyMsg', role: 'status', hidden: true })),
        h('div', { class: 'tpl-acts' },
          h('button', { type: 'button', class: 'btn ghost sm', id: 'tplLibSave' }, ed.icon?.('device-floppy'), ' Save to Library'),
          h('button', { type: 'button', class: 'btn ghost sm maker-only', id: 'tplLibExport', text: '⬇ Export .html' }),
          h('span', { class: 'tpl-gap' }),
          h('button', { type: 'button', class: 'btn ghost sm', id: 'tplLibCancel', text: 'Cancel' }),
          h('button', { type: 'button', class: 'btn sm', id: 'tplLibInsert', text: 'Insert' }))));
    $ = (id) => sheet.el.querySelector('#' + id);
    $('tplLibSearch').addEventListener('input', renderBrowser);
    $('tplLibBack').addEventListener('click', () => { ai.setInventMode(false); showStep('browse'); renderBrowser(); });
    $('tplLibCancel').addEventListener('click', closeTplLib);
    $('tplLibInsert').addEventListener('click', () => insertTplLibBlock());
    $('tplLibExport').addEventListener('click', () => exportInteractiveHtml());
    $('tplLibSave').addEventListener('click', saveCurrent);
    $('tplLibList').addEventListener('click', onListClick);
    $('tplLibList').addEventListener('keydown', (e) => {
      const card = e.target.closest?.('.tpl-card-main');
      if (card && (e.key === 'Enter' || e.key === ' ')) { e.preventDefault(); chooseTplLibFamily(card.dataset.family); }
    });
    ai.wire();
  }

  const ensureSheet = () => { if (!sheet) draw(); return sheet; };

  function showStep(step) {
    $('tplLibBrowse').hidden = step !== 'browse';
    $('tplLibBuild').hidden = step !== 'build';
    sheet.body.scrollTop = 0;
  }

  function closeOthers() {
    for (const fn of OTHER_SHEETS) { try { win[fn]?.(); } catch {} }
  }

  function reset({ mode, insertAt = null, editId = null, placement = 'standard' }) {
    cancelPreview();
    Object.assign(s, { family: null, params: {}, built: null, mode, insertAt, editId, invented: false, standalone: false, heading: '' });
    s.placement = { placement };
    sheet.el.classList.remove('maker-standalone');
    sheet.setTitle(TEXT.insertTitle);
    setAction(mode === 'update' ? 'Update' : 'Insert', false);
    setError('');
    ai.setInventMode(false);
    renderPlacement();
  }

  function setAction(label, enabled) {
    const b = $('tplLibInsert');
    b.textContent = label;
    b.disabled = !enabled;
  }

  function setError(text) {
    const line = $('tplLibErr');
    line.textContent = text;
    line.hidden = !text;
  }

  function renderPlacement() {
    $('tplLibPlacement').replaceChildren(buildPlacementGrid(s.placement, null, doc));
  }

  // ---- opening ----

  async function loadFamilies() {
    s.families = await loadCatalogue(api);
    return s.families;
  }

  async function openTplLib(atIndex = null) {
    closeOthers();
    ensureSheet();
    reset({ mode: 'insert', insertAt: Number.isInteger(atIndex) ? atIndex : null });
    $('tplLibSearch').value = '';
    $('tplLibDescribe').value = '';
    ai.resetBrowse();
    showStep('browse');
    $('tplLibList').replaceChildren(h('p', { class: 'sub tpl-loading', role: 'status', text: TEXT.loading }));
    sheet.open();
    try {
      await loadFamilies();
      renderBrowser();
    } catch (err) {
      $('tplLibList').replaceChildren(h('p', { class: 'msg err', role: 'alert', text: TEXT.loadFailed + (err?.message || err) }));
    }
  }

  function closeTplLib() {
    cancelPreview();
    sheet?.close();
  }

  // ---- family browser ----

  function renderBrowser() {
    const list = $('tplLibList');
    if (!s.families) return;
    const groups = groupFamilies(s.families, { query: $('tplLibSearch').value, recents: readRecents(store) });
    if (!groups.length) { list.replaceChildren(h('p', { class: 'sub', text: TEXT.noMatch })); return; }
    list.replaceChildren(...groups.map((g) => h('section', { class: 'tpl-group', 'data-group': g.key, 'aria-label': g.heading },
      h('h4', { class: 'tpl-group-hd', text: g.heading }),
      h('div', { class: 'tpl-cards' }, g.families.map((f) => familyCard(f))))));
  }

  function familyCard(f) {
    const presets = Array.isArray(f.presets) ? f.presets.map((p) => String(p?.name ?? '')).filter(Boolean) : [];
    return h('article', { class: 'tpl-card', 'data-family': f.id },
      h('div', { class: 'tpl-card-main', role: 'button', tabindex: '0', 'data-family': f.id },
        h('b', { text: f.name }), h('span', { class: 'sub', text: f.description || '' })),
      presets.length ? h('div', { class: 'tpl-chips' }, presets.map((name) => h('button', {
        type: 'button', class: 'tpl-chip', 'data-family': f.id, 'data-preset': name, title: 'Insert “' + name + '”', text: name,
      }))) : null);
  }

  function onListClick(e) {
    const chip = e.target.closest('.tpl-chip[data-preset]');
    if (chip) { chooseTplLibFamily(chip.dataset.family, chip.dataset.preset); return; }
    const main = e.target.closest('.tpl-card-main');
    if (main) chooseTplLibFamily(main.dataset.family);
  }

  // ---- the build step ----

  function showFamily(f) {
    s.family = f;
    s.invented = false;
    s.heading = f.name;
    $('tplLibName').textContent = f.name;
    $('tplLibDesc').textContent = f.description || '';
    renderPresetChips(f);
    showStep('build');
  }

  function renderPresetChips(f) {
    const names = (Array.isArray(f.presets) ? f.presets : []).map((p) => String(p?.name ?? '')).filter(Boolean);
    const chip = (name, blank) => h('button', {
      type: 'button', class: 'tpl-chip', 'data-preset': blank ? '' : name, 'aria-pressed': 'false', text: name,
      onclick: () => (blank ? blankParams() : loadTplLibPreset(name)),
    });
    $('tplLibPresets').replaceChildren(...names.map((n) => chip(n, false)), chip('Blank', true));
  }

  function markPreset(name) {
    for (const c of $('tplLibPresets').children) {
      const on = name != null && c.dataset.preset === name;
      c.classList.toggle('on', on);
      c.setAttribute('aria-pressed', String(on));
    }
  }

  async function chooseTplLibFamily(id, presetName) {
    const f = familyById(id);
    if (!f) return;
    ai.setInventMode(false);
    s.domId = newWidgetId(f.id);
    showFamily(f);
    $('tplLibName').focus({ preventScroll: true });
    const names = (f.presets || []).map((p) => p?.name).filter(Boolean);
    const want = presetName && names.includes(presetName) ? presetName : names[0];
    if (want) await loadTplLibPreset(want);
    else blankParams();
  }

  async function loadTplLibPreset(name) {
    const f = s.family;
    let params = null;
    try {
      params = (await api('/playgrounds/' + encodeURIComponent(f.id) + '/preset/' + encodeURIComponent(name)))?.params;
    } catch {}
    if (s.family !== f) return;
    s.params = startParams(f.paramsSchema, params);
    markPreset(params ? name : null);
    rebuildTplLibForm();
    schedulePreview(0);
  }

  function blankParams() {
    s.params = startParams(s.family.paramsSchema, null);
    markPreset('');
    rebuildTplLibForm();
    schedulePreview(0);
  }

  const formCtx = { rebuild: () => rebuildTplLibForm(), preview: () => schedulePreview() };

  function rebuildTplLibForm() {
    if (!s.family) return;
    renderSchemaForm($('tplLibForm'), s.family.paramsSchema, s.params, formCtx);
  }

  // ---- live preview ----

  function cancelPreview() {
    win.clearTimeout(s.debounce);
    s.debounce = 0;
  }

  function schedulePreview(ms = PREVIEW_MS) {
    cancelPreview();
    s.debounce = win.setTimeout(() => { s.debounce = 0; buildNow(); }, ms);
  }

  // Builds from the current params; the answer of an older build than the newest is dropped.
  async function buildNow(domId = s.domId) {
    if (!s.family) return s.built;
    const seq = ++s.seq;
    const f = s.family;
    setError('');
    try {
      const res = await api('/playgrounds/build', { method: 'POST', body: { familyId: f.id, params: JSON.parse(JSON.stringify(s.params)), domId } });
      if (seq !== s.seq) return null;
      if (!res?.block) throw new Error('No block returned');
      s.built = { domId: res.block.domId, html: res.block.html, css: res.block.css, js: res.block.js };
      renderPreview();
      setAction($('tplLibInsert').textContent, true);
      return s.built;
    } catch (err) {
      if (seq !== s.seq) return null;
      s.built = null;
      setAction($('tplLibInsert').textContent, false);
      setError(TEXT.buildError + (err?.message || err));
      return null;
    }
  }

  function renderPreview() {
    const frame = h('iframe', { class: 'tpllib-frame', title: 'Interactive preview', sandbox: 'allow-scripts', loading: 'lazy' });
    frame.srcdoc = tplLibSrcdoc(s.built);
    $('tplLibPreview').replaceChildren(frame);
  }

  // ---- insert, update ----

  const blocks = () => ed.state.doc.blocks;

  async function insertTplLibBlock() {
    cancelPreview();
    const editing = s.mode === 'update' ? blocks().find((b) => b && b.id === s.editId) : null;
    if (s.mode === 'update' && !editing) { closeTplLib(); return null; }
    let build;
    if (s.family) {
      // the final build takes an id no other widget of the post holds
      const id = s.standalone ? s.domId : freeWidgetId(s.domId, blocks(), editing);
      build = await buildNow(id);
      if (!build) return null;
    } else if (s.built) {
      build = s.standalone ? s.built : placedBuild(s.built, blocks(), editing);
    } else {
      return null;
    }
    if (s.standalone) return build;
    const template = s.family ? { familyId: s.family.id, params: s.params } : null;
    if (template) pushRecent(store, s.family.id);
    if (editing) {
      ed.pushHistory();
      updateBlock(editing, { build, placement: s.placement.placement, template });
      finish(editing, TEXT.updated);
      return editing;
    }
    const block = insertedBlock({ id: ed.mkId(), build, placement: s.placement.placement, template });
    ed.pushHistory();
    const list = blocks();
    const at = s.insertAt == null || s.insertAt < 0 || s.insertAt > list.length ? list.length : s.insertAt;
    list.splice(at, 0, block);
    finish(block, TEXT.inserted);
    return block;
  }

  function finish(block, message) {
    ed.state.selectedId = block.id;
    ed.renderBlocks();
    ed.markDirty();
    closeTplLib();
    toast(message);
  }

  // ---- editing a built block ----

  async function openTplLibForEdit(block) {
    if (!block?.template?.familyId) return;
    closeOthers();
    ensureSheet();
    reset({ mode: 'update', editId: block.id, placement: block.placement || 'standard' });
    s.domId = block.domId || newWidgetId(block.template.familyId);
    setAction('Update', false);
    $('tplLibName').textContent = '';
    $('tplLibDesc').textContent = '';
    $('tplLibPresets').replaceChildren();
    $('tplLibForm').replaceChildren();
    $('tplLibPreview').replaceChildren();
    showStep('build');
    sheet.open();
    try {
      await loadFamilies();
    } catch (err) {
      setError(TEXT.loadFailed + (err?.message || err));
      return;
    }
    const f = familyById(block.template.familyId);
    if (!f) { setError(TEXT.gone(block.template.familyId)); return; }
    showFamily(f);
    s.params = startParams(f.paramsSchema, block.template.params);
    markPreset(null);
    rebuildTplLibForm();
    schedulePreview(0);
  }

  // ---- the standalone maker ----

  // opts (from the Library): {title, invented: {domId, title, html, css, js, note, warning}, focusChangeAfterMs}
  async function openInteractiveMaker(opts = {}) {
    const opening = openTplLib(null);
    s.standalone = true;
    sheet.el.classList.add('maker-standalone');
    sheet.setTitle(opts.title || TEXT.makerTitle);
    await opening;
    if (opts.invented) {
      ai.showInvented({ block: opts.invented, notes: opts.invented.note, jsError: opts.invented.warning || null });
      win.setTimeout(() => $('tplLibModify')?.focus(), opts.focusChangeAfterMs ?? 60);
    } else {
      win.setTimeout(() => $('tplLibDescribe')?.focus(), 60);
    }
  }

  function exportInteractiveHtml() {
    const b = s.built;
    if (!b || (!b.html && !b.js)) { toast(TEXT.exportFirst); return null; }
    const name = exportFileName(s.heading);
    const file = new win.File([tplLibSrcdoc(b)], name, { type: 'text/html' });
    win._shareAsset = { file, name, at: Date.now() };
    const url = win.URL.createObjectURL(file);
    const a = h('a', { href: url, download: name, hidden: true });
    doc.body.append(a);
    a.click();
    a.remove();
    win.setTimeout(() => win.URL.revokeObjectURL(url), 30000);
    toast(TEXT.exported(name));
    return name;
  }

  async function saveCurrent() {
    if (typeof win.saveInteractiveToLibrary !== 'function') await ed.ensureScreen?.('library');
    win.saveInteractiveToLibrary?.({
      build: s.built, placement: s.placement.placement, familyId: s.family?.id, familyName: s.family ? s.family.name : '', params: s.params,
    });
  }

  // ---- the AI flows' view of the picker ----

  const view = {
    s, h, api, win, ed, get $() { return $; }, get sheet() { return sheet; },
    loadFamilies, showStep, showFamily, markPreset, rebuildTplLibForm, schedulePreview, setAction, renderPreview, renderPlacement,
    closeTplLib, codeReview, TEXT,
  };
  const ai = installPickerAi(view);

  return {
    openTplLib, openTplLibForEdit, closeTplLib, openInteractiveMaker, insertTplLibBlock, exportInteractiveHtml,
    chooseTplLibFamily, loadTplLibPreset, rebuildTplLibForm,
    openTplLibSuggested: ai.openSuggested, openTplLibInvented: ai.showInvented, setTplLibInventMode: ai.setInventMode,
    state: s,
  };
}

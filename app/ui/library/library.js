// The Library view: five panes of what an author can drop into a post (interactive templates, the
// makers, the Saved Library, icons and images), and the save and insert actions of saved items.
import { drawView, injectStyle } from '../lib/draw.js';
import {
  KIND_LABEL, KINDS, saveToLibrary, deleteFromLibrary, listSavedLibrary, loadSavedLibrary, blockFromSaved,
  interactiveData, figureData,
} from '../lib/savedLibrary.js';
import { tplLibSrcdoc, figureSrcdoc } from '../lib/pgPreview.js';
import { PAGE_SIZE, DEFAULT_FILTER, filterIcons, categoryOptions, quickChips, countLine } from './iconsModel.js';

export const LIBRARY_STYLE_ID = 'libraryStyle';
export const PANES = Object.freeze([
  ['templates', 'Interactive templates'], ['make', 'Make'], ['saved', 'Saved'], ['icons', 'Icons'], ['images', 'Images'],
]);
const KIND_FILTERS = [['', 'All'], ['figure', 'Figures'], ['interactive', 'Interactives'], ['flipbook', 'Flipbooks']];
const BADGE = { figure: '◔ Figure', flipbook: '▷ Flipbook', interactive: '✦ Interactive' };
const SAVE_BUTTON = 'Save to Library';
const NEAR = '600px 0px';
const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');

export const TEXT = {
  empty: 'Nothing saved yet.',
  noMatch: 'No saved items match your search.',
  gone: 'That saved item is no longer available',
  started: 'Started a new post for it',
  removed: 'Removed from Library',
  loadingTemplates: 'Loading templates…',
  loadingImages: 'Loading images…',
  imagesFailed: 'Could not load the media library.',
  noMaker: 'This maker is not available yet.',
  buildFirst: (what) => 'Build ' + (what === 'figure' ? 'a figure' : 'an interactive') + ' first, then Save to Library',
  saved: (name) => 'Saved “' + name + '” to Library',
  inserted: (kind) => KIND_LABEL[kind] + ' inserted from Library',
  templatesCount: (n) => plural(n, 'interactive template') + ' — add any to a post (Add block → Interactive block) and make it your own.',
};

const MARKUP = `
<div class="lib stack" id="libraryBody">
  <div class="lib-tabs" role="tablist" aria-label="Library">
    ${PANES.map(([id, label], i) => '<button type="button" role="tab" class="pill' + (i ? '' : ' on') + '" id="libTab-' + id + '" data-pane="' + id
      + '" aria-controls="libPane-' + id + '" aria-selected="' + (i ? 'false' : 'true') + '" tabindex="' + (i ? '-1' : '0') + '">' + label + '</button>').join('')}
  </div>
  <section class="lib-pane" role="tabpanel" id="libPane-templates" aria-labelledby="libTab-templates" tabindex="0">
    <p class="sub" id="libIxCount" role="status"></p>
    <div class="lib-grid" id="libIxGrid"></div>
  </section>
  <section class="lib-pane" role="tabpanel" id="libPane-make" aria-labelledby="libTab-make" tabindex="0" hidden>
    <div class="lib-grid lib-make">
      <article class="card"><h2 class="card-h">Make a flipbook</h2><p class="sub">Draw frame by frame with onion-skin, play it, then save to Library or export a GIF / video.</p>
        <button type="button" class="btn sm" id="libMakeFlipbook">Make a flipbook</button></article>
      <article class="card"><h2 class="card-h">Make an interactive</h2><p class="sub">Describe a widget and AI builds it. Save to Library or export a standalone .html file.</p>
        <button type="button" class="btn sm" id="libMakeInteractive">Make an interactive</button></article>
      <article class="card"><h2 class="card-h">Make a figure</h2><p class="sub">Pick a diagram template or describe one to the AI, adjust it, then put it in your post or save it to Library.</p>
        <button type="button" class="btn sm" id="libMakeFigure">Make a figure</button></article>
    </div>
  </section>
  <section class="lib-pane" role="tabpanel" id="libPane-saved" aria-labelledby="libTab-saved" tabindex="0" hidden>
    <div class="lib-tools">
      <label class="sr-only" for="libSavedSearch">Search saved by name</label>
      <input type="search" id="libSavedSearch" placeholder="Search saved by name…" autocomplete="off">
      <div class="chips" role="group" aria-label="Show">
        ${KIND_FILTERS.map(([k, l]) => '<button type="button" class="chip' + (k ? '' : ' on') + '" data-kind="' + k + '" aria-pressed="' + (k ? 'false' : 'true') + '">' + l + '</button>').join('')}
      </div>
    </div>
    <div id="libSavedList"></div>
  </section>
  <section class="lib-pane" role="tabpanel" id="libPane-icons" aria-labelledby="libTab-icons" tabindex="0" hidden>
    <div class="lib-tools">
      <label class="sr-only" for="libIconSearch">Search icons</label>
      <input type="search" id="libIconSearch" placeholder="Search 5,000+ icons by name or keyword…" autocomplete="off">
      <label class="sr-only" for="libIconCat">Icon category</label>
      <select id="libIconCat"></select>
      <div class="chips" id="libIconChips" role="group" aria-label="Quick filters"></div>
    </div>
    <p class="sub" id="libIconCount" role="status"></p>
    <div class="lib-icons" id="libIconGrid"></div>
    <button type="button" class="btn ghost sm" id="libIconMore" hidden>Show more</button>
  </section>
  <section class="lib-pane" role="tabpanel" id="libPane-images" aria-labelledby="libTab-images" tabindex="0" hidden>
    <div class="lib-tools">
      <label class="sr-only" for="libImageSearch">Search images</label>
      <input type="search" id="libImageSearch" placeholder="Search by post slug or filename…" autocomplete="off">
    </div>
    <div id="libImageList"><p class="sub" role="status"></p></div>
  </section>
</div>`;

const CSS = `
.lib-tabs{display:flex;flex-wrap:wrap;gap:8px}
.lib-tabs .pill{min-height:44px}
.lib-pane{display:grid;gap:14px;outline:none}
.lib-pane[hidden]{display:none}
.lib-grid{display:grid;gap:14px;grid-template-columns:repeat(auto-fill,minmax(260px,1fr))}
.lib-card{display:flex;flex-direction:column;gap:8px;padding:12px;min-width:0}
.lib-card h3{margin:0;font:650 16px/1.3 var(--font-display);color:var(--ink);overflow-wrap:anywhere}
.lib-card .sub{overflow-wrap:anywhere}
.lib-top{height:180px;border-radius:12px;overflow:hidden;background:#04060c;border:1px solid var(--line);display:flex;align-items:center;justify-content:center}
.lib-top iframe{width:100%;height:100%;border:0;display:block}
.lib-ix-frame{height:260px}
.lib-card .lib-ix-top{height:260px}
.lib-badge{font:600 15px/1 var(--font-display);color:#c3d0e4}
.lib-ph{color:#c3d0e4;font-size:13px;padding:12px;text-align:center}
.lib-cat{font:600 11px/1 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--acc)}
.lib-meta{font-size:12.5px;color:var(--mut)}
.lib-actions{display:flex;flex-wrap:wrap;gap:8px;margin-top:auto}
.lib-actions .btn{flex:0 1 auto;margin-top:0}
.lib-tools{display:flex;flex-wrap:wrap;gap:10px;align-items:center}
.lib-tools input[type=search],.lib-tools select{flex:1 1 220px;min-height:44px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);padding:0 12px;font:inherit}
.lib-tools .chip{min-height:40px;cursor:pointer;font:inherit;font-size:13px}
.lib-tools .chip.on{background:color-mix(in srgb,var(--acc) 16%,transparent);border-color:var(--acc);color:var(--ink)}
.lib-make .card{display:grid;gap:8px;align-content:start}
.lib-make .card-h{margin:0}
.lib-icons{display:grid;gap:8px;grid-template-columns:repeat(auto-fill,minmax(96px,1fr))}
.lib-icon{display:grid;justify-items:center;gap:6px;min-height:88px;padding:10px 6px;border-radius:12px;border:1px solid var(--line);background:var(--surface-2);color:var(--ink);cursor:pointer;font:12px/1.2 var(--font-body)}
.lib-icon .tico{width:28px;height:28px}
.lib-icon span{max-width:100%;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;color:var(--mut)}
.lib-img-group{display:grid;gap:8px}
.lib-img-group h3{margin:0;font:600 14px/1.3 var(--font-display);color:var(--ink)}
.lib-imgs{display:grid;gap:8px;grid-template-columns:repeat(auto-fill,minmax(200px,1fr))}
.lib-img{min-height:44px;text-align:left;border-radius:12px;border:1px solid var(--line);background:var(--surface-2);color:var(--ink);padding:8px 12px;cursor:pointer;font:13px/1.3 var(--font-body);overflow-wrap:anywhere}
#libIconMore{justify-self:center}
`;

export function makeLibrary({ doc, win, api, toast, esc, tico, zundConfirm, zundPrompt, store, go, openView, ensureScreen }) {
  const $ = (id) => doc.getElementById(id);
  const state = {
    pane: 'templates', templates: 'idle', icons: null, iconsLoading: null, images: null, imagesLoading: null,
    kind: '', query: '', iconFilter: DEFAULT_FILTER, iconQuery: '', iconShown: PAGE_SIZE, iconTimer: null, imageQuery: '',
  };
  const messageOf = (err, fallback) => (err && err.message) || fallback;

  function draw() {
    injectStyle(doc, LIBRARY_STYLE_ID, CSS);
    return drawView(doc, 'v-library', 'libraryBody', MARKUP);
  }

  // ---- panes ----

  function showPane(id, { focus } = {}) {
    state.pane = id;
    for (const [p] of PANES) {
      const tab = $('libTab-' + p);
      const on = p === id;
      tab.classList.toggle('on', on);
      tab.setAttribute('aria-selected', String(on));
      tab.tabIndex = on ? 0 : -1;
      $('libPane-' + p).hidden = !on;
    }
    if (focus) $('libTab-' + id).focus();
    if (id === 'templates') loadLibInteractives();
    if (id === 'saved') renderLibSaved();
    if (id === 'icons') loadIcons();
    if (id === 'images') loadImages();
  }

  // ---- interactive templates ----

  function card(inner, cls = '') {
    return '<article class="card lib-card' + cls + '">' + inner + '</article>';
  }

  function templateCard(f) {
    const presets = Array.isArray(f.presets) ? f.presets : [];
    const names = presets.slice(0, 4).map((p) => esc(p.name)).join(' · ');
    return card('<div class="lib-top lib-ix-top" data-family="' + esc(f.id) + '"><div class="lib-ph" role="img" aria-label="' + esc(f.name + ' preview loading')
      + '">Preview loads when visible</div></div>'
      + '<span class="lib-cat">' + esc(f.category || 'other') + '</span><h3>' + esc(f.name) + '</h3><p class="sub">' + esc(f.description || '') + '</p>'
      + (presets.length ? '<p class="lib-meta">' + plural(presets.length, 'preset') + ': ' + names + '</p>' : ''));
  }

  async function buildPreview(f, top) {
    try {
      const first = f.presets?.[0]?.name;
      const got = first ? await api('/playgrounds/' + encodeURIComponent(f.id) + '/preset/' + encodeURIComponent(first)) : null;
      const res = await api('/playgrounds/build', { method: 'POST', body: { familyId: f.id, params: got?.params || {}, domId: 'lib-' + f.id } });
      if (!top.isConnected) return;
      const frame = doc.createElement('iframe');
      frame.className = 'lib-ix-frame';
      frame.title = f.name + ' preview';
      frame.setAttribute('sandbox', 'allow-scripts');
      frame.loading = 'lazy';
      frame.srcdoc = tplLibSrcdoc(res?.block);
      top.replaceChildren(frame);
    } catch {
      if (!top.isConnected) return;
      top.innerHTML = '<div class="lib-ph" role="img" aria-label="' + esc(f.name + ' preview unavailable') + '">Preview unavailable</div>';
    }
  }

  // Live frames only near the viewport, each card observed once; without observation, one by one.
  function watchPreviews(families) {
    const tops = [...$('libIxGrid').querySelectorAll('.lib-ix-top')];
    const byId = new Map(families.map((f) => [f.id, f]));
    if (typeof win.IntersectionObserver !== 'function') {
      (async () => { for (const top of tops) await buildPreview(byId.get(top.dataset.family), top); })();
      return;
    }
    const seen = new win.IntersectionObserver((entries) => {
      for (const e of entries) {
        if (!e.isIntersecting) continue;
        seen.unobserve(e.target);
        buildPreview(byId.get(e.target.dataset.family), e.target);
      }
    }, { rootMargin: NEAR });
    for (const top of tops) seen.observe(top);
  }

  async function loadLibInteractives() {
    if (state.templates === 'loaded' || state.templates === 'loading') return;
    state.templates = 'loading';
    const count = $('libIxCount');
    count.textContent = TEXT.loadingTemplates;
    try {
      const families = await api('/playgrounds');
      const list = Array.isArray(families) ? families : [];
      count.textContent = TEXT.templatesCount(list.length);
      $('libIxGrid').innerHTML = list.map(templateCard).join('');
      state.templates = 'loaded';
      watchPreviews(list);
    } catch (err) {
      state.templates = 'failed';
      count.textContent = 'Could not load templates: ' + messageOf(err, 'unknown error');
    }
  }

  // ---- saved ----

  function savedCard(item) {
    const preview = typeof item.preview === 'string' ? item.preview : '';
    const top = item.kind !== 'interactive' && /^\s*<svg[\s>]/i.test(preview)
      ? '<div class="lib-top"><iframe sandbox="" loading="lazy" title="' + esc(item.name + ' preview') + '" srcdoc="' + esc(figureSrcdoc(preview)) + '"></iframe></div>'
      : '<div class="lib-top"><span class="lib-badge">' + BADGE[item.kind] + '</span></div>';
    const date = new Date(item.createdAt).toLocaleDateString();
    const extra = item.kind === 'flipbook'
      ? '<button type="button" class="btn ghost sm" data-act="draw" title="Reopen the frames in the Draw canvas">✏ Edit in Draw</button>'
      : item.kind === 'interactive'
        ? '<button type="button" class="btn ghost sm" data-act="modify" title="Open a copy in the maker, change it with AI, then save as a new one">✎ Duplicate &amp; modify</button>'
        : item.kind === 'figure'
          ? '<button type="button" class="btn ghost sm" data-act="modify-figure" title="Open a copy in the figure panel, change it, then insert it or save it as a new one">✎ Duplicate &amp; modify</button>'
          : '';
    return '<article class="card lib-card" data-id="' + esc(item.id) + '" aria-label="' + esc(KIND_LABEL[item.kind] + ': ' + item.name) + '">' + top
      + '<p class="lib-meta">' + KIND_LABEL[item.kind] + ' · ' + esc(date) + '</p><h3>' + esc(item.name) + '</h3>'
      + '<div class="lib-actions"><button type="button" class="btn sm" data-act="insert">Insert into post</button>' + extra
      + '<button type="button" class="btn danger sm" data-act="delete">Delete</button></div></article>';
  }

  function renderLibSaved() {
    const host = $('libSavedList');
    if (!host) return;
    const all = loadSavedLibrary(store);
    const items = listSavedLibrary(store, { kind: state.kind, query: state.query });
    if (!all.length) {
      host.innerHTML = '<div class="empty-state"><p>' + TEXT.empty + '</p><p>When you build a figure or interactive, tap <b>' + SAVE_BUTTON
        + '</b> to keep it here and reuse it in any post.</p></div>';
    } else if (!items.length) {
      host.innerHTML = '<div class="empty-state"><p>' + TEXT.noMatch + '</p></div>';
    } else {
      host.innerHTML = '<div class="lib-grid">' + items.map(savedCard).join('') + '</div>';
    }
  }

  const findSaved = (id) => loadSavedLibrary(store).find((x) => x.id === id) || null;
  // A post is open once the editor holds one (its empty start state holds no block); leaving the
  // editor for the Library keeps it open.
  const postOpen = () => typeof win.startNewPost === 'function' && Array.isArray(win.doc?.blocks) && win.doc.blocks.length > 0;

  // A saved item as a new block after the selected one (or at the end) of the open post.
  async function insertSavedIntoPost(id) {
    if (!postOpen()) {
      // The editor's screen shows its own failure when it cannot load.
      if (await openView('editor') === false || typeof win.startNewPost !== 'function') return null;
      await win.startNewPost();
      toast(TEXT.started);
    }
    const item = findSaved(id);
    if (!item) {
      toast(TEXT.gone);
      renderLibSaved();
      return null;
    }
    const doc0 = win.doc;
    const blocks = Array.isArray(doc0?.blocks) ? doc0.blocks : [];
    let block = blockFromSaved(item, { blockId: win.mkId(), blocks });
    const tpl = block.template;
    if (block.type === 'playground' && tpl?.familyId && block.domId !== item.data.domId) {
      // A renamed widget from a family is built again under its new id.
      try {
        const res = await api('/playgrounds/build', { method: 'POST', body: { familyId: tpl.familyId, params: tpl.params || {}, domId: block.domId } });
        if (res?.block?.domId === block.domId) block = { ...block, html: res.block.html, css: res.block.css, js: res.block.js };
      } catch {}
    }
    const at = blocks.findIndex((b) => b.id === win.selectedId);
    win.pushHistory?.(); // the undo step holds the post as it was before the insert
    blocks.splice(at < 0 ? blocks.length : at + 1, 0, block);
    win.renderBlocks?.();
    win.selectBlock?.(block.id);
    win.markDirty?.();
    go('editor');
    toast(TEXT.inserted(item.kind));
    return block;
  }

  async function openInteractiveMakerFromSaved(item) {
    if (!item || !item.data || typeof item.data !== 'object') { toast('That saved interactive is no longer available'); return; }
    if (typeof win.openInteractiveMaker !== 'function') await ensureScreen?.('editor');
    if (typeof win.openInteractiveMaker !== 'function') { toast(TEXT.noMaker); return; }
    const d = item.data;
    win.openInteractiveMaker({
      title: 'Modify “' + item.name + '”',
      invented: {
        domId: d.domId || 'pg-' + Math.random().toString(36).slice(2, 8).padEnd(6, '0'),
        title: item.name, html: d.html || '', css: d.css || '', js: d.js || '',
        note: 'Loaded “' + item.name + '” from your Library. Describe a change below, or Save it as a new copy.',
        warning: '',
      },
      focusChangeAfterMs: 60,
    });
  }

  // The figure panel over the open post (a new one when none is open), inserting after the selection.
  async function toFigurePanel(run) {
    if (!postOpen()) {
      if (await openView('editor') === false || typeof win.startNewPost !== 'function') return;
      await win.startNewPost();
      toast(TEXT.started);
    } else {
      go('editor');
    }
    if (typeof win.openFigLib !== 'function' || typeof win.openFigFromSaved !== 'function') { toast(TEXT.noMaker); return; }
    const blocks = Array.isArray(win.doc?.blocks) ? win.doc.blocks : [];
    const at = blocks.findIndex((b) => b && b.id === win.selectedId);
    run(at < 0 ? null : at + 1);
  }

  function editInDraw(item) {
    if (!item?.data?.model) { toast('This flipbook has no editable frames saved'); return; }
    if (typeof win.editFlipbookFromSaved !== 'function') { toast(TEXT.noMaker); return; }
    go('editor');
    win.editFlipbookFromSaved(item);
  }

  async function removeSaved(item) {
    const ok = await zundConfirm({ title: 'Delete “' + item.name + '”?', text: 'It is removed from your Library. This cannot be undone.', okText: 'Delete', danger: true });
    if (!ok) return;
    deleteFromLibrary(store, item.id);
    renderLibSaved();
    toast(TEXT.removed);
  }

  function onSavedClick(e) {
    const btn = e.target.closest('button[data-act]');
    const id = btn?.closest('[data-id]')?.dataset.id;
    if (!id) return;
    const item = findSaved(id);
    const act = btn.dataset.act;
    if (!item) { toast(TEXT.gone); renderLibSaved(); return; }
    if (act === 'insert') insertSavedIntoPost(id);
    else if (act === 'modify') openInteractiveMakerFromSaved(item);
    else if (act === 'modify-figure') toFigurePanel((at) => win.openFigFromSaved(item, at));
    else if (act === 'draw') editInDraw(item);
    else if (act === 'delete') removeSaved(item);
  }

  // ---- saving (the picker, the maker and the figure panel call these with their current build) ----

  async function saveNamed(kind, { title, value, data, preview }) {
    const name = await zundPrompt({ title, value, okText: 'Save to Library' });
    if (name === null || name === undefined) return null;
    try {
      const item = saveToLibrary(store, { kind, name, data, preview: preview ?? name });
      toast(TEXT.saved(item.name));
      if (state.pane === 'saved') renderLibSaved();
      return item;
    } catch (err) {
      toast(messageOf(err, 'Could not save to Library'));
      return null;
    }
  }

  // current: {build: {domId, html, css, js}, placement, familyId, familyName, params}.
  function saveInteractiveToLibrary(current = {}) {
    const b = current.build;
    if (!b || (!b.html && !b.js)) { toast(TEXT.buildFirst('interactive')); return Promise.resolve(null); }
    return saveNamed('interactive', { title: 'Name this interactive', value: current.familyName || 'My interactive', data: interactiveData(current) });
  }

  // current: the figure panel's {built, svg, alt, caption, animation, placement, familyId, familyName, params, edited, base}.
  function saveFigureToLibrary(current = {}) {
    const data = figureData(current);
    if (!data.svg) { toast(TEXT.buildFirst('figure')); return Promise.resolve(null); }
    const value = String(current.caption || '').trim() || current.familyName || 'My figure';
    return saveNamed('figure', { title: 'Name this figure', value, data, preview: data.svg });
  }

  // ---- icons ----

  async function iconManifest() {
    if (Array.isArray(win.__iconManifest)) return win.__iconManifest;
    const res = await win.fetch('/icons-manifest.json');
    if (!res.ok) throw new Error('Could not load the icons (' + res.status + ').');
    const list = await res.json();
    win.__iconManifest = Array.isArray(list) ? list : [];
    return win.__iconManifest;
  }

  async function loadIcons() {
    if (state.icons) return;
    if (!state.iconsLoading) {
      $('libIconCount').textContent = 'Loading icons…';
      state.iconsLoading = iconManifest().then((list) => {
        state.icons = list;
        $('libIconCat').innerHTML = categoryOptions(list).map((o) => '<option value="' + esc(o.value) + '">' + esc(o.label) + '</option>').join('');
        $('libIconChips').innerHTML = quickChips(list).map((c) => '<button type="button" class="chip" data-filter="' + esc(c.value) + '">' + esc(c.label) + '</button>').join('');
        renderIcons();
      }).catch((err) => {
        $('libIconCount').textContent = messageOf(err, 'Could not load the icons.');
      }).finally(() => { state.iconsLoading = null; });
    }
    await state.iconsLoading;
  }

  function renderIcons() {
    if (!state.icons) return;
    const found = filterIcons(state.icons, { filter: state.iconFilter, query: state.iconQuery });
    const shown = found.slice(0, state.iconShown);
    $('libIconCat').value = state.iconFilter;
    if ($('libIconCat').value !== state.iconFilter) $('libIconCat').selectedIndex = -1;
    for (const c of $('libIconChips').children) {
      const on = c.dataset.filter === state.iconFilter;
      c.classList.toggle('on', on);
      c.setAttribute('aria-pressed', String(on));
    }
    $('libIconCount').textContent = countLine(found.length, shown.length);
    $('libIconGrid').innerHTML = shown.map((i) => '<button type="button" class="lib-icon" data-icon="' + esc(i.n) + '" aria-label="Copy icon:' + esc(i.n) + '">'
      + tico(i.n) + '<span>' + esc(i.n) + '</span></button>').join('');
    $('libIconMore').hidden = shown.length >= found.length;
  }

  function setIconFilter(value) {
    state.iconFilter = value;
    state.iconShown = PAGE_SIZE;
    renderIcons();
  }

  // ---- images ----

  async function loadImages() {
    if (state.images) { renderImages(); return; }
    if (state.imagesLoading) { await state.imagesLoading; return; }
    const host = $('libImageList');
    host.innerHTML = '<p class="sub" role="status">' + TEXT.loadingImages + '</p>';
    state.imagesLoading = api('/media/images').then((res) => {
      state.images = Array.isArray(res?.groups) ? res.groups : [];
      renderImages();
    }).catch((err) => {
      host.innerHTML = '<p class="sub" role="alert">' + esc(messageOf(err, TEXT.imagesFailed)) + '</p>';
    }).finally(() => { state.imagesLoading = null; });
    await state.imagesLoading;
  }

  function renderImages() {
    const q = state.imageQuery.trim().toLowerCase();
    const groups = (state.images || []).map((g) => ({
      slug: String(g.slug || ''),
      images: (Array.isArray(g.images) ? g.images : []).filter((i) => !q || String(g.slug).toLowerCase().includes(q) || String(i.file).toLowerCase().includes(q)),
    })).filter((g) => g.images.length);
    $('libImageList').innerHTML = groups.length
      ? groups.map((g) => '<div class="lib-img-group"><h3>' + esc(g.slug) + '</h3><div class="lib-imgs">'
        + g.images.map((i) => '<button type="button" class="lib-img" data-path="' + esc(i.url) + '" aria-label="Copy ' + esc(i.url) + '">' + esc(i.file) + '</button>').join('')
        + '</div></div>').join('')
      : '<div class="empty-state"><p>' + (q ? 'No images match your search.' : 'No images in your site yet.') + '</p></div>';
  }

  // The clipboard, with a toast; where it refuses, the toast shows the text to copy by hand.
  async function copyToClip(text, confirmation) {
    try {
      await win.navigator.clipboard.writeText(text);
      toast(confirmation);
    } catch {
      toast(text);
    }
  }

  // ---- wiring ----

  function wire() {
    const tabs = $('libraryBody').querySelector('.lib-tabs');
    tabs.addEventListener('click', (e) => {
      const tab = e.target.closest('[data-pane]');
      if (tab) showPane(tab.dataset.pane);
    });
    tabs.addEventListener('keydown', (e) => {
      const i = PANES.findIndex(([p]) => p === state.pane);
      const step = { ArrowRight: 1, ArrowLeft: -1 }[e.key];
      if (step) { e.preventDefault(); showPane(PANES[(i + step + PANES.length) % PANES.length][0], { focus: true }); }
      else if (e.key === 'Home' || e.key === 'End') { e.preventDefault(); showPane(PANES[e.key === 'Home' ? 0 : PANES.length - 1][0], { focus: true }); }
    });
    $('libMakeFlipbook').addEventListener('click', () => (typeof win.openFlipbookMaker === 'function' ? win.openFlipbookMaker() : toast(TEXT.noMaker)));
    $('libMakeFigure').addEventListener('click', () => toFigurePanel((at) => win.openFigLib(at)));
    $('libMakeInteractive').addEventListener('click', async () => {
      if (typeof win.openInteractiveMaker !== 'function') await ensureScreen?.('editor');
      if (typeof win.openInteractiveMaker === 'function') win.openInteractiveMaker();
      else toast(TEXT.noMaker);
    });
    $('libSavedSearch').addEventListener('input', (e) => { state.query = e.target.value; renderLibSaved(); });
    $('libPane-saved').querySelector('.chips').addEventListener('click', (e) => {
      const chip = e.target.closest('[data-kind]');
      if (!chip) return;
      state.kind = KINDS.includes(chip.dataset.kind) ? chip.dataset.kind : '';
      for (const c of chip.parentElement.children) {
        const on = c === chip;
        c.classList.toggle('on', on);
        c.setAttribute('aria-pressed', String(on));
      }
      renderLibSaved();
    });
    $('libSavedList').addEventListener('click', onSavedClick);
    $('libIconSearch').addEventListener('input', (e) => {
      clearTimeout(state.iconTimer);
      state.iconTimer = setTimeout(() => { state.iconQuery = e.target.value.toLowerCase(); state.iconShown = PAGE_SIZE; renderIcons(); }, 150);
    });
    $('libIconCat').addEventListener('change', (e) => setIconFilter(e.target.value));
    $('libIconChips').addEventListener('click', (e) => {
      const chip = e.target.closest('[data-filter]');
      if (chip) setIconFilter(chip.dataset.filter);
    });
    $('libIconMore').addEventListener('click', () => { state.iconShown += PAGE_SIZE; renderIcons(); });
    $('libIconGrid').addEventListener('click', (e) => {
      const b = e.target.closest('[data-icon]');
      if (b) copyToClip('icon:' + b.dataset.icon, 'Copied “icon:' + b.dataset.icon + '”');
    });
    $('libImageSearch').addEventListener('input', (e) => { state.imageQuery = e.target.value; if (state.images) renderImages(); });
    $('libImageList').addEventListener('click', (e) => {
      const b = e.target.closest('[data-path]');
      if (b) copyToClip(b.dataset.path, 'Copied “' + b.dataset.path + '”');
    });
  }

  // The navigation runs this each time the view opens.
  function initLibrary() {
    if (!$('libraryBody')) { draw(); wire(); }
    showPane(state.pane);
  }

  return {
    draw, wire, initLibrary, renderLibSaved, loadLibInteractives, insertSavedIntoPost, openInteractiveMakerFromSaved,
    saveInteractiveToLibrary, saveFigureToLibrary,
    saveToLibrary: (input) => saveToLibrary(store, input),
    loadSavedLibrary: () => loadSavedLibrary(store),
    listSavedLibrary: (opts) => listSavedLibrary(store, opts),
    deleteFromLibrary: (id) => deleteFromLibrary(store, id),
  };
}

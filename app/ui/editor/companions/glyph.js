// The glyph picker: the icon sprite (drawn flat or as a 3D wireframe by the blog) or the colour
// emoji, searched and paged; the post's glyph and its previews in the rail and the phone sheet.
import { GLYPH_MODES, filterGlyphs, glyphCountLine, glyphImg, glyphPreviewHtml, glyphUse } from './railModel.js';

const PAGE = 120;
const SEARCH_MS = 150;
const SOURCES = { icon: ['/icons-manifest.json', 'Could not load icons.'], emoji: ['/emoji-manifest.json', 'Could not load colour icons.'] };

export function installGlyph(ed) {
  const { doc, win, h, toast, esc } = ed;
  const catalogues = { icon: null, emoji: null };
  const loading = {};
  let mode = 'icon';
  let sheet = null;
  let els = null;
  let hits = [];
  let shown = 0;
  let timer = null;

  const source = (m) => (m === 'emoji' ? 'emoji' : 'icon');

  function build() {
    sheet = ed.surfaces.sheet({ id: 'glyphSheet', title: 'Choose a glyph icon' });
    const search = h('input', { type: 'search', id: 'gpSearch', placeholder: 'Search icons — e.g. rocket, leaf, heart', 'aria-label': 'Search glyphs', autocomplete: 'off' });
    const modes = h('div', { class: 'gp-modes', role: 'group', 'aria-label': 'Glyph style' },
      GLYPH_MODES.map(([value, label]) => h('button', { type: 'button', class: 'gp-mode', 'data-mode': value, 'aria-pressed': 'false', text: label, onclick: () => setMode(value) })));
    const count = h('p', { class: 'gp-count', id: 'gpCount', role: 'status' });
    const grid = h('div', { class: 'gp-grid', id: 'gpGrid' });
    const more = h('button', { type: 'button', class: 'btn sm ghost gp-more', text: 'Show more', hidden: true, onclick: () => drawPage() });
    sheet.body.append(search, modes, count, grid, more);
    search.addEventListener('input', () => { clearTimeout(timer); timer = win.setTimeout(runSearch, SEARCH_MS); });
    els = { search, modes, count, grid, more };
  }

  async function load(m) {
    const key = source(m);
    if (catalogues[key]) return catalogues[key];
    loading[key] ??= (async () => {
      const res = await win.fetch(SOURCES[key][0]);
      if (!res.ok) throw new Error('HTTP ' + res.status);
      const list = await res.json();
      if (!Array.isArray(list)) throw new Error('not a list');
      catalogues[key] = list;
      return list;
    })().finally(() => { loading[key] = null; });
    return loading[key];
  }

  async function showMode() {
    const m = mode;
    for (const b of els.modes.children) b.setAttribute('aria-pressed', String(b.dataset.mode === m));
    els.grid.replaceChildren();
    els.more.hidden = true;
    els.count.textContent = 'Loading…';
    try {
      await load(m);
    } catch {
      if (mode === m) els.count.textContent = SOURCES[source(m)][1];
      return;
    }
    if (mode === m) runSearch();
  }

  function setMode(m) {
    if (m === mode) return;
    mode = m;
    els.search.value = '';
    showMode();
  }

  function runSearch() {
    const list = catalogues[source(mode)];
    if (!list) return;
    hits = filterGlyphs(list, els.search.value);
    shown = 0;
    els.grid.replaceChildren();
    drawPage();
  }

  function tile(r) {
    const art = doc.createElement('span');
    art.className = 'gp-art';
    art.innerHTML = mode === 'emoji' ? glyphImg(r.n) : glyphUse(r.n);
    return h('button', { type: 'button', class: 'gp-tile', title: r.t || r.n, onclick: () => choose(r.n) }, art, h('span', { class: 'gp-name', text: String(r.n).replace(/_/g, ' ') }));
  }

  function drawPage() {
    const next = hits.slice(shown, shown + PAGE);
    els.grid.append(...next.map(tile));
    shown += next.length;
    els.more.hidden = shown >= hits.length;
    els.count.textContent = glyphCountLine(hits.length, shown, mode === 'emoji');
  }

  function choose(name) {
    const [prefix, , word] = GLYPH_MODES.find(([v]) => v === mode);
    ed.state.meta.glyph = prefix + ':' + name;
    syncGlyphUI();
    ed.markDirty();
    sheet.close();
    toast('Glyph set ✓ (' + word + ')');
  }

  function openGlyphPicker() {
    for (const fn of ['closePicker', 'closeAiDraft', 'closeStructureNotes', 'closeInteractiveLibrary', 'closePreviewSheet', 'closeFigureLibrary']) {
      try { (ed[fn] || win[fn])?.(); } catch {}
    }
    if (!sheet) build();
    sheet.open();
    showMode();
    win.setTimeout(() => els.search.focus(), 50);
  }
  const closeGlyphPicker = () => sheet?.close();

  function syncGlyphUI() {
    for (const el of doc.querySelectorAll('[data-glyph-preview]')) el.innerHTML = glyphPreviewHtml(ed.state.meta.glyph, esc);
  }

  function clearGlyph() {
    ed.state.meta.glyph = '';
    syncGlyphUI();
    ed.markDirty();
  }

  Object.assign(ed, { syncGlyphUI, openGlyphPicker, clearGlyph });
  return { openGlyphPicker, closeGlyphPicker, syncGlyphUI, clearGlyph, glyphUse, glyphImg };
}

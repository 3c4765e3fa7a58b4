// The quote library panel: search, theme and tone chips, the author list, and a picked quote into
// a quote block or handed to a caller.
import { makeOverlay } from './overlay.js';

const MAX_ROWS = 240;
const escHtml = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

export function installQuotes(ed) {
  const { win, h, toast } = ed;
  let panel = null;
  let els = null;
  let lib = null;
  let target = null;
  const facets = { themes: [], tones: [], authors: [], query: '' };

  function build() {
    panel = makeOverlay(ed, { id: 'quoteOverlay', title: 'Quote library', cls: 'ql-card', onClose: () => { target = null; } });
    const search = h('input', { type: 'search', id: 'qlSearch', class: 'ql-search', placeholder: 'Try courage, Austen, science…', 'aria-label': 'Search quotes', autocomplete: 'off' });
    const author = h('select', { id: 'qlAuthor', 'aria-label': 'Author' });
    const themes = h('div', { class: 'ql-chips', id: 'qlThemes', role: 'group', 'aria-label': 'Themes' });
    const tones = h('div', { class: 'ql-chips', id: 'qlTones', role: 'group', 'aria-label': 'Tones' });
    const clear = h('button', { type: 'button', class: 'btn sm ghost', text: 'Clear filters' });
    const count = h('p', { class: 'ql-count', id: 'qlCount', role: 'status' });
    const results = h('div', { class: 'ql-results', id: 'qlResults' });
    panel.body.append(search,
      h('p', { class: 'ql-facet', text: 'Theme' }), themes,
      h('p', { class: 'ql-facet', text: 'Tone' }), tones,
      h('div', { class: 'ql-row' }, author, clear), count, results);
    panel.foot.remove();
    search.addEventListener('input', () => { facets.query = search.value; drawResults(); });
    author.addEventListener('change', () => { facets.authors = author.value ? [author.value] : []; drawResults(); });
    clear.addEventListener('click', () => { reset(); drawChips(); drawResults(); });
    els = { search, author, themes, tones, count, results };
  }

  function reset() {
    facets.themes = []; facets.tones = []; facets.authors = []; facets.query = '';
    els.search.value = '';
    els.author.value = '';
  }

  function chipRow(box, list, key) {
    box.replaceChildren(...list.map(({ value, count }) => {
      const on = facets[key].includes(value);
      return h('button', { type: 'button', class: 'ql-chip' + (on ? ' on' : ''), 'aria-pressed': String(on),
        onclick: () => {
          facets[key] = on ? facets[key].filter((v) => v !== value) : [...facets[key], value];
          drawChips();
          drawResults();
        } }, value, h('span', { class: 'ql-n', text: String(count) }));
    }));
  }

  function drawChips() {
    chipRow(els.themes, lib.themeFacets(), 'themes');
    chipRow(els.tones, lib.toneFacets(), 'tones');
  }

  function drawResults() {
    const hits = lib.filterQuotes(facets);
    els.count.textContent = hits.length + (hits.length === 1 ? ' quote' : ' quotes');
    els.results.replaceChildren();
    if (!hits.length) {
      els.results.append(h('p', { class: 'ql-empty', text: 'No quotes match these filters. Try clearing one.' }));
      return;
    }
    for (const q of hits.slice(0, MAX_ROWS)) {
      const attribution = lib.formatAttribution(q);
      els.results.append(h('button', { type: 'button', class: 'ql-hit', onclick: () => pick(q) },
        h('span', { class: 'ql-text', text: '“' + q.text + '”' }),
        attribution || q.tone ? h('span', { class: 'ql-meta' },
          attribution ? h('span', { class: 'ql-by', text: '— ' + attribution }) : null,
          q.tone ? h('span', { class: 'ql-tone', text: q.tone }) : null) : null));
    }
    if (hits.length > MAX_ROWS) els.results.append(h('p', { class: 'ql-more', text: 'Showing the first ' + MAX_ROWS + ' — narrow with a search or filter to see more.' }));
  }

  function pick(q) {
    const t = target;
    const { text, cite } = lib.quoteForInsert(q);
    if (typeof t === 'function') {
      panel.close();
      t({ text, cite });
      return;
    }
    const block = typeof t === 'string' ? ed.state.doc.blocks.find((b) => b && b.id === t) : t;
    panel.close();
    if (!block) return;
    ed.pushHistory?.();
    block.html = escHtml(text);
    block.cite = cite;
    ed.markDirty();
    ed.renderBlocks();
    ed.selectBlock(block.id);
    toast('Quote inserted');
  }

  // target: a quote block (or its id), or a function receiving {text, cite}.
  async function openQuoteLibrary(t) {
    let handle;
    try { handle = win.__studioQuotes ? await win.__studioQuotes : null; } catch { handle = null; }
    if (!handle || typeof handle.filterQuotes !== 'function') { toast('Quote library unavailable'); return; }
    lib = handle;
    if (!panel) build();
    target = t;
    reset();
    els.author.replaceChildren(h('option', { value: '', text: 'All authors' }),
      ...lib.authorFacets().map(({ value, count }) => h('option', { value, text: value + ' (' + count + ')' })));
    drawChips();
    drawResults();
    panel.open();
    panel.focusLater(els.search);
  }
  const closeQuoteLibrary = () => panel?.close();

  return { openQuoteLibrary, closeQuoteLibrary };
}

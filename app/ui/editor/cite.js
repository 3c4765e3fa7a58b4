// Citation markers on the canvas: adding references, numbering the markers by first use (only those
// the blog numbers), inserting a marker, and the cite popover of the formatting bar.
import { addCitation as addTo, citeMarkerHtml, getCitation as getFrom, renumberCiteMarkers as renumberIn, EMPTY_REFERENCE } from '../../../src/lib/citations.js';
import { rangeIn } from './dom.js';

const EXAMPLE_REF = 'Smith J, Jones A, et al. Title of the article. J Short Name. 2020;12(3):201-9.';

export function installCite(ed) {
  const { doc, win, h } = ed;
  let pop = null;
  const citations = () => (Array.isArray(ed.state.meta.citations) ? ed.state.meta.citations : (ed.state.meta.citations = []));

  function addCitation(text) {
    const { citations: next, id } = addTo(citations(), text);
    ed.state.meta.citations = next;
    ed.markDirty();
    return id;
  }
  const getCitation = (id) => getFrom(citations(), id);

  // The canvas's markers numbered by first use; the cited ids in that order.
  function renumberCiteMarkers() {
    const list = doc.getElementById('blockList');
    return list ? renumberIn(list, citations()) : [];
  }

  function insertCiteMarkerAt(editable, range, id) {
    const box = doc.createElement('template');
    box.innerHTML = citeMarkerHtml(id, '1');
    const marker = box.content.firstElementChild;
    if (range && editable.contains(range.commonAncestorContainer)) {
      range.collapse(false);
      range.insertNode(marker);
      const after = doc.createRange();
      after.setStartAfter(marker);
      after.collapse(true);
      const sel = win.getSelection();
      sel.removeAllRanges();
      sel.addRange(after);
    } else {
      editable.append(marker);
    }
    renumberCiteMarkers();
    return marker;
  }

  function closeCitePopover() {
    if (!pop) return;
    pop.el.remove();
    doc.removeEventListener('mousedown', pop.outside, true);
    pop = null;
  }

  function openCitePopover(editable, anchor, onApply) {
    closeCitePopover();
    const range = rangeIn(win, editable)?.cloneRange() || null;
    const opener = doc.activeElement;
    const apply = () => {
      if (typeof onApply === 'function') onApply();
      else {
        const id = editable.closest('.block')?.dataset.id;
        const block = ed.state.doc.blocks.find((b) => b && b.id === id);
        if (block) ed.syncEditable(editable, block);
      }
      ed.hideFormatBar?.();
    };
    const cite = (id) => {
      closeCitePopover();
      editable.focus({ preventScroll: true });
      insertCiteMarkerAt(editable, range, id);
      apply();
    };
    const refs = citations();
    const rows = refs.map((c, i) => {
      const row = h('button', { type: 'button', class: 'cp-row' },
        h('b', { text: (i + 1) + '.' }), h('span', { text: String(c.text || '').trim() || EMPTY_REFERENCE }));
      row.addEventListener('mousedown', (e) => { e.preventDefault(); cite(c.id); });
      row.addEventListener('click', (e) => { if (e.detail === 0) cite(c.id); });
      return row;
    });
    const area = h('textarea', { class: 'cp-new', rows: '2', placeholder: EXAMPLE_REF, 'aria-label': 'New reference' });
    const add = h('button', { type: 'button', class: 'btn sm cp-add', text: 'Add & cite' });
    const addAndCite = () => {
      const text = area.value.trim();
      if (!text) { area.focus(); return; }
      cite(addCitation(text));
    };
    add.addEventListener('click', addAndCite);
    area.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) { e.preventDefault(); addAndCite(); }
      else if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); closeCitePopover(); }
    });
    const el = h('div', { class: 'be-citepop', role: 'dialog', 'aria-label': 'Cite a reference' },
      refs.length ? [h('p', { class: 'cp-label', text: 'Cite a reference' }), h('div', { class: 'cp-list' }, rows)] : null,
      h('p', { class: 'cp-label', text: refs.length ? 'Or add a new one' : 'Add a reference' }), area, h('div', { class: 'cp-acts' }, add));
    doc.body.append(el);
    const a = (anchor || editable).getBoundingClientRect();
    el.style.left = Math.max(6, Math.min(a.left, win.innerWidth - el.offsetWidth - 6)) + 'px';
    el.style.top = Math.max(6, Math.min(a.bottom + 6, win.innerHeight - el.offsetHeight - 6)) + 'px';
    // a click outside closes it, except the very click that opened it
    const outside = (e) => { if (pop && !el.contains(e.target) && !(anchor && anchor.contains(e.target))) closeCitePopover(); };
    doc.addEventListener('mousedown', outside, true);
    pop = { el, outside, opener };
    if (!refs.length) win.setTimeout(() => { if (pop?.el === el) area.focus(); }, 30);
    return el;
  }

  Object.assign(ed, { addCitation, getCitation, renumberCiteMarkers, insertCiteMarkerAt, openCitePopover, closeCitePopover });
  return { addCitation, getCitation, renumberCiteMarkers, citedIds: renumberCiteMarkers, insertCiteMarkerAt, openCitePopover, closeCitePopover };
}

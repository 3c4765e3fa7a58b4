// Citation markers on the canvas: adding references, numbering the markers by first use (only those
// the blog numbers), inserting a marker, and the cite popover of the formatting bar.
import { addCitation as addTo, citeMarkerHtml, getCitation as getFrom, renumberCiteMarkers as renumberIn, EMPTY_REFERENCE } from '../../../../src/lib/citations.js';
import { LOOKUP_MESSAGES, bareDoi, makeCrossref } from '../../../../src/lib/citations/crossref.js';
import { rangeIn } from '../dom.js';

const EXAMPLE_REF = 'Smith J, Jones A, et al. Title of the article. J Short Name. 2020;12(3):201-9.';

export const CITE_MESSAGES = Object.freeze({
  hint: 'A DOI (10.xxxx/…) or its doi.org address is looked up on Crossref.',
  looking: 'Looking up the DOI on Crossref…',
  keptTyped: 'You can cite it as typed instead.',
  addedLater: 'Reference added from DOI ✓ — cite it with “[1] Cite”.',
  keptLater: 'The DOI is kept as typed in References.',
});

export function installCite(ed) {
  const { doc, win, h } = ed;
  const crossref = makeCrossref({ fetch: (...a) => win.fetch(...a) });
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
    const area = h('textarea', { class: 'cp-new', rows: '2', placeholder: EXAMPLE_REF, 'aria-label': 'New reference', 'aria-describedby': 'cpHint' });
    const add = h('button', { type: 'button', class: 'btn sm cp-add', text: 'Add & cite' });
    const asTyped = h('button', { type: 'button', class: 'btn sm ghost cp-typed', text: 'Cite as typed', hidden: true });
    const status = h('p', { class: 'cp-status', role: 'status' });
    const manage = h('button', { type: 'button', class: 'cp-manage', text: 'Manage references…' });
    const open = () => pop?.el === el;
    const busy = (on) => {
      ed.setBusy?.(add, on);
      add.textContent = on ? 'Looking up…' : 'Add & cite';
      area.readOnly = on;
      status.textContent = on ? CITE_MESSAGES.looking : '';
      status.classList.remove('err');
    };
    // A DOI is looked up and cited as the reference it names; a failure keeps what was typed and says why.
    async function lookUpAndCite(text, doi) {
      asTyped.hidden = true;
      busy(true);
      let ref;
      try {
        ref = await crossref.referenceFromDoi(doi);
      } catch (err) {
        const why = String(err?.message || err);
        if (!open()) { addCitation(text); ed.toast(why + ' ' + CITE_MESSAGES.keptLater); return; }
        busy(false);
        status.textContent = why + ' ' + CITE_MESSAGES.keptTyped;
        status.classList.add('err');
        asTyped.hidden = false;
        area.focus();
        return;
      }
      if (!open()) { addCitation(ref); ed.toast(CITE_MESSAGES.addedLater); return; }
      cite(addCitation(ref));
      ed.toast(LOOKUP_MESSAGES.added);
    }
    const addAndCite = () => {
      if (add.disabled) return;
      const text = area.value.trim();
      if (!text) { area.focus(); return; }
      const doi = bareDoi(text);
      if (doi) lookUpAndCite(text, doi);
      else cite(addCitation(text));
    };
    add.addEventListener('click', addAndCite);
    asTyped.addEventListener('click', () => { const text = area.value.trim(); if (text) cite(addCitation(text)); else area.focus(); });
    manage.addEventListener('click', () => { closeCitePopover(); ed.openRefsManager?.(); });
    area.addEventListener('input', () => { if (!asTyped.hidden) { asTyped.hidden = true; status.textContent = ''; } });
    area.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) { e.preventDefault(); addAndCite(); }
      else if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); closeCitePopover(); }
    });
    const el = h('div', { class: 'be-citepop', role: 'dialog', 'aria-label': 'Cite a reference' },
      refs.length ? [h('p', { class: 'cp-label', text: 'Cite a reference' }), h('div', { class: 'cp-list' }, rows)] : null,
      h('p', { class: 'cp-label', text: refs.length ? 'Or add a new one' : 'Add a reference' }), area,
      h('p', { class: 'sub cp-hint', id: 'cpHint', text: CITE_MESSAGES.hint }), status,
      h('div', { class: 'cp-acts' }, asTyped, add), h('div', { class: 'cp-foot' }, manage));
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

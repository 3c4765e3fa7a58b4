// The references panel: the post's references in list order with their footnote numbers, editing,
// moving, deleting (markers too), tidying through the AI, and adding one from a DOI.
import { deleteCitation as deleteFrom, moveCitation, tidyRequest, TIDY_MESSAGES, citedIds } from '../../../../src/lib/citations.js';
import { LOOKUP_MESSAGES, makeCrossref, resolveReference } from '../../../../src/lib/citations/crossref.js';
import { makeOverlay } from './overlay.js';

const HINT_HTML = 'Numbering is automatic — references are numbered <b>by first use</b> in the text. Cite a reference with the <b>“[1] Cite”</b> button on a text block. Only cited references appear as footnotes.';

export function installRefs(ed) {
  const { win, h, api, toast } = ed;
  const crossref = makeCrossref({ fetch: (...a) => win.fetch(...a) });
  const citations = () => (Array.isArray(ed.state.meta.citations) ? ed.state.meta.citations : (ed.state.meta.citations = []));
  const busy = new Set();
  let panel = null;
  let els = null;

  function build() {
    panel = makeOverlay(ed, { id: 'refsOverlay', title: 'References & footnotes', cls: 'refs-card' });
    const hint = h('p', { class: 'refs-hint' });
    hint.innerHTML = HINT_HTML;
    const field = h('input', { type: 'text', id: 'refsLookup', placeholder: 'Paste a DOI or PubMed ID — e.g. 10.1038/nature12373', 'aria-label': 'DOI or PubMed ID', autocomplete: 'off' });
    const look = h('button', { type: 'button', class: 'btn sm', id: 'refsLookupBtn', text: 'Look up' });
    const list = h('div', { class: 'refs-list', id: 'refsList' });
    const area = h('textarea', { id: 'refsNew', rows: '2', placeholder: 'Vancouver-style reference, e.g. Smith J, Jones A. Title. J Short Name. 2020;12(3):201-9.', 'aria-label': 'New reference' });
    const add = h('button', { type: 'button', class: 'btn sm', id: 'refsAdd' }, ed.icon?.('plus'), ' Add reference');
    const addTidy = h('button', { type: 'button', class: 'btn sm ghost', id: 'refsAddTidy', text: '✦ Add & Tidy' });
    const done = h('button', { type: 'button', class: 'btn', text: 'Done' });
    panel.body.append(hint,
      h('div', { class: 'refs-look' }, h('div', { class: 'refs-look-row' }, field, look),
        h('p', { class: 'sub', text: 'DOI works anywhere (Crossref). For a PubMed ID, paste the full reference and use ✦ Tidy instead.' })),
      list, h('div', { class: 'refs-add' }, area, h('div', { class: 'refs-add-acts' }, add, addTidy)));
    panel.foot.append(done);
    done.addEventListener('click', () => closeRefsManager());
    look.addEventListener('click', () => lookupReference());
    field.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); lookupReference(); } });
    const addNew = () => {
      const text = area.value.trim();
      if (!text) { area.focus(); return null; }
      const id = ed.addCitation(text);
      area.value = '';
      draw();
      area.focus();
      return id;
    };
    add.addEventListener('click', addNew);
    addTidy.addEventListener('click', () => { const id = addNew(); if (id) tidyCitation(id); });
    els = { field, look, list, area };
  }

  function draw() {
    if (!els) return;
    const refs = citations();
    const order = citedIds(ed.state.doc.blocks, refs);
    els.list.replaceChildren();
    if (!refs.length) {
      els.list.append(h('p', { class: 'refs-empty', text: 'No references yet. Add one below, then cite it with the [1] button on a text block.' }));
      return;
    }
    refs.forEach((c, i) => {
      const n = order.indexOf(c.id) + 1;
      const num = n ? h('b', { class: 'refs-num', title: 'Footnote ' + n, text: n + '.' }) : h('b', { class: 'refs-num uncited', title: 'Not cited in the text yet', text: '—' });
      const text = h('textarea', { rows: '2', class: 'refs-text', 'aria-label': 'Reference ' + (i + 1), value: c.text || '' });
      text.addEventListener('input', () => { c.text = text.value; ed.markDirty(); ed.renumberCiteMarkers(); });
      const isBusy = busy.has(c.id);
      const btn = (label, title, run, extra = {}) => h('button', { type: 'button', class: 'refs-act', title, 'aria-label': title, text: label, onclick: run, ...extra });
      const move = (delta) => { ed.state.meta.citations = moveCitation(citations(), i, delta); ed.markDirty(); draw(); };
      els.list.append(h('div', { class: 'refs-row' + (isBusy ? ' busy' : ''), 'data-id': c.id }, num, text,
        h('div', { class: 'refs-acts' },
          btn(isBusy ? '…' : '✦', 'Tidy with AI — reformat to clean Vancouver', () => tidyCitation(c.id), { class: 'refs-act tidy', disabled: isBusy }),
          btn('▲', 'Move up', () => move(-1), { disabled: i === 0 }),
          btn('▼', 'Move down', () => move(1), { disabled: i === refs.length - 1 }),
          btn('✕', 'Delete reference', () => deleteCitation(c.id), { class: 'refs-act del' }))));
    });
  }

  function openRefsManager() {
    if (!panel) build();
    draw();
    panel.open();
    panel.focusLater(els.field);
  }
  const closeRefsManager = () => panel?.close();

  async function deleteCitation(id) {
    const out = deleteFrom(ed.state.doc.blocks, citations(), id);
    if (out.cited) {
      const ok = await ed.zundConfirm({ title: 'This reference is cited in the text.', text: 'Deleting it removes the citation marker(s) too. Continue?', okText: 'Delete', danger: true });
      if (!ok) return;
    }
    // each block keeps its own object; only the html of blocks that held the marker changes
    const byId = new Map(out.blocks.map((b) => [b?.id, b]));
    for (const b of ed.state.doc.blocks) {
      const next = byId.get(b?.id);
      if (next && next !== b && typeof next.html === 'string') b.html = next.html;
    }
    ed.state.meta.citations = citations().filter((c) => c.id !== id);
    ed.markDirty();
    ed.renderBlocks();
    draw();
  }

  async function tidyCitation(id) {
    const c = ed.getCitation(id);
    const body = tidyRequest(c?.text);
    if (!body) { toast(TIDY_MESSAGES.tooShort); return; }
    busy.add(id);
    draw();
    try {
      const res = await api('/citations/format', { method: 'POST', body: JSON.stringify(body) });
      const text = typeof res === 'string' ? res : res?.text;
      const now = ed.getCitation(id);
      if (text && now) {
        now.text = String(text).trim();
        ed.markDirty();
        ed.renumberCiteMarkers();
        toast(TIDY_MESSAGES.done);
      }
    } catch (err) {
      ed.showError(err, { title: TIDY_MESSAGES.failedTitle, onRetry: () => tidyCitation(id) });
    } finally {
      busy.delete(id);
      draw();
    }
  }

  async function lookupReference() {
    if (!els) build();
    const { field, look } = els;
    const value = field.value.trim();
    if (!value) { field.focus(); return; }
    look.textContent = '…';
    look.disabled = field.disabled = true;
    try {
      const out = await resolveReference(value, { crossref });
      if (out.kind === 'toast') toast(out.message);
      else if (out.kind === 'reference') {
        ed.addCitation(out.text);
        field.value = '';
        draw();
        toast(LOOKUP_MESSAGES.added);
      }
    } catch (err) {
      ed.showError(err?.kind ? err : String(err?.message || err), { title: 'Look-up failed', onRetry: () => lookupReference() });
    } finally {
      look.textContent = 'Look up';
      look.disabled = field.disabled = false;
      field.focus();
    }
  }

  const isOpen = () => !!panel?.isOpen;
  Object.assign(ed, { openRefsManager, closeRefsManager, redrawRefs: () => isOpen() && draw() });
  return { openRefsManager, closeRefsManager, openReferences: openRefsManager, tidyCitation, deleteCitation, lookupReference };
}

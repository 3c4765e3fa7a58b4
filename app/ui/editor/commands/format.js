// The floating formatting bar over a selection in text and quote blocks, inline code, the link
// popover with its search of the author's posts, and type-to-convert.
import { inlineMdToHtml } from '../../../../src/lib/blocks/inline.js';
import { autoformatFor, linkHref, postHref, searchPosts } from '../model.js';
import { placeCaret, rangeIn, textBefore } from '../dom.js';

const EDITABLES = '.be-ce, .be-quote-ce';
const QUIET_MS = 150;

export function installFormat(ed) {
  const { doc, win, h, api } = ed;
  let bar = null;
  let pop = null;
  let timer = null;

  const editorShown = () => !!doc.getElementById('v-editor')?.classList.contains('on');
  const editableOf = (node) => (node?.nodeType === 1 ? node : node?.parentElement)?.closest?.(EDITABLES) || null;
  const blockOf = (el) => {
    const id = el?.closest('.block')?.dataset.id;
    return ed.state.doc.blocks.find((b) => b && b.id === id) || null;
  };

  // Writes the editable back into its block.
  function syncFrom(el) {
    const block = blockOf(el);
    if (block) ed.syncEditable(el, block);
  }

  function currentEditable() {
    const sel = win.getSelection();
    if (!sel || !sel.rangeCount || sel.isCollapsed) return null;
    const el = editableOf(sel.anchorNode);
    return el && el === editableOf(sel.focusNode) && sel.toString().trim() ? el : null;
  }

  function button(icon, label, run) {
    const b = h('button', { type: 'button', class: 'sf-btn', title: label, 'aria-label': label }, icon.length > 2 ? ed.icon(icon) : h('span', { text: icon }));
    // mouse-down acts, so the editable keeps its focus and selection
    b.addEventListener('mousedown', (e) => { e.preventDefault(); run(); });
    b.addEventListener('click', (e) => { if (e.detail === 0) run(); });
    return b;
  }

  function ensureBar() {
    if (bar) return bar;
    bar = h('div', { id: 'selFmt', class: 'sel-fmt', role: 'toolbar', 'aria-label': 'Format text', hidden: true },
      button('bold', 'Bold', () => command('bold')),
      button('italic', 'Italic', () => command('italic')),
      button('code', 'Inline code', () => { const el = currentEditable(); if (el) { wrapInlineCode(el); syncFrom(el); } }),
      button('link', 'Link', () => { const el = currentEditable(); if (el) openLinkPopover(el, bar, () => syncFrom(el)); }),
      h('span', { class: 'sf-cite-slot' }));
    doc.body.append(bar);
    return bar;
  }

  function command(name) {
    const el = currentEditable();
    if (!el) return;
    doc.execCommand(name, false);
    syncFrom(el);
  }

  function hideBar() {
    if (pop) return;
    if (bar) bar.hidden = true;
  }

  function showBar(el) {
    const b = ensureBar();
    const slot = b.querySelector('.sf-cite-slot');
    slot.replaceChildren();
    if (el.classList.contains('be-ce') && typeof win.openCitePopover === 'function') {
      slot.append(button('[1]', 'Cite', () => win.openCitePopover(el, b)));
    }
    b.hidden = false;
    const r = win.getSelection().getRangeAt(0).getBoundingClientRect();
    const w = b.offsetWidth;
    const hgt = b.offsetHeight;
    const vw = win.innerWidth;
    const vh = win.innerHeight;
    const ai = doc.querySelector('.ai-inline-bar:not([hidden])');
    const aiBox = ai ? ai.getBoundingClientRect() : null;
    const above = (aiBox && aiBox.bottom <= r.top + 1 ? aiBox.top : r.top) - 8 - hgt;
    let top = above;
    if (above < 6) top = Math.min(vh - 6 - hgt, (aiBox && aiBox.top >= r.bottom - 1 ? aiBox.bottom : r.bottom) + 8);
    const left = Math.min(Math.max(6, r.left + r.width / 2 - w / 2), vw - 6 - w);
    b.style.left = left + 'px';
    b.style.top = top + 'px';
  }

  // A selection scrolled out of the window gets no bar: placed at the window's edge it would point at nothing.
  function inView() {
    const r = win.getSelection().getRangeAt(0).getBoundingClientRect();
    return r.bottom > 0 && r.top < win.innerHeight;
  }

  function onSelection() {
    clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      if (pop) return;
      const el = editorShown() ? currentEditable() : null;
      if (el && inView()) showBar(el);
      else hideBar();
    }, QUIET_MS);
  }

  // Inline code: unwraps a code element holding the selection, else wraps the selection in one.
  function wrapInlineCode(el) {
    const range = rangeIn(win, el);
    if (!range || range.collapsed) return;
    const node = range.commonAncestorContainer;
    const code = (node.nodeType === 1 ? node : node.parentElement)?.closest('code');
    const sel = win.getSelection();
    if (code && el.contains(code)) {
      const text = doc.createTextNode(code.textContent);
      code.replaceWith(text);
      const r = doc.createRange();
      r.selectNodeContents(text);
      sel.removeAllRanges();
      sel.addRange(r);
      return;
    }
    const wrap = doc.createElement('code');
    wrap.textContent = range.toString();
    range.deleteContents();
    range.insertNode(wrap);
    const r = doc.createRange();
    r.selectNodeContents(wrap);
    sel.removeAllRanges();
    sel.addRange(r);
  }

  function closeLinkPopover() {
    if (!pop) return;
    pop.el.remove();
    pop = null;
  }

  // The link popover under the bar: an address, or a search of the author's posts.
  function openLinkPopover(el, anchor, onApply) {
    closeLinkPopover();
    const range = rangeIn(win, el)?.cloneRange() || null;
    const node = range?.commonAncestorContainer;
    const link = (node?.nodeType === 1 ? node : node?.parentElement)?.closest('a');
    const existing = link && el.contains(link) ? link : null;
    const input = h('input', { type: 'text', class: 'lp-input', placeholder: 'https://…', 'aria-label': 'Link address', value: existing?.getAttribute('href') || '' });
    const apply = h('button', { type: 'button', class: 'lp-go', text: existing ? 'Update' : 'Link' });
    const remove = existing ? h('button', { type: 'button', class: 'lp-remove', text: 'Remove' }) : null;
    const toggle = h('button', { type: 'button', class: 'lp-toggle', 'aria-pressed': 'false' }, ed.icon?.('search'), ' Link to a post');
    const hits = h('div', { class: 'lp-hits', role: 'listbox', 'aria-label': 'Posts', hidden: true });
    const box = h('div', { class: 'be-linkpop', role: 'dialog', 'aria-label': 'Link' }, h('div', { class: 'lp-row' }, input, apply, remove), toggle, hits);
    doc.body.append(box);
    const state = { el: box, mode: 'url', posts: null, hits: [], active: 0 };
    pop = state;
    const place = () => {
      const a = anchor.getBoundingClientRect();
      box.style.left = Math.max(6, Math.min(a.left, win.innerWidth - box.offsetWidth - 6)) + 'px';
      box.style.top = Math.min(a.bottom + 6, win.innerHeight - box.offsetHeight - 6) + 'px';
    };
    place();

    const restore = () => {
      if (!range) return;
      el.focus({ preventScroll: true });
      const sel = win.getSelection();
      sel.removeAllRanges();
      sel.addRange(range);
    };
    state.cancel = () => { closeLinkPopover(); restore(); };
    const finish = () => {
      closeLinkPopover();
      onApply?.();
      hideBar();
    };
    const applyHref = (href) => {
      if (existing) existing.setAttribute('href', href);
      else {
        restore();
        if (range && !range.collapsed) doc.execCommand('createLink', false, href);
      }
      finish();
    };
    const applyValue = () => {
      const href = linkHref(input.value);
      if (href === null) { closeLinkPopover(); restore(); return; }
      applyHref(href);
    };

    function drawHits() {
      hits.replaceChildren();
      if (state.posts === null) { hits.append(h('p', { class: 'sub', text: 'Loading posts…' })); return; }
      state.hits = searchPosts(state.posts, input.value);
      if (!state.hits.length) { hits.append(h('p', { class: 'sub', text: 'No matching posts.' })); return; }
      state.active = Math.min(state.active, state.hits.length - 1);
      state.hits.forEach((p, i) => {
        const row = h('div', { class: 'lp-hit' + (i === state.active ? ' on' : ''), role: 'option', 'aria-selected': String(i === state.active) },
          h('b', { text: (p.title || p.slug) + (p.draft ? ' · draft' : '') }), h('span', { class: 'sub', text: postHref(p.slug) }));
        row.addEventListener('mousedown', (e) => { e.preventDefault(); applyHref(postHref(p.slug)); });
        hits.append(row);
      });
    }

    async function searchMode() {
      state.mode = 'search';
      toggle.setAttribute('aria-pressed', 'true');
      input.placeholder = 'Search your posts by title…';
      input.setAttribute('aria-label', 'Search your posts by title');
      input.value = '';
      hits.hidden = false;
      apply.hidden = true;
      input.focus();
      drawHits();
      if (state.posts === null) {
        let list = [];
        try { list = await api('/posts'); } catch {}
        if (pop !== state) return;
        state.posts = Array.isArray(list) ? list : [];
        drawHits();
      }
      place();
    }

    input.addEventListener('input', () => { if (state.mode === 'search') { state.active = 0; drawHits(); } });
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); state.cancel(); return; }
      if (state.mode === 'search' && (e.key === 'ArrowDown' || e.key === 'ArrowUp') && state.hits.length) {
        e.preventDefault();
        state.active = (state.active + (e.key === 'ArrowDown' ? 1 : -1) + state.hits.length) % state.hits.length;
        drawHits();
        return;
      }
      if (e.key === 'Enter') {
        e.preventDefault();
        if (state.mode === 'search') { if (state.hits[state.active]) applyHref(postHref(state.hits[state.active].slug)); } else applyValue();
      }
    });
    apply.addEventListener('click', applyValue);
    remove?.addEventListener('click', () => {
      existing.replaceWith(...existing.childNodes);
      finish();
    });
    toggle.addEventListener('click', () => { if (state.mode !== 'search') searchMode(); });
    win.requestAnimationFrame(() => { input.focus(); input.select(); });
    return state;
  }

  // Type-to-convert: "#", "##", "###", ">" or a rule of dashes, then Space.
  function maybeAutoformat(e, block, el) {
    if (e.key !== ' ' || e.ctrlKey || e.metaKey || e.altKey || e.isComposing || e.defaultPrevented) return false;
    const range = rangeIn(win, el);
    if (!range || !range.collapsed) return false;
    const conv = autoformatFor(textBefore(el, range), el.textContent);
    if (!conv) return false;
    e.preventDefault();
    for (const k of Object.keys(block)) if (k !== 'id') delete block[k];
    if (conv.type === 'heading') Object.assign(block, { type: 'heading', level: conv.level, text: conv.rest });
    else if (conv.type === 'quote') Object.assign(block, { type: 'quote', html: inlineMdToHtml(conv.rest), cite: '' });
    else block.type = 'divider';
    ed.state.selectedId = block.id;
    ed.renderBlocks();
    ed.markDirty();
    if (conv.type !== 'divider') ed.focusBlock(block.id, 'end');
    else ed.focusBlock(block.id, 'end', { grip: true });
    return true;
  }

  doc.addEventListener('selectionchange', onSelection);
  // The rewrite bar may settle after this one: it asks for this one to be placed again beside it.
  ed.placeFormatBar = () => {
    const el = bar && !bar.hidden && !pop && editorShown() ? currentEditable() : null;
    if (el) showBar(el);
  };
  // A fixed bar would stay where the selection was: it hides while the page moves and, if it was showing or
  // about to, comes back beside the selection once the page is still. A bar closed with Escape stays closed.
  win.addEventListener('scroll', () => {
    if (pop) return;
    const wanted = (bar && !bar.hidden) || timer !== null;
    hideBar();
    if (wanted) onSelection();
  }, { passive: true, capture: true });
  // (asked only while the bar shows: reading the selection lays the page out)
  doc.addEventListener('focusout', () => {
    if (!bar || bar.hidden) return;
    win.setTimeout(() => { if (!pop && !currentEditable()) hideBar(); }, 0);
  });
  doc.addEventListener('mousedown', (e) => {
    if (pop && !pop.el.contains(e.target) && !bar?.contains(e.target)) closeLinkPopover();
  }, true);

  // Escape: the link popover first, then the bar. Hiding the bar drops a selection check still
  // waiting (the popover's closing puts the selection back), which would show it again.
  function escape() {
    if (pop) { pop.cancel(); return true; }
    if (bar && !bar.hidden) {
      clearTimeout(timer);
      timer = null;
      bar.hidden = true;
      return true;
    }
    return false;
  }

  Object.assign(ed, { wrapInlineCode, openLinkPopover, closeLinkPopover, maybeAutoformat, placeCaretEnd: (el) => placeCaret(win, el, true), formatEscape: escape, hideFormatBar: hideBar });
}

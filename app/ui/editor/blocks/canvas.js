// blocks/: the canvas and each block type's editor, the media that fills them, and paste. Of the
// rest of the editor they import only ../model.js and ../dom.js; the session and commands come through ed.

// The block canvas: cards with their type tag and editor body between insert points, selection,
// inserting, moving and deleting blocks, and the undo steps of those changes.
import { CARDS, cardEditor } from '../dom.js';
import { defaults } from '../model.js';
import { makeEditors } from './editors.js';
import { makeMedia, resizeToBase64 } from './media.js';
import { EAGER_BLOCKS, laterMarkup, makeLaterRuns } from './laterRuns.js';

const FIELD = 'input, textarea, select, button:not(.htag), a, label, [contenteditable="true"], .be-drop';
// Cards are held in runs of this many (each card after its insert point): the browser skips a run out
// of view as one element, which costs far less than skipping each card on its own.
const RUN = 50;
// A long post's first run holds what a screen shows, so the first frame builds no more editors than that.
const FIRST_RUN = 20;

export function installCanvas(ed) {
  const { doc, win, h, toast } = ed;
  const E = makeEditors(ed);
  const M = makeMedia(ed, E);
  const blocks = () => ed.state.doc.blocks;
  const listEl = () => doc.getElementById('blockList');
  const indexOf = (id) => blocks().findIndex((b) => b && b.id === id);
  const byType = {
    heading: E.edHeading, text: E.edText, image: M.edImage, quote: E.edQuote, gallery: M.edGallery, embed: M.edEmbed,
    video: (b, s) => (win.edVideo || E.edVideo)(b, s), playground: (b, s) => (win.edPlayground || E.edPlayground)(b, s),
    figure: (b, s) => (win.edFigure || E.edFigure)(b, s), table: E.edTable, divider: E.edDivider, raw: E.edRaw,
  };

  function blockEditor(block, isSelected) {
    const make = block && typeof block === 'object' ? byType[block.type] : null;
    return make ? make(block, isSelected) : E.edUnknown(block);
  }

  const typeLabel = (block, sel) => String(block?.type ?? 'unknown') + (sel ? ' · selected' : '');
  // the visible tag first, so what is read out matches what is shown
  const gripName = (block, sel) => typeLabel(block, sel) + ' — Drag to reorder (arrow keys move it)';

  // A card at rest holds its grip and its editor; the block's other controls are built while it is
  // hovered, focused or selected, and dropped again once it is none of these.
  function renderBlockEl(block) {
    const sel = !!block && block.id === ed.state.selectedId;
    const id = block?.id ?? '';
    // the tag's words are drawn from data-label: no text node per card, and no match in the page's search
    const grip = h('button', {
      type: 'button', class: 'htag', title: 'Drag to reorder', 'aria-label': gripName(block, sel), 'aria-roledescription': 'drag handle',
      'data-label': typeLabel(block, sel),
    });
    // the grip and the move and delete buttons sit on the card's top edge, beside its editor
    const card = h('div', { class: 'block' + (sel ? ' sel' : ''), 'data-id': id, 'data-type': String(block?.type ?? '') },
      grip, blockEditor(block, sel));
    card.addEventListener('click', (e) => {
      if (e.target.closest(FIELD) || ed.state.selectedId === id || bindInChat(id)) return;
      markSelected(id);
    });
    // a field taking the focus shows its card as selected (the grip does not: a drag never selects)
    card.addEventListener('focusin', (e) => {
      showControls(card);
      if (!e.target.closest('.htag')) markSelected(id);
    });
    card.addEventListener('pointerenter', () => showControls(card));
    card.addEventListener('pointerleave', () => restCard(card));
    card.addEventListener('focusout', (e) => { if (!card.contains(e.relatedTarget)) restCard(card, e.relatedTarget); });
    ed.wireGrip?.(grip, card, id);
    if (sel) showControls(card);
    return card;
  }

  const act = (icon, label, run) => h('button', {
    type: 'button', class: 'b-act', title: label, 'aria-label': label,
    onclick: (e) => { e.stopPropagation(); run(); },
  }, ed.icon(icon));

  function showControls(card) {
    const grip = card.querySelector(':scope > .htag');
    if (!grip || card.querySelector(':scope > .b-acts')) return;
    const id = card.dataset.id;
    grip.after(h('div', { class: 'b-acts' },
      act('arrow-up', 'Move up', () => moveBlock(id, -1, { focus: true })),
      act('arrow-down', 'Move down', () => moveBlock(id, 1, { focus: true })),
      act('trash', 'Delete block', () => deleteBlock(id, { focus: true }))));
    E.showControls(cardEditor(card));
  }

  function restCard(card, focusTo = doc.activeElement) {
    if (!card.isConnected || card.classList.contains('sel') || card.matches(':hover') || card.contains(focusTo)) return;
    card.querySelector(':scope > .b-acts')?.remove();
    E.hideControls(cardEditor(card));
  }

  // An insert point before a card (or after the last one); its index is read when it is used, so
  // cards put in or taken out around it leave it right. One before each card is a single button that
  // draws its own lines and "+"; the one at the end holds a button between dashed lines.
  function insertPoint(last) {
    const label = last ? 'Add block at end' : 'Insert block here';
    const btn = h('button', { type: 'button', class: last ? 'add-btn' : 'adddiv', title: label, 'aria-label': label });
    const wrap = last ? h('div', { class: 'adddiv last' }, btn) : btn;
    btn.addEventListener('click', (e) => {
      e.stopPropagation();
      const card = last ? null : wrap.nextElementSibling;
      const at = card?.classList.contains('block') ? indexOf(card.dataset.id) : -1;
      ed.openPicker(at < 0 ? blocks().length : at, btn);
    });
    return wrap;
  }

  const cardsOf = (list) => list.flatMap((b) => [insertPoint(false), renderBlockEl(b)]);
  const laterRuns = makeLaterRuns({ win, build: cardsOf });
  const chatOn = () => typeof win.isChatMode === 'function' && win.isChatMode();
  // a run drawn with the first frame: one holding the selection or a citation marker (numbered across the canvas)
  const drawnAtOnce = (slice) => slice.some((b) => b && (b.id === ed.state.selectedId || String(b.html ?? '').includes('fn-ref')));

  // A long post's runs away from the screen come as stand-ins, built after the first frame.
  function renderBlocks() {
    const list = listEl();
    if (!list) return;
    const frag = doc.createDocumentFragment();
    const all = Array.isArray(blocks()) ? blocks() : [];
    const lazy = all.length > EAGER_BLOCKS && !chatOn();
    const drawnNow = laterRuns.start(lazy);
    for (let i = 0, k = 0; i < all.length; k += 1) {
      const slice = all.slice(i, i + (lazy && k === 0 ? FIRST_RUN : RUN));
      i += slice.length;
      const run = h('div', { class: 'brun' });
      if (!lazy || drawnNow(k) || drawnAtOnce(slice)) {
        run.append(...cardsOf(slice));
        laterRuns.add(run, k);
      } else {
        run.innerHTML = laterMarkup(slice);
        laterRuns.add(run, k, slice);
      }
      frag.append(run);
    }
    frag.append(insertPoint(true));
    list.replaceChildren(frag);
    laterRuns.watch();
    win.renumberCiteMarkers?.();
    ed.afterRender?.();
  }

  // The canvas after one block was put into the list, taken out of it or changed: only those cards
  // (with their insert points) are drawn again. `selected`: the block selected afterwards.
  function redrawCards({ added = [], removed = [], changed = [], selected }) {
    const list = listEl();
    const all = blocks();
    const pairs = list ? list.querySelectorAll(CARDS).length : -1;
    if (!list || pairs !== all.length - added.length + removed.length) {
      ed.state.selectedId = selected;
      renderBlocks();
      return;
    }
    markSelected(selected);
    for (const id of removed) {
      const card = cardOf(id);
      const run = card?.parentElement;
      if (card?.previousElementSibling?.classList.contains('adddiv')) card.previousElementSibling.remove();
      card?.remove();
      if (run && !run.querySelector(':scope > .block')) run.remove();
    }
    for (const block of changed) cardOf(block.id)?.replaceWith(renderBlockEl(block));
    for (const block of [...added].sort((a, b) => indexOf(b.id) - indexOf(a.id))) {
      const next = all[indexOf(block.id) + 1];
      const after = next ? cardOf(next.id)?.previousElementSibling : list.querySelector(':scope > .adddiv.last');
      if (!after) {
        renderBlocks();
        return;
      }
      const pair = [insertPoint(false), renderBlockEl(block)];
      if (after.parentElement !== list) after.before(...pair);
      else {
        // at the end: into the last run, or a run of its own when there is none
        let run = after.previousElementSibling;
        if (run?.hasAttribute('data-later')) laterRuns.fill(run);
        if (!run?.classList.contains('brun')) {
          run = h('div', { class: 'brun' });
          after.before(run);
        }
        run.append(...pair);
      }
    }
    win.renumberCiteMarkers?.();
    ed.afterRender?.();
  }

  function rerenderBlock(block) {
    const old = block?.id == null ? null : cardOf(block.id);
    if (!old) return renderBlocks();
    old.replaceWith(renderBlockEl(block));
    win.renumberCiteMarkers?.();
    return undefined;
  }

  // The selection shown without rebuilding the canvas (a field taking the focus): only the cards
  // that gain or lose it change.
  function markSelected(id) {
    if (ed.state.selectedId === id) return;
    ed.state.selectedId = id;
    const shown = [...(listEl()?.querySelectorAll(CARDS + '.sel') || [])].map((card) => [card, false]);
    for (const [card, on] of [...shown, [id == null ? null : cardOf(id), true]]) {
      if (!card) continue;
      card.classList.toggle('sel', on);
      const grip = card.querySelector(':scope > .htag');
      if (grip) {
        grip.dataset.label = typeLabel({ type: card.dataset.type }, on);
        grip.setAttribute('aria-label', gripName({ type: card.dataset.type }, on));
      }
      if (on) showControls(card);
      else restCard(card);
    }
  }

  // In chat mode a chosen block is bound to the compose bar instead of being selected.
  function bindInChat(id) {
    if (id == null || typeof win.isChatMode !== 'function' || !win.isChatMode()) return false;
    win.bindComposeBlock?.(id);
    ed.state.selectedId = null;
    return true;
  }

  // The canvas drawn again with `id` selected (callers that changed the post use it to show the change).
  function selectBlock(id) {
    if (bindInChat(id)) return;
    ed.state.selectedId = id;
    renderBlocks();
  }

  // A card waiting in a run to be built has its run built first.
  function cardOf(id) {
    const find = () => listEl()?.querySelector(CARDS + '[data-id="' + win.CSS.escape(String(id)) + '"]') || undefined;
    const card = find();
    return card?.classList.contains('later') && laterRuns.fill(card.parentElement) ? find() : card;
  }

  // Focus a block's main field (or its grip), with the caret at 'start', 'end' or an offset.
  function focusBlock(id, where = 'end', { grip = false } = {}) {
    const card = cardOf(id);
    if (!card) return;
    const el = grip ? card.querySelector('.htag') : card.querySelector('[data-field="main"]') || card.querySelector('.htag');
    if (!el) return;
    el.focus({ preventScroll: true });
    if (el.isContentEditable) ed.placeIn(el, where);
    else if (typeof el.setSelectionRange === 'function' && /^(?:text|url|search)$/.test(el.type || 'text') && el.tagName !== 'BUTTON') {
      const n = where === 'start' ? 0 : el.value.length;
      try { el.setSelectionRange(n, n); } catch {}
    }
    card.scrollIntoView?.({ block: 'nearest' });
  }

  function pushHistory() {
    ed.endTyping?.();
    if (ed.history.push()) ed.refreshUndo?.();
  }

  function addBlock(type, at) {
    pushHistory();
    const block = { id: ed.mkId(), type, ...defaults(type) };
    const list = blocks();
    const i = at == null || at < 0 || at > list.length ? list.length : at;
    list.splice(i, 0, block);
    redrawCards({ added: [block], selected: block.id });
    ed.markDirty();
    const focusNew = (card) => {
      if (type === 'table') card.querySelector('thead input')?.focus();
      else if (type === 'divider') card.querySelector('.htag')?.focus({ preventScroll: true });
      else focusBlock(block.id, 'start');
    };
    // the focus moves now, so keys typed straight after the insert land in the new block
    if (type !== 'image' && cardOf(block.id)) focusNew(cardOf(block.id));
    win.requestAnimationFrame(() => {
      const card = cardOf(block.id);
      if (!card) return;
      if (type === 'image') card.querySelector('.be-drop')?.click();
      // again when something in between (a closing sheet) took the focus back
      else if (!card.contains(doc.activeElement)) focusNew(card);
      card.scrollIntoView?.({ block: 'nearest' });
    });
    return block;
  }

  function moveBlock(id, dir, { focus = false } = {}) {
    const list = blocks();
    const i = indexOf(id);
    const j = i + dir;
    if (i < 0 || j < 0 || j >= list.length || (dir !== 1 && dir !== -1)) return false;
    pushHistory();
    [list[i], list[j]] = [list[j], list[i]];
    redrawCards({ removed: [id], added: [list[j]], selected: ed.state.selectedId });
    ed.markDirty();
    if (focus) focusBlock(id, 'end', { grip: true });
    return true;
  }

  function deleteBlock(id, { focus = false } = {}) {
    const i = indexOf(id);
    pushHistory();
    const before = blocks().length;
    ed.state.doc.blocks = blocks().filter((b) => !(b && b.id === id));
    redrawCards({ removed: before - blocks().length === 1 ? [id] : [], selected: ed.state.selectedId === id ? null : ed.state.selectedId });
    ed.markDirty();
    if (focus) {
      const next = blocks()[Math.min(Math.max(0, i), blocks().length - 1)];
      if (next) focusBlock(next.id, 'end', { grip: true });
      else listEl()?.querySelector('.add-btn')?.focus();
    }
  }

  function restored(history, redo) {
    ed.endTyping?.();
    ed.restoredWhere = null;
    if (!(redo ? history.redo() : history.undo())) return;
    win.releaseComposeBinding?.();
    if (ed.state.selectedId && indexOf(ed.state.selectedId) < 0) ed.state.selectedId = null;
    renderBlocks();
    ed.markDirty();
    ed.refreshUndo?.();
    ed.focusRestored?.(ed.restoredWhere, redo);
  }
  const undoBlocks = () => restored(ed.history, false);
  const redoBlocks = () => restored(ed.history, true);

  const plural = (n) => n + ' image' + (n === 1 ? '' : 's');

  async function bulkAddImageBlocks(files, afterBlock) {
    const list = [...(files || [])];
    if (!list.length) return 0;
    toast('Adding ' + plural(list.length) + '…');
    const made = [];
    for (const f of list) {
      try {
        const base64 = await resizeToBase64(f, win);
        const id = ed.mkId();
        made.push({ id, type: 'image', placement: 'standard', alt: '', caption: '', base64, file: id + '.jpg' });
      } catch (err) {
        toast('Skipped ' + (f?.name || 'image') + ': ' + String(err?.message || err));
      }
    }
    if (!made.length) return 0;
    const at = afterBlock ? indexOf(afterBlock.id) : -1;
    blocks().splice(at < 0 ? blocks().length : at + 1, 0, ...made);
    ed.markDirty();
    renderBlocks();
    toast('Added ' + plural(made.length));
    return made.length;
  }

  // A click on the canvas itself clears the selection.
  function wireCanvas() {
    listEl()?.addEventListener('click', (e) => {
      const onCanvas = e.target === listEl() || e.target.parentElement === listEl() && e.target.classList.contains('brun');
      if (!onCanvas || ed.state.selectedId === null) return;
      markSelected(null);
    });
  }

  Object.assign(ed, {
    renderBlocks, redrawCards, rerenderBlock, renderBlockEl, blockEditor, selectBlock, markSelected, focusBlock, cardOf,
    pushHistory, addBlock, moveBlock, deleteBlock, undoBlocks, redoBlocks, bulkAddImageBlocks, wireCanvas, editors: E,
    buildAllCards: laterRuns.fillAll,
  });
}

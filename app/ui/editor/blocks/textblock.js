// The editable text of text and quote blocks: writing back, Enter as a new paragraph block,
// Backspace at the start joining blocks, and the Enter key of a heading field.
import { isBlankHtml } from '../model.js';
import { inlineOf } from './inlineHtml.js';
import { placeCaret, placeCaretAtOffset, rangeIn, textBefore } from '../dom.js';

const BLOCK_CHILD = 'div, p, li, ul, ol, h1, h2, h3, h4, h5, h6, blockquote, pre, table';

export function installTextBlocks(ed) {
  const { doc, win, h } = ed;
  const blocks = () => ed.state.doc.blocks;
  const indexOf = (id) => blocks().findIndex((b) => b && b.id === id);

  // The editable's HTML as its block keeps it: one paragraph (a block element that slipped in
  // becomes inline text, so the editor never shows a line the post would not have), '' when blank.
  function readEditable(el) {
    if (el.querySelector(BLOCK_CHILD)) {
      el.innerHTML = inlineOf(el.innerHTML, { doc, sanitise: ed.sanitiseHtml });
      placeCaret(win, el, true);
    }
    const html = el.innerHTML;
    if (isBlankHtml(html) && !el.querySelector('img, sup')) {
      if (html) el.innerHTML = '';
      return '';
    }
    return html.replace(/<br>$/, '');
  }

  // Markers are numbered across the whole canvas: only an edit of text that held one, or holds one
  // now, can change their numbers (a long post's keystrokes would otherwise each walk every card).
  function sync(el, block) {
    const had = String(block.html ?? '').includes('fn-ref');
    block.html = readEditable(el);
    ed.markDirty();
    if (had || block.html.includes('fn-ref')) win.renumberCiteMarkers?.();
  }

  // The editable's HTML before and after the caret (a selection is deleted first).
  function splitAt(el, range) {
    range.deleteContents();
    const tail = doc.createRange();
    tail.setStart(range.startContainer, range.startOffset);
    tail.setEnd(el, el.childNodes.length);
    const box = doc.createElement('div');
    box.append(tail.extractContents());
    for (const node of [el, box]) {
      for (const e of [...node.querySelectorAll('strong, b, em, i, code, a, span')]) if (!e.textContent) e.remove();
    }
    return { before: readEditable(el), after: isBlankHtml(box.innerHTML) ? '' : box.innerHTML };
  }

  // Enter: the text after the caret becomes the next block (a text block; a quote split in the
  // middle keeps both halves as quotes, its attribution going with the second).
  function enter(el, block) {
    const range = rangeIn(win, el);
    if (!range) return;
    ed.pushHistory();
    const { before, after } = splitAt(el, range);
    block.html = before;
    const next = { id: ed.mkId(), type: 'text', html: after };
    if (block.type === 'quote' && after) {
      next.type = 'quote';
      next.cite = block.cite || '';
      block.cite = '';
    }
    blocks().splice(indexOf(block.id) + 1, 0, next);
    ed.redrawCards({ added: [next], changed: [block], selected: next.id });
    ed.markDirty();
    ed.focusBlock(next.id, 'start');
  }

  const joinable = (a, b) => a && b && a.type === b.type && (a.type === 'text' || a.type === 'quote');

  // Backspace at the very start: an empty block goes, a text block joins the one above.
  function backspace(el, block, e) {
    const range = rangeIn(win, el);
    if (!range || !range.collapsed || textBefore(el, range) !== '') return;
    const i = indexOf(block.id);
    const prev = blocks()[i - 1];
    const empty = isBlankHtml(block.html) && !el.querySelector('img, sup');
    if (empty && blocks().length > 1) {
      e.preventDefault();
      ed.pushHistory();
      blocks().splice(i, 1);
      const target = prev || blocks()[i];
      ed.redrawCards({ removed: [block.id], selected: target?.id ?? null });
      ed.markDirty();
      if (target) ed.focusBlock(target.id, prev ? 'end' : 'start');
      return;
    }
    if (!joinable(prev, block)) return;
    e.preventDefault();
    ed.pushHistory();
    const at = prevTextLength(prev);
    prev.html = (prev.html || '') + (block.html || '');
    if (block.type === 'quote' && block.cite && !prev.cite) prev.cite = block.cite;
    blocks().splice(i, 1);
    ed.redrawCards({ removed: [block.id], changed: [prev], selected: prev.id });
    ed.markDirty();
    ed.focusBlock(prev.id, at);
  }

  function prevTextLength(b) {
    const box = doc.createElement('div');
    box.innerHTML = ed.sanitiseHtml(b.html || '');
    return box.textContent.length;
  }

  // The contenteditable of a text or quote block.
  function editable(block, { tag, cls, placeholder, label }) {
    const el = h(tag, {
      class: cls, contenteditable: 'true', role: 'textbox', 'aria-label': label, spellcheck: 'true',
      'data-ph': block.ph || placeholder, 'data-field': 'main',
    });
    // text without a tag cannot make an element: it goes in as it is, without a sanitiser run (and
    // without the parser when it holds no entity either)
    const html = String(block.html ?? block.text ?? '');
    const shown = html.includes('<') ? ed.sanitiseHtml(html) : html;
    if (/[&<\r\0]/.test(shown)) el.innerHTML = shown;
    else el.textContent = shown;
    // blank text is blank as parsed too; an entity can make parsed text blank that did not look it
    const blank = isBlankHtml(shown) || (shown.includes('&') && isBlankHtml(el.innerHTML));
    if (blank && !el.querySelector('img, sup')) el.textContent = '';
    el.addEventListener('input', () => sync(el, block));
    // the slash menu's keys come first while it is open
    if (block.type === 'text') ed.wireSlashMenu(el, block);
    el.addEventListener('keydown', (e) => {
      if (block.type === 'text') ed.maybeAutoformat?.(e, block, el);
      if (e.defaultPrevented || e.isComposing || e.keyCode === 229) return;
      if (e.key === 'Enter' && !e.altKey && !e.metaKey && !e.ctrlKey) {
        e.preventDefault();
        enter(el, block);
      } else if (e.key === 'Backspace' && !e.altKey && !e.metaKey && !e.ctrlKey && !e.shiftKey) {
        backspace(el, block, e);
      } else if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && !e.altKey && !e.metaKey && !e.ctrlKey && !e.shiftKey) {
        if (onEdgeLine(el, e.key === 'ArrowUp')) neighbour(e, block, e.key === 'ArrowUp' ? -1 : 1);
      }
    });
    // Paragraph and line-break input that arrives without a key (on-screen keyboards, dictation).
    el.addEventListener('beforeinput', (e) => {
      if (e.inputType === 'insertParagraph' || e.inputType === 'insertLineBreak') {
        e.preventDefault();
        enter(el, block);
      }
    });
    el.addEventListener('paste', (e) => ed.onPaste(e, block, el));
    el.addEventListener('drop', (e) => ed.onDrop(e, block, el));
    return el;
  }

  // Whether the caret sits on the editable's first (or last) line.
  function onEdgeLine(el, first) {
    const range = rangeIn(win, el);
    if (!range || !range.collapsed) return false;
    const box = el.getBoundingClientRect();
    const rects = range.getClientRects();
    const caret = rects.length ? rects[0] : null;
    if (!caret || !caret.height) return true;
    const line = caret.height;
    return first ? caret.top - box.top < line * 0.8 : box.bottom - caret.bottom < line * 0.8;
  }

  // The arrow keys walk out of a block's text into its neighbour's.
  function neighbour(e, block, dir) {
    const next = blocks()[indexOf(block.id) + dir];
    if (!next) return;
    e.preventDefault();
    ed.focusBlock(next.id, dir < 0 ? 'end' : 'start');
  }

  // Enter in a heading's field starts a text block after it; the arrow keys leave it.
  function headingKey(e, block) {
    if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && !e.altKey && !e.metaKey && !e.ctrlKey && !e.shiftKey) {
      neighbour(e, block, e.key === 'ArrowUp' ? -1 : 1);
      return;
    }
    headingEnter(e, block);
  }

  function headingEnter(e, block) {
    if (e.key !== 'Enter' || e.isComposing || e.shiftKey || e.metaKey || e.ctrlKey || e.altKey) return;
    e.preventDefault();
    ed.pushHistory();
    const next = { id: ed.mkId(), type: 'text', html: '' };
    blocks().splice(indexOf(block.id) + 1, 0, next);
    ed.redrawCards({ added: [next], selected: next.id });
    ed.markDirty();
    ed.focusBlock(next.id, 'start');
  }

  Object.assign(ed, { editable, syncEditable: sync, headingKey, readEditable });

  // Caret placement of focusBlock: 'start', 'end' or a character offset.
  ed.placeIn = (el, where) => {
    if (typeof where === 'number') placeCaretAtOffset(win, el, where);
    else placeCaret(win, el, where !== 'start');
  };
}

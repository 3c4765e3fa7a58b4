// Element building for the editor. Values always go in as text or attributes, never as markup,
// so whatever a sidecar holds cannot become a tag or a handler.

// The canvas's cards, held in runs inside the block list: from the document, and from the list.
export const CARD = '#blockList > .brun > .block';
export const CARDS = ':scope > .brun > .block';
// What a card holds besides its block's editor: the grip, the move and delete buttons while they
// show, and the chat's actions on a bound card.
export const CARD_CONTROLS = '.htag, .b-acts, .chat-acts';
// The block's editor in a card (an editor may swap its own element for another once it has loaded).
export const cardEditor = (card) => card?.querySelector(':scope > :not(' + CARD_CONTROLS + ')') ?? null;

// props: class, text, on* handlers (functions), true/false/null for boolean attributes, anything
// else as an attribute. Children: nodes, strings (as text), or nothing.
export function makeH(doc) {
  function h(tag, props, ...kids) {
    const el = doc.createElement(tag);
    for (const [k, v] of Object.entries(props || {})) {
      if (v === undefined || v === null || v === false) continue;
      if (k === 'class') el.className = v;
      else if (k === 'text') el.textContent = String(v);
      else if (k.startsWith('on') && typeof v === 'function') el.addEventListener(k.slice(2), v);
      else if (k === 'value') el.value = String(v);
      else el.setAttribute(k, v === true ? '' : String(v));
    }
    append(el, kids);
    return el;
  }
  function append(el, kids) {
    for (const k of kids.flat(Infinity)) {
      if (k === undefined || k === null || k === false) continue;
      el.append(typeof k === 'string' || typeof k === 'number' ? doc.createTextNode(String(k)) : k);
    }
    return el;
  }
  h.append = append;
  return h;
}

// An icon as a node, from the shell's icon markup (which escapes what it is given).
export function makeIcon(doc, tico) {
  return (name, cls) => {
    const t = doc.createElement('template');
    t.innerHTML = tico(name, cls);
    return t.content.firstElementChild || doc.createTextNode('');
  };
}

// Focusable elements of a container that are shown and enabled.
export function focusables(root) {
  return [...root.querySelectorAll('button, [href], input, select, textarea, [contenteditable="true"], [tabindex]:not([tabindex="-1"])')]
    .filter((n) => !n.disabled && !n.closest('[inert]') && n.getClientRects().length > 0);
}

// The selection's range when it lies inside `el`, else null.
export function rangeIn(win, el) {
  const sel = win.getSelection();
  if (!sel || !sel.rangeCount) return null;
  const r = sel.getRangeAt(0);
  return el.contains(r.startContainer) && el.contains(r.endContainer) ? r : null;
}

export function placeCaret(win, el, atEnd = true) {
  const doc = el.ownerDocument;
  const r = doc.createRange();
  r.selectNodeContents(el);
  r.collapse(!atEnd);
  const sel = win.getSelection();
  sel.removeAllRanges();
  sel.addRange(r);
}

// The caret at a character offset of an element's text (the end when the text is shorter).
export function placeCaretAtOffset(win, el, offset) {
  const doc = el.ownerDocument;
  const walker = doc.createTreeWalker(el, 4);
  let left = offset;
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (left <= n.data.length) {
      const r = doc.createRange();
      r.setStart(n, left);
      r.collapse(true);
      const sel = win.getSelection();
      sel.removeAllRanges();
      sel.addRange(r);
      return;
    }
    left -= n.data.length;
  }
  placeCaret(win, el, true);
}

// The text from the start of `el` to the caret.
export function textBefore(el, range) {
  const r = el.ownerDocument.createRange();
  r.selectNodeContents(el);
  r.setEnd(range.startContainer, range.startOffset);
  return r.toString();
}

// Resolves once the frame after the call has been painted (in a hidden tab, which paints no frames,
// after a moment instead).
export function afterPaint(win, lateMs = 100) {
  return new Promise((resolve) => {
    const done = () => { win.clearTimeout(late); resolve(); };
    const late = win.setTimeout(done, lateMs);
    win.requestAnimationFrame(() => win.setTimeout(done, 0));
  });
}

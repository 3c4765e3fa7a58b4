// Open dialogs and sheets, topmost last: Escape closes the topmost one and goes no further.

export function makeLayers(win = window) {
  const stack = [];

  function onKey(e) {
    if (e.key !== 'Escape' || !stack.length) return;
    const top = stack[stack.length - 1];
    e.preventDefault();
    e.stopImmediatePropagation();
    top.close();
  }
  win.addEventListener('keydown', onKey, true);

  // Remembers where focus was, so closing hands it back.
  function open(el, close) {
    const doc = el.ownerDocument;
    const entry = { el, close, back: doc.activeElement };
    remove(el);
    stack.push(entry);
    return entry;
  }

  function remove(el) {
    const i = stack.findIndex((x) => x.el === el);
    if (i < 0) return;
    const [entry] = stack.splice(i, 1);
    const back = entry.back;
    if (back && typeof back.focus === 'function' && back.isConnected) {
      try { back.focus({ preventScroll: true }); } catch {}
    }
  }

  return {
    open,
    remove,
    isOpen: (el) => stack.some((x) => x.el === el),
    closeAll: () => { for (const x of [...stack].reverse()) x.close(); },
    get depth() { return stack.length; },
  };
}

// Tab and Shift+Tab stay inside a modal surface.
export { keepFocusInside as trapFocus } from '../../src/app/html.js';

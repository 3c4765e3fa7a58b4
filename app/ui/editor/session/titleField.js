// The post title: one line of text that wraps onto as many rows as it needs, so a long title shows whole.

// Line breaks typed or pasted into the title become spaces.
export const oneLine = (text) => String(text ?? '').replace(/\s*[\r\n]+\s*/g, ' ');

// Wires the title's text area (Enter moves on to the first block, the session's own key); answers fit(), which sizes
// it to its text where the engine does not do so itself.
export function wireTitleField(el, win) {
  if (!el) return { fit() {} };
  const sizesItself = !!win.CSS?.supports?.('field-sizing', 'content');
  const fit = () => {
    if (sizesItself) return;
    el.style.height = 'auto';
    el.style.height = el.scrollHeight + 'px';
  };
  // first among the title's input listeners, so the others read the text as kept
  el.addEventListener('input', () => {
    const flat = oneLine(el.value);
    if (flat !== el.value) {
      const at = oneLine(el.value.slice(0, el.selectionStart)).length;
      el.value = flat;
      el.setSelectionRange(at, at);
    }
    fit();
  });
  let width = 0;
  if (!sizesItself && win.ResizeObserver) {
    new win.ResizeObserver(() => {
      if (el.clientWidth === width) return;
      width = el.clientWidth;
      fit();
    }).observe(el.parentElement || el);
  }
  return { fit };
}

// Reading and writing the text of a field: a text input, a text area or an editable element.

const editable = (el) => el && !('value' in el) && el.isContentEditable !== undefined;

export function getText(el) {
  if (!el) return '';
  return editable(el) ? String(el.textContent ?? '') : String(el.value ?? '');
}

// Writes the text and tells the page with a bubbling input event, as typing would.
export function writeText(el, text, win = el?.ownerDocument?.defaultView) {
  if (!el) return;
  if (editable(el)) el.textContent = text;
  else el.value = text;
  const Ev = win?.Event || globalThis.Event;
  el.dispatchEvent(new Ev('input', { bubbles: true }));
}

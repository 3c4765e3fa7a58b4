// Click tests shared by the native click listeners.

// A primary click without modifier keys that no one has taken yet.
export function isPlainClick(ev) {
  return !ev.defaultPrevented && ev.button === 0 && !ev.metaKey && !ev.ctrlKey && !ev.shiftKey && !ev.altKey;
}

// The nearest ancestor-or-self of the click target matching the selector.
export function closestElement(target, selector) {
  let el = target;
  if (el && el.nodeType !== 1) el = el.parentElement;
  return el && typeof el.closest === 'function' ? el.closest(selector) : null;
}

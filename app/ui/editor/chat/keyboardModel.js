// The phone keyboard's geometry, from the window and its visual viewport.

export const KB_OPEN_PX = 80;
export const CARET_MARGIN = 20;
export const FOCUS_WAIT_MS = 60;
export const CARET_WAIT_MS = 90;
export const LEAVE_WAIT_MS = 80;

// What the keyboard covers at the bottom of the window, in CSS pixels.
export function keyboardHeight({ innerHeight, height, offsetTop }) {
  return Math.max(0, Math.round(innerHeight - height - offsetTop));
}

export const keyboardOpen = (kb) => kb > KB_OPEN_PX;

// The smallest scroll that puts the caret inside the band; when the band is too small for it the
// caret's top wins, so the line being typed stays under the bar.
export function caretScroll(caret, band) {
  const top = band.top + CARET_MARGIN;
  const bottom = band.bottom - CARET_MARGIN;
  if (caret.top < top) return Math.round(caret.top - top);
  if (caret.bottom > bottom) return Math.round(Math.min(caret.bottom - bottom, caret.top - top));
  return 0;
}

// Markup helpers of the engine's own drawing.
const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

export const esc = (value) => String(value ?? '').replace(/[&<>"']/g, (c) => ENTITIES[c]);

// Only https addresses become links; anything else gives the fallback.
export function httpsOr(url, fallback) {
  try {
    const u = new URL(String(url));
    return u.protocol === 'https:' ? u.href : fallback;
  } catch {
    return fallback;
  }
}

// Tab and Shift+Tab stay inside a modal layer.
export function keepFocusInside(container, e) {
  if (e.key !== 'Tab') return;
  const items = [...container.querySelectorAll('button, [href], input, select, textarea, summary, [tabindex]:not([tabindex="-1"])')]
    .filter((n) => !n.disabled && n.getClientRects().length > 0);
  if (!items.length) return;
  const first = items[0];
  const last = items[items.length - 1];
  const active = container.ownerDocument.activeElement;
  if (e.shiftKey && (active === first || !container.contains(active))) {
    e.preventDefault();
    last.focus();
  } else if (!e.shiftKey && (active === last || !container.contains(active))) {
    e.preventDefault();
    first.focus();
  }
}

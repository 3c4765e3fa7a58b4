// Sends mail and telephone links, and links the page opens in a new window or with Ctrl or Shift,
// to the system's handler through the opener: on the author's own clicks only, never on a click
// a script made or dispatched.
(() => {
  'use strict';
  const host = window.__VELLUMRY__;
  if (!host) return;
  const PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (e) => {
    if (!e.isTrusted || e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const anchor = e.composedPath().find((el) => el && typeof el.nodeName === 'string' && el.nodeName.toUpperCase() === 'A');
    if (!anchor || !anchor.href) return;
    if (anchor.target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!PROTOCOLS.includes(url.protocol)) return;
    e.preventDefault();
    host.core.invoke('opener:open_url', { url: url.href }).catch(() => {});
  });
})();

// Link and window shims of the native window: the system-browser opener, external-link clicks,
// window.open and the viewport zoom lock.
import { externalUrlToOpen, isNativeOrigin, viewportContentFor } from '../lib/nativeLinks.js';
import { hostInterface, OPENER_OPEN_URL } from '../lib/native/host.js';
import { closestElement, isPlainClick } from './nativeClicks.js';

function fireAndForget(result) {
  if (result && typeof result.then === 'function') result.then(undefined, () => {});
}

export function makeNativeOpener({ win = globalThis } = {}) {
  const onNativeOrigin = () => Boolean(win.location) && isNativeOrigin(win.location);

  function openInSystemBrowser(url) {
    try {
      const host = hostInterface(win);
      if (typeof host?.opener?.openUrl === 'function') {
        fireAndForget(host.opener.openUrl(url));
        return true;
      }
      if (typeof host?.core?.invoke === 'function') {
        fireAndForget(host.core.invoke(OPENER_OPEN_URL, { url }));
        return true;
      }
    } catch {}
    return false;
  }

  function applyNativeViewportLock() {
    try {
      const doc = win.document;
      if (!doc || typeof doc.querySelector !== 'function' || !onNativeOrigin()) return false;
      const meta = doc.querySelector('meta[name="viewport"]');
      if (!meta) return false;
      meta.setAttribute('content', viewportContentFor(win.location, meta.getAttribute('content')));
      return true;
    } catch {
      return false;
    }
  }

  // The author's own clicks only: a click a script made or dispatched opens nothing.
  function onClick(ev) {
    try {
      if (!ev.isTrusted || !isPlainClick(ev)) return;
      const link = closestElement(ev.target, 'a[href]');
      if (!link) return;
      const url = externalUrlToOpen(link.href, win.location);
      if (!url) return;
      ev.preventDefault();
      openInSystemBrowser(url);
    } catch {}
  }

  function installNativeExternalLinkOpener() {
    try {
      const doc = win.document;
      if (!doc || typeof doc.addEventListener !== 'function' || !onNativeOrigin()) return false;
      doc.addEventListener('click', onClick, true);
      return true;
    } catch {
      return false;
    }
  }

  function installNativeWindowOpenShim() {
    try {
      if (!win.location || !onNativeOrigin()) return false;
      const own = typeof win.open === 'function' ? win.open : null;
      win.open = function open(address, target, features) {
        if (address !== undefined && address !== null) {
          try {
            const url = externalUrlToOpen(String(address), win.location);
            if (url) {
              openInSystemBrowser(url);
              return null;
            }
          } catch {}
        }
        return own ? own.call(win, address, target, features) : null;
      };
      return true;
    } catch {
      return false;
    }
  }

  return { openInSystemBrowser, applyNativeViewportLock, installNativeExternalLinkOpener, installNativeWindowOpenShim };
}

export const {
  openInSystemBrowser, applyNativeViewportLock, installNativeExternalLinkOpener, installNativeWindowOpenShim,
} = makeNativeOpener();

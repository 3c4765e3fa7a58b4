// Every tab is one session: when the author signs out in one tab, the others stop writing, drop the
// credentials they hold in memory, wipe what they may have written meanwhile and reload to set-up.
// The news goes on a broadcast channel, and through a local-storage key for pages without one.

export const SIGN_OUT_CHANNEL = 'vellumry.session';
export const SIGN_OUT_KEY = 'vellumry.signedOut';
export const SIGNED_OUT_EVENT = 'studio:signed-out';
export const SIGNED_OUT_TEXT = 'Signed out — set Vellumry up again to go on.';

// A router that answers nothing: no request leaves this page with the credentials it held.
export function signedOutApi() {
  const err = new Error(SIGNED_OUT_TEXT);
  err.status = 401;
  err.code = 'SIGNED_OUT';
  return Promise.reject(err);
}

// storage: the page's local record store; ls: its local storage; wipeHere(): this tab's own wipe
// after the author signed out elsewhere (clears keys and the database, then reloads).
export function makeSignOutBus({ win, storage, ls, wipeHere }) {
  let ended = false;
  let channel = null;
  try {
    channel = typeof win.BroadcastChannel === 'function' ? new win.BroadcastChannel(SIGN_OUT_CHANNEL) : null;
  } catch {}

  // This tab keeps nothing more: its store refuses every write, its router every request.
  function endHere() {
    if (ended) return false;
    ended = true;
    try { storage?.close?.(); } catch {}
    win.__studioApi = signedOutApi;
    win.__studioGh = null;
    win.__studioR2 = null;
    try { win.dispatchEvent(new win.CustomEvent(SIGNED_OUT_EVENT)); } catch {}
    return true;
  }

  function tellOthers() {
    try { channel?.postMessage({ kind: 'signed-out' }); } catch {}
    try { ls?.setItem(SIGN_OUT_KEY, Date.now() + '-' + Math.random().toString(36).slice(2)); } catch {}
  }

  function heard() {
    if (!endHere()) return;
    Promise.resolve().then(wipeHere).catch(() => {});
  }

  if (channel) channel.onmessage = (e) => { if (e?.data?.kind === 'signed-out') heard(); };
  win.addEventListener?.('storage', (e) => { if (e?.key === SIGN_OUT_KEY && e.newValue) heard(); });

  return {
    // the tab the author signs out in: it ends, and so does every other
    signOut() {
      endHere();
      tellOthers();
    },
    signedOut: () => ended,
  };
}

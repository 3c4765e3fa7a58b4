// Forgetting this device: the local database first, then every local-storage key of the app, then a reload.

export const VELLUMRY_IDB_NAME = 'zund-studio';
export const VELLUMRY_LS_PREFIXES = Object.freeze(['zund.studio.', 'zund-', 'zundTpl', 'studio.', 'vellumry.']);
// The Chat-mode hint flag sits outside the prefixes.
export const THREAD_HINT_KEY = 'zund.thread.hint.v1';
export const DELETE_TIMEOUT_MS = 4000;

export const BLOCKED_MESSAGE = 'Sign-out could not finish: another Vellumry tab is holding your local data open. '
  + 'Nothing was wiped. Close every other Vellumry tab or window, then try again.';
export const PARTIAL_WARNING = 'Vellumry: the local database deletion was not confirmed; some local drafts may remain in this browser.';

export const FORGET_TITLE = 'Sign out and forget this device?';
export const FORGET_TEXT = [
  'This wipes EVERYTHING Vellumry has stored in this browser:',
  '• your GitHub token, AI keys and R2 keys\n• all local drafts, sessions, snapshots and ideas',
  'Anything already published to your GitHub repo or R2 bucket is safe. This cannot be undone — export your drafts first if you want to keep them.',
  'Continue?',
].join('\n\n');

export function vellumryKeys(allKeys) {
  if (!Array.isArray(allKeys)) return [];
  return allKeys.filter((k) => typeof k === 'string' && VELLUMRY_LS_PREFIXES.some((p) => k.startsWith(p)));
}

// Resolves the first outcome: "deleted", "blocked", "error" or "timeout".
// A blocked deletion stays queued in the browser; onLater hears how it ends.
export function deleteDatabaseAndWait(factory, name = VELLUMRY_IDB_NAME, { timeoutMs = DELETE_TIMEOUT_MS, onLater } = {}) {
  return new Promise((resolve) => {
    let first = null;
    let timer = null;
    const settle = (outcome) => {
      if (first === null) {
        first = outcome;
        clearTimeout(timer);
        resolve(outcome);
      } else if (first === 'blocked' && outcome !== 'blocked' && typeof onLater === 'function') {
        const hook = onLater;
        onLater = null;
        try { hook(outcome); } catch {}
      }
    };
    let req;
    try {
      req = factory.deleteDatabase(name);
    } catch {
      settle('error');
      return;
    }
    if (!req) {
      settle('error');
      return;
    }
    req.onsuccess = () => settle('deleted');
    req.onerror = (ev) => { ev?.preventDefault?.(); settle('error'); };
    req.onblocked = () => settle('blocked');
    timer = setTimeout(() => settle('timeout'), timeoutMs);
  });
}

export function resetOutcomePlan(outcome) {
  if (outcome === 'blocked') return { clearSecrets: false, reload: false, warnPartial: false };
  if (outcome === 'deleted') return { clearSecrets: true, reload: true, warnPartial: false };
  // Not confirmed: the credentials go anyway.
  return { clearSecrets: true, reload: true, warnPartial: true };
}

export function storageKeys(ls) {
  const keys = [];
  try {
    const n = ls.length;
    for (let i = 0; i < n; i++) {
      const k = ls.key(i);
      if (typeof k === 'string') keys.push(k);
    }
  } catch {}
  return keys;
}

// Removes the app's keys and the hint flag, each removal on its own; answers the keys removed.
export function clearVellumryKeys(ls) {
  const removed = [];
  for (const key of [...vellumryKeys(storageKeys(ls)), THREAD_HINT_KEY]) {
    try {
      ls.removeItem(key);
      removed.push(key);
    } catch {}
  }
  return removed;
}

export const LATE_TITLE = 'Signed out';
export const LATE_TEXT = 'The other Vellumry tab let go of your local data, so sign-out has finished: your keys and local drafts '
  + 'are wiped from this browser. Vellumry reloads to set-up now.';

// The whole wipe after the author confirmed: answers {outcome, plan, removed}.
// pause(): holds this page's store while the deletion is tried, answering its resume; signOut(): ends
// the session in this tab and every other; late(): tells the author that a deletion first blocked has
// gone through, before the page reloads.
export async function forgetDevice({
  idb, ls, reload, warn = () => {}, name = VELLUMRY_IDB_NAME, timeoutMs = DELETE_TIMEOUT_MS,
  pause = () => () => {}, signOut = () => {}, late = async () => {},
}) {
  const wipe = () => {
    try { signOut(); } catch {}
    return clearVellumryKeys(ls);
  };
  // A blocked deletion still goes through once the other tab lets go: the keys go then too, and the
  // author is told before the page reloads.
  const onLater = async (outcome) => {
    if (outcome !== 'deleted') return;
    wipe();
    // anything this page had queued behind the deletion made the database again
    await deleteDatabaseAndWait(idb, name, { timeoutMs });
    try { await late(); } catch {}
    reload();
  };
  let resume = () => {};
  try { resume = pause() || resume; } catch {}
  const outcome = await deleteDatabaseAndWait(idb, name, { timeoutMs, onLater });
  const plan = resetOutcomePlan(outcome);
  if (plan.warnPartial) {
    try { warn(PARTIAL_WARNING + ' (' + outcome + ')'); } catch {}
  }
  let removed = [];
  if (plan.clearSecrets) removed = wipe();
  else resume();
  if (plan.reload) reload();
  return { outcome, plan, removed };
}

// This tab's part when the author signed out in another: the keys, then the database, then set-up.
export async function wipeAfterSignOut({ idb, ls, reload, name = VELLUMRY_IDB_NAME, timeoutMs = DELETE_TIMEOUT_MS }) {
  clearVellumryKeys(ls);
  if (idb) await deleteDatabaseAndWait(idb, name, { timeoutMs });
  reload();
}

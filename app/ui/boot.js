// Boot dispatch, boot, the storage banner and the background token check.
import { esc } from './esc.js';
import { CODES } from './lib/errorCodes.js';

const NEWER = CODES.storageNewer;

export const STORE_NAMES = ['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads'];
export const EXPIRED_TOAST = 'Your GitHub connection expired — reconnect to keep publishing.';
export const LAST_EXPORT_KEY = 'vellumry.backup.lastExportAt';
export const SNOOZED_KEY = 'vellumry.backup.snoozedAt';
export const BRAND = 'Vellumry';

const EXPORT_HINT = '<b>Settings → Export drafts</b>';
export const WARNINGS = {
  blocked: '<b>This browser is blocking local storage.</b> That\'s usually Safari private mode or a full/evicted store. '
    + 'Your drafts can\'t be saved here and may be lost — back up your work with ' + EXPORT_HINT + ', or switch to a normal window.',
  newer: '<b>A newer version of Vellumry updated this browser\'s data — reload to update.</b> Until then this tab can’t save drafts here; '
    + 'your latest words are kept in this browser’s backup copy and are offered when you open the post.',
  nonpersistent: '<b>This browser can\'t keep drafts between visits.</b> Your work won\'t persist here — export anything important from '
    + EXPORT_HINT + '.',
};

export const FOLLOW_UPS = [
  [400, 'storage'], [600, 'maybeFirstRunQA'], [900, 'sweepOrphanUntitledThread'], [1100, 'tour'],
];

// Runs fn, swallowing a throw and a rejected promise alike.
function guarded(fn) {
  try {
    const r = fn();
    if (r && typeof r.catch === 'function') r.catch(() => {});
  } catch {}
}

export function makeBoot({ doc = document, win = window, api, goSection, go, openView = go, toast, store, layers }) {
  const $ = (id) => doc.getElementById(id);
  let reminderShowing = false;
  let running = false;

  function setShown(flag) {
    const app = $('app');
    const nav = $('nav');
    const cam = $('camFab');
    if (app) app.style.display = flag ? 'block' : 'none';
    if (nav) nav.style.display = flag ? 'flex' : 'none';
    if (cam) cam.style.display = flag ? 'flex' : 'none';
  }
  const appShown = () => $('app')?.style.display === 'block';

  function applyBrandName() {
    doc.title = BRAND;
    const h = $('appHeaderTitle');
    if (h) h.textContent = BRAND;
  }

  function openSetup() {
    layers?.closeAll();
    if (typeof win.__studioOnboard === 'function') {
      win.__studioOnboard();
      return;
    }
    setShown(true);
    toast('Vellumry is still loading — try again in a moment.');
  }

  function showBanner(html) {
    const box = $('storageWarn');
    const txt = $('storageWarnTxt');
    if (!box || !txt) return;
    txt.innerHTML = html;
    box.hidden = false;
  }

  function showStorageWarning(kind) {
    reminderShowing = false;
    showBanner(WARNINGS[kind] || WARNINGS.blocked);
  }

  function closeBanner() {
    const box = $('storageWarn');
    if (box) box.hidden = true;
    if (reminderShowing) {
      store.set(SNOOZED_KEY, new Date().toISOString());
      reminderShowing = false;
    }
  }

  const storage = () => win.__studioStorage;

  // An engine helper that loads on first use: filled at once when it is in, else once ready() answers.
  async function helper(name, member) {
    const h = win[name];
    if (typeof h?.[member] !== 'function' && typeof h?.ready === 'function') await h.ready();
    return win[name];
  }

  async function maybeNudgeBackup() {
    let rule;
    try { rule = (await helper('__studioBackupNudge', 'shouldNudgeBackup'))?.shouldNudgeBackup; } catch { return; }
    const s = storage();
    if (typeof rule !== 'function' || !s) return;
    let itemCount = 0;
    try {
      for (const name of STORE_NAMES) itemCount += (await s.all(name)).length;
    } catch {
      return;
    }
    const verdict = rule({ itemCount, lastExportAt: store.get(LAST_EXPORT_KEY), snoozedAt: store.get(SNOOZED_KEY) });
    if (!verdict || !verdict.show) return;
    showBanner('<b>Back up your drafts.</b> ' + esc(verdict.message || '')
      + ' <button type="button" id="storageWarnExport" class="btn ghost sm">Export drafts now</button>');
    reminderShowing = true;
    $('storageWarnExport')?.addEventListener('click', () => {
      const box = $('storageWarn');
      if (box) box.hidden = true;
      reminderShowing = false;
      // The Keys screen is a chunk: export once it is mounted.
      guarded(() => Promise.resolve(openView('settings')).then(() => {
        if (typeof win.exportDrafts === 'function') return win.exportDrafts();
        return undefined;
      }));
    });
  }

  async function maybeWarnStorage() {
    const s = storage();
    if (!s) return;
    try {
      const p = await s.probe();
      if (!p) return;
      if (p.ok === false) { showStorageWarning(p.code === NEWER ? 'newer' : 'blocked'); return; }
      if (p.persistent === false) { showStorageWarning('nonpersistent'); return; }
      await maybeNudgeBackup();
    } catch {
      showStorageWarning('blocked');
    }
  }

  async function validateGithubConnection() {
    try {
      const gh = win.__studioGh;
      const conn = win.__studioConnection;
      if (!gh || gh.byok !== true || typeof gh.whoami !== 'function' || !conn || typeof conn.isDeadToken !== 'function') return;
      try {
        await gh.whoami();
      } catch (err) {
        if (!conn.isDeadToken(err)) return;
        setShown(false);
        toast(EXPIRED_TOAST);
        openSetup();
      }
    } catch {}
  }

  function followUp(name) {
    if (name === 'storage') return maybeWarnStorage();
    if (name === 'tour') {
      const tour = win.__studioTour;
      if (typeof tour?.shouldAutoOpen !== 'function' && typeof tour?.ready === 'function') return tour.ready().then(() => followUp(name));
      if (!tour || typeof tour.shouldAutoOpen !== 'function' || !tour.shouldAutoOpen()) return undefined;
      tour.clearPending?.();
      return (win.offerFirstPostTour || win.openFirstPostTour)?.();
    }
    return typeof win[name] === 'function' ? win[name]() : undefined;
  }

  // null when the store opens, else the banner that names why it does not
  async function deadStore() {
    try {
      const p = await storage().probe();
      if (p && p.ok !== false) return null;
      return p?.code === NEWER ? 'newer' : 'blocked';
    } catch {
      return 'blocked';
    }
  }

  async function boot() {
    applyBrandName();
    try {
      await api('/drafts');
    } catch {
      const dead = storage() ? await deadStore() : null;
      if (dead) {
        setShown(true);
        showStorageWarning(dead);
        goSection('home');
        running = true;
        return;
      }
      setShown(false);
      openSetup();
      return;
    }
    running = true;
    setShown(true);
    // the follow-ups' engine helpers, fetched now so they are in before their turn
    for (const name of ['__studioBackupNudge', '__studioTour']) guarded(() => win[name]?.ready?.());
    validateGithubConnection();
    if (typeof win.loadPosts === 'function') guarded(() => win.loadPosts());
    goSection('home');
    for (const [ms, name] of FOLLOW_UPS) setTimeout(() => guarded(() => followUp(name)), ms);
  }

  function dispatch() {
    const config = win.__studioConfig;
    let ready = false;
    try { ready = !!(config && config.isReady()); } catch {}
    if (ready) return boot();
    setShown(false);
    openSetup();
    return undefined;
  }

  // The set-up overlay was closed: the author sees the app again, never an empty page.
  function afterSetupClosed() {
    if (appShown()) return undefined;
    if (running) {
      setShown(true);
      return undefined;
    }
    return boot();
  }

  function wire() {
    $('storageWarnClose')?.addEventListener('click', closeBanner);
    win.addEventListener('studio:onboard-closed', () => guarded(afterSetupClosed));
  }

  return {
    boot, dispatch, wire, validateGithubConnection, maybeWarnStorage, maybeNudgeBackup, showStorageWarning,
    applyBrandName, closeBanner, afterSetupClosed, isRunning: () => running,
  };
}

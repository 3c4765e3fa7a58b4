// The card "Your data & this device": export and import of local drafts, and forgetting this device.
import { loadSavedLibrary, mergeSavedLibrary } from '../lib/savedLibrary.js';
import { LOCK_PREFIX } from '../editor/session/tabLock.js';

export const MSG_ID = 'draftsMsg';

export const DATA_CARD = `
<div class="card" id="dataCard">
  <h2 class="card-h">Your data &amp; this device</h2>
  <div class="set-row">
    <div><b>Export drafts</b><p class="sub">Every local draft, session, snapshot and idea in one JSON file.</p></div>
    <button type="button" class="btn ghost sm" id="draftsExportBtn">Export</button>
  </div>
  <div class="set-row">
    <div><b>Import drafts</b><p class="sub">Merge an export file into this browser.</p></div>
    <button type="button" class="btn ghost sm" id="draftsImportBtn">Import…</button>
    <input type="file" id="draftsImportFile" accept="application/json,.json" hidden>
  </div>
  <div class="set-row">
    <div><b>Sign out / forget this device</b><p class="sub">Wipe keys, drafts and settings from this browser.</p></div>
    <button type="button" class="btn danger sm" id="forgetDeviceBtn">Sign out</button>
  </div>
  <p class="msg" id="draftsMsg" role="status" aria-live="polite"></p>
</div>`;
export const NOT_READY = 'Draft tools aren’t ready yet — reload and try again.';
export const URL_RELEASE_MS = 30_000;
const LAST_EXPORT_KEY = 'vellumry.backup.lastExportAt';
const SNOOZED_KEY = 'vellumry.backup.snoozedAt';

export function makeLocalData({ doc = document, win = window, msg, zundConfirm, store }) {
  const $ = (id) => doc.getElementById(id);
  // The engine loads these handles on first use; a failed load reads as not ready.
  const loaded = async (handle) => {
    try {
      return (await handle) || null;
    } catch {
      return null;
    }
  };
  const tools = async () => {
    const io = await loaded(win.__studioDrafts);
    const storage = win.__studioStorage;
    return io && storage && typeof io.parseDraftsFile === 'function' ? { io, storage } : null;
  };

  // A download link; on the native origin the save bridge turns its click into a save dialog.
  function download(name, text) {
    const url = win.URL.createObjectURL(new win.Blob([text], { type: 'application/json' }));
    const a = doc.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    doc.body.appendChild(a);
    try { a.click(); } finally { a.remove(); }
    setTimeout(() => win.URL.revokeObjectURL(url), URL_RELEASE_MS);
  }

  async function exportDrafts() {
    const t = await tools();
    if (!t) { msg(MSG_ID, NOT_READY, 'err'); return; }
    const { io, storage } = t;
    try {
      const savedLibrary = typeof store.get === 'function' ? loadSavedLibrary(store) : [];
      const envelope = io.serialiseDrafts(await io.collectDrafts(storage), { savedLibrary });
      download(io.draftsFileName(envelope.exportedAt), io.envelopeText(envelope));
      if (envelope.count > 0) {
        store.set(LAST_EXPORT_KEY, envelope.exportedAt);
        store.remove(SNOOZED_KEY);
        msg(MSG_ID, io.exportedMessage(envelope.count), 'ok');
      } else {
        msg(MSG_ID, io.MESSAGES.nothingToExport, 'ok');
      }
    } catch (err) {
      msg(MSG_ID, io.failedMessage('Export', err), 'err');
    }
  }

  async function importDraftsFile(file) {
    if (!file) return;
    const t = await tools();
    if (!t) { msg(MSG_ID, NOT_READY, 'err'); return; }
    const { io, storage } = t;
    if (typeof file.size === 'number' && file.size > io.MAX_IMPORT_BYTES) { msg(MSG_ID, io.MESSAGES.tooBig, 'err'); return; }
    let text;
    try {
      text = await file.text();
    } catch {
      msg(MSG_ID, io.MESSAGES.unreadable, 'err');
      return;
    }
    const parsed = io.parseDraftsFile(text);
    if (!parsed.ok) { msg(MSG_ID, parsed.error, 'err'); return; }
    const leftOut = io.leftOutNotice(parsed);
    if (!parsed.count) { msg(MSG_ID, leftOut ? io.MESSAGES.nothingFits + ' ' + leftOut : io.MESSAGES.noDrafts, 'err'); return; }
    let plan;
    const open = await postsOpenForEditing();
    try {
      plan = await io.planImport(storage, parsed.stores, { open });
    } catch (err) {
      msg(MSG_ID, io.failedMessage('Import', err), 'err');
      return;
    }
    const untitled = plan.untitledKept ? io.untitledKeptMessage : '';
    const count = parsed.count - (plan.untitledKept ? 1 : 0);
    if (!count) { msg(MSG_ID, [io.MESSAGES.nothingFits, untitled, leftOut].filter(Boolean).join(' '), 'err'); return; }
    const asHistory = plan.asHistory.length ? io.openElsewhereMessage(plan.asHistory.map((r) => r.title)) : '';
    const notices = [plan.replaced.length ? io.replacesMessage(plan.replaced.map((r) => r.title)) : '', asHistory, untitled, leftOut].filter(Boolean);
    const ok = await zundConfirm({
      title: io.importTitle(count),
      text: [io.MESSAGES.importConfirmText, ...notices].join('\n\n'),
      okText: 'Import',
    });
    if (!ok) return;
    const notes = {};
    try {
      // a post opened in another tab since the confirm counts too
      const openNow = new Set([...plan.asHistory.map((r) => r.id), ...await postsOpenForEditing()]);
      const n = await io.restoreDrafts(storage, parsed.stores, { notes, open: openNow });
      const saved = parsed.savedLibrary ? mergeSavedLibrary(store, parsed.savedLibrary) : 0;
      const titleOf = (id) => plan.asHistory.find((r) => r.id === id)?.title || parsed.stores.blockdrafts.find((r) => r.id === id)?.meta?.title || id;
      const titles = notes.asHistory.map(titleOf);
      const after = [titles.length ? io.openElsewhereMessage(titles) : '', notes.untitledKept ? io.untitledKeptMessage : '', leftOut].filter(Boolean);
      msg(MSG_ID, [io.importedMessage(n + saved), ...after].join(' '), after.length ? 'warn' : 'ok');
    } catch (err) {
      msg(MSG_ID, io.failedMessage('Import', err), 'err');
    }
  }

  // The posts another tab of this browser holds open for editing, by their tab locks. This tab's own
  // editor writes nothing while Settings shows, and opens a post afresh from the store; its locks are
  // told apart by a lock it holds for the moment.
  async function postsOpenForEditing() {
    const locks = win.navigator?.locks;
    if (typeof locks?.query !== 'function') return new Set();
    try {
      const me = 'vellumry.import.' + Math.random().toString(36).slice(2);
      const held = await locks.request(me, async () => (await locks.query()).held || []);
      const self = held.find((l) => l.name === me)?.clientId;
      const names = held.filter((l) => !self || l.clientId !== self).map((l) => String(l.name || ''));
      return new Set(names.filter((n) => n.startsWith(LOCK_PREFIX)).map((n) => n.slice(LOCK_PREFIX.length)));
    } catch {
      return new Set();
    }
  }

  async function forgetThisDevice() {
    const reset = await loaded(win.__studioReset);
    if (!reset || typeof reset.forgetDevice !== 'function') { msg(MSG_ID, NOT_READY, 'err'); return; }
    const ok = await zundConfirm({ title: reset.FORGET_TITLE, text: reset.FORGET_TEXT, okText: 'Sign out', danger: true });
    if (!ok) return;
    let ls = null;
    try { ls = win.localStorage; } catch {}
    const storage = win.__studioStorage;
    const session = win.__studioSession;
    const { outcome } = await reset.forgetDevice({
      idb: (() => { try { return win.indexedDB; } catch { return null; } })(),
      ls: ls || { length: 0, key: () => null, removeItem() {} },
      reload: () => win.location.reload(),
      warn: (text) => win.console?.warn(text),
      // this page writes nothing while the wipe is tried; a wipe signs every tab out
      pause: () => storage?.pause?.(),
      signOut: () => session?.signOut?.(),
      late: () => zundConfirm({ title: reset.LATE_TITLE, text: reset.LATE_TEXT, okText: 'OK', cancelText: 'Close' }),
    });
    if (outcome === 'blocked') msg(MSG_ID, reset.BLOCKED_MESSAGE, 'err');
  }

  function wire() {
    const input = $('draftsImportFile');
    $('draftsExportBtn')?.addEventListener('click', () => exportDrafts());
    $('draftsImportBtn')?.addEventListener('click', () => input?.click());
    input?.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.value = ''; // the same file can be picked again
      importDraftsFile(file);
    });
    $('forgetDeviceBtn')?.addEventListener('click', () => forgetThisDevice());
  }

  return { exportDrafts, importDraftsFile, forgetThisDevice, wire };
}

// Wires the card and sets the three actions on window for the banner and markup.
export function wireLocalData(deps) {
  const local = makeLocalData(deps);
  local.wire();
  return local;
}

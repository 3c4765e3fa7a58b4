// The editor's side of one-tab-per-post: fields that take no edits while a post loads or while
// another tab edits it, the note that says so with its way to edit here instead, and this tab's
// part when another tab takes the post over.
import { metaFromData } from './sessionModel.js';
import { CHANNEL_NAME, makeTabLock } from './tabLock.js';

export const READ_ONLY_LABEL = 'Read-only · open in another tab';
export const NOTES = {
  opened: 'This post is open for editing in another tab, so it’s read-only here.',
  handed: 'You’re editing this post in another tab now. Everything you wrote here was saved first; it’s read-only here.',
  taken: 'Another tab took this post over, so it’s read-only here.',
  takenKept: 'Another tab took this post over before your latest changes here were saved. They are kept in Version history.',
  takenUnsaved: 'Another tab took this post over before your latest changes here were saved. Take it back to keep them.',
};
const LOCKED_SAY = {
  loading: 'Wait a moment — the post is still loading.',
  failed: 'This post didn’t load — open it again before changing it.',
  handing: 'This post is going to another tab.',
  readonly: 'This post is open for editing in another tab — choose “Edit here instead” to change it here.',
};
const TAKEN_OVER = 'You’re editing here now — the other tab is read-only.';
export const FREED = 'The other tab let this post go — you can edit it here now.';
export const KEPT_ELSEWHERE = 'The other tab couldn’t hand this post over — its latest changes aren’t saved yet. Look at that tab first.';

export function installTabView(ed) {
  const { doc, win, api, toast, h } = ed;
  const S = ed.session;
  const $ = (id) => doc.getElementById(id);
  const enc = encodeURIComponent;
  const blocksOf = (slug) => '/posts/' + enc(slug) + '/blocks';
  let readOnlyKey = null;

  function channel() {
    try {
      return typeof win.BroadcastChannel === 'function' ? new win.BroadcastChannel(CHANNEL_NAME) : null;
    } catch {
      return null;
    }
  }
  const tabId = (() => {
    try { return win.crypto.randomUUID(); } catch { return 'tab-' + Math.random().toString(36).slice(2); }
  })();

  // Everything that edits the post: the title, the blocks and rails, the tools, the compose bar and Publish.
  const editingParts = () => [$('editorGrid'), $('chatBar'), doc.querySelector('#editorBar .ed-tools'), $('editorPublishBtn')];

  function setLock(kind) {
    S.lock = kind || null;
    for (const el of editingParts()) if (el) el.inert = !!kind;
    const title = $('postTitle');
    if (title) title.readOnly = !!kind;
    const view = $('v-editor');
    if (view) {
      if (kind) view.dataset.locked = kind;
      else delete view.dataset.locked;
    }
    if (kind !== 'readonly') {
      readOnlyKey = null;
      showNote(null);
    }
    // a tip shown before the lock must not cover the lock's own note and button
    if (kind && $('threadHint') && !$('threadHint').hidden && typeof win.hideThreadHint === 'function') win.hideThreadHint();
  }

  function showNote(text) {
    let note = $('editorLockNote');
    if (!text) {
      if (note) note.hidden = true;
      return;
    }
    if (!note) {
      note = h('div', { class: 'ed-lock', id: 'editorLockNote', role: 'status' },
        h('p', { id: 'editorLockText' }),
        h('button', { type: 'button', class: 'btn sm', id: 'editorTakeOver', text: 'Edit here instead', onclick: () => takeOverHere() }));
      $('editorGrid')?.before(note);
    }
    $('editorLockText').textContent = text;
    note.hidden = false;
  }

  // The post stays on screen as it is, taking no edits.
  function showReadOnly(key, why) {
    ed.cancelAutosave();
    setLock('readonly');
    readOnlyKey = key;
    ed.surfaces.closeAll();
    ed.setSaveState('readonly', READ_ONLY_LABEL);
    showNote(NOTES[why] || NOTES.opened);
    // once the tab editing it lets go (closed, or on to another post), the post is editable here;
    // the untitled slot is let go as it gets its title, so it is not waited for
    if ((why === 'opened' || !why) && key !== ed.PROVISIONAL_SLUG) {
      const token = S.token;
      ed.tabLock.waitFor(key).then((mine) => {
        if (!mine) return;
        if (token !== S.token || readOnlyKey !== key) { ed.tabLock.release(); return; }
        editHere(key, token, FREED);
      }, () => {});
    }
  }

  // This tab's part of a handover: no more edits, the pending words written, then read-only.
  async function yieldPost(key) {
    if (ed.lockKey() !== key) throw new Error('not the post open here');
    // still loading: nothing written yet, and the post opens read-only
    if (S.lock === 'loading') return;
    if (S.lock) throw new Error('not editable here');
    // a memory-only store cannot pass unpublished words to another tab
    if (!ed.keptOnDevice() && (S.dirty || ed.saveState() === 'unkept')) throw new Error('only this tab holds the words');
    const dirty = S.dirty;
    setLock('handing');
    ed.cancelAutosave();
    try {
      await Promise.all([dirty ? ed.writeDraftNow(key) : null, win._threadFlushPending?.()]);
    } catch (err) {
      setLock(null);
      ed.setSaveState('error');
      toast('Autosave failed — ' + (err?.message || 'will retry on next edit'));
      throw err;
    }
    showReadOnly(key, 'handed');
  }

  // Taken without a handover (this tab did not answer in time): unsaved words go to the history.
  function onLost(key) {
    if (ed.lockKey() !== key || S.lock === 'readonly') return;
    const unsaved = S.dirty;
    showReadOnly(key, 'taken');
    if (!unsaved) return;
    if (key === ed.PROVISIONAL_SLUG) {
      ed.setSaveState('error', 'Not saved · another tab took over');
      showNote(NOTES.takenUnsaved);
      return;
    }
    const body = JSON.stringify({ label: 'Kept when another tab took over', doc: ed.state.doc, meta: ed.state.meta });
    api('/posts/' + enc(key) + '/versions', { method: 'POST', body })
      .then(() => showNote(NOTES.takenKept))
      .catch(() => {
        ed.setSaveState('error', 'Not saved · another tab took over');
        showNote(NOTES.takenUnsaved);
      });
  }

  // "Edit here instead": the other tab hands the post over, and the newest stored words open here.
  async function takeOverHere() {
    const key = readOnlyKey;
    if (!key) return;
    const token = S.token;
    const btn = $('editorTakeOver');
    ed.setBusy?.(btn, true);
    try {
      if (!(await ed.tabLock.takeOver(key))) {
        if (token === S.token) toast(KEPT_ELSEWHERE);
        return;
      }
      if (token !== S.token) return;
      await editHere(key, token, TAKEN_OVER);
    } finally {
      ed.setBusy?.(btn, false);
    }
  }

  // The post's lock is this tab's now: the newest stored words open here, editable.
  async function editHere(key, token, said) {
    let loaded;
    try {
      loaded = await api(blocksOf(key));
    } catch (err) {
      if (token !== S.token) return;
      ed.tabLock.release();
      ed.showError(err, { title: 'Couldn’t open the post', onRetry: () => takeOverHere() });
      return;
    }
    if (token !== S.token) return;
    setLock(null);
    if (key === ed.PROVISIONAL_SLUG) {
      if (loaded?.source !== 'draft') {
        ed.tabLock.release();
        showReadOnly(key, 'opened');
        toast('That untitled draft is no longer available.');
        return;
      }
      S.ownsProvisional = true;
      ed.takeUp(loaded.doc, { meta: { ...metaFromData('', loaded.data), title: '' }, slug: null, fresh: true });
      ed.markSaved(true);
    } else {
      await ed.showLoaded(key, loaded);
    }
    // the conversation as the other tab left it
    try { ed.onPostOpen?.(key); } catch {}
    toast(said);
  }

  // Commits and edits refused while the post is not editable here, with the reason; false when editable.
  function refuseIfLocked() {
    if (!S.lock) return false;
    toast(LOCKED_SAY[S.lock] || LOCKED_SAY.readonly);
    return true;
  }

  ed.tabLock = makeTabLock({
    locks: win.navigator?.locks, channel: channel(), tabId, yieldPost, onLost,
    timers: { setTimeout: (f, ms) => win.setTimeout(f, ms), clearTimeout: (t) => win.clearTimeout(t) },
  });
  Object.assign(ed, { setLock, showReadOnly, takeOverHere, refuseIfLocked, isEditable: () => !S.lock });
}

// session/: the open post from opening to publishing: its rules and autosave, the untitled slot,
// versions, one tab per post, edits made elsewhere, the pre-publish check and the commits.

// The open post as the editor holds it: starting and opening posts, the save indicator, the local
// autosave and draft recovery, the slug a title reserves, the leave guards, and the Write landing.
import { wordCount, wordCountLabel } from '../model.js';
import { drawView } from '../../lib/draw.js';
import {
  TITLE_RESERVE_MS, draftVerdict, editorHasContent, makeQueues, makeSaveTimer, metaFromData, newDoc, newMeta, relTime, slugAnswer,
} from './sessionModel.js';
import { installTabView } from './tabView.js';
import { installUntitled } from './untitled.js';
import { installVersions } from './versions.js';
import { installPrepublish } from './prepublish.js';
import { installPublish } from './publish.js';
import { installOutsideEdits } from './outsideEdits.js';
import { wireTitleField } from './titleField.js';
import { afterPaint } from '../dom.js';

export { newMeta };

export const SAVE_LABELS = {
  saving: 'Saving…', saved: 'Saved', dirty: 'Unsaved changes', error: 'Save failed', idle: 'New post', loading: 'Loading…',
  unkept: 'Draft · not kept on this device', readonly: 'Read-only',
};
const DIRTY_STATES = new Set(['saving', 'dirty', 'error']);

const WORD_MS = 400;
const enc = encodeURIComponent;

const NEWPOST_MARKUP = `
<div class="np-body" id="newpostBody">
  <p class="lead">Pick a template to start, or go blank — then write and publish straight to your repo.</p>
  <div id="untitledRecovery" class="np-card" hidden></div>
  <button type="button" class="btn ghost np-continue" id="continuePostBtn" hidden>Continue the post you were writing</button>
  <button type="button" class="btn np-start" id="newPostBtn"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg> Start a new post</button>
  <button type="button" class="btn ghost np-goblin" id="goblinBtn" title="Stuck for a blog idea? Let the goblin hurl chaos at you"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-mood-crazy-happy"></use></svg> Goblin mode — spark a post idea</button>
  <button type="button" class="np-card np-partner" id="partnerCard"><b>Write with the Partner →</b><span>Talk it through — drop rough notes or a topic and it drafts a full blog post in your voice. You edit and publish; nothing goes live on its own.</span></button>
  <section class="np-drafts" id="localDrafts" aria-labelledby="localDraftsHead" hidden></section>
</div>`;

export function installSession(ed) {
  const { doc, win, api, toast } = ed;
  const $ = (id) => doc.getElementById(id);
  // session state: the entry section, whether this session writes the untitled slot, the edit counter
  let titleField = null;
  const S = {
    section: 'write', ownsProvisional: false, dirty: false, editSeq: 0, token: 1,
    wordTimer: null, titleTimer: null, reserving: null, fold: null, topics: null, committing: false, commits: 0,
    // null while the post is editable here; 'loading', 'failed' (the load failed) or 'readonly' (another tab edits it)
    lock: null,
  };
  ed.session = S;
  ed.queue = makeQueues();
  const posted = (slug, what) => '/posts/' + enc(slug) + '/' + what;
  // base: the post's files as the author found them, kept with the draft for the next publish's check
  const bodyOf = () => JSON.stringify({ doc: ed.state.doc, meta: ed.state.meta, base: ed.state.base });

  function setSaveState(state, text) {
    // a read-only post keeps its label; only a failure to keep its words may replace it
    if (S.lock === 'readonly' && state !== 'readonly' && state !== 'error') return;
    S.dirty = DIRTY_STATES.has(state);
    const el = $('editorStatus');
    if (!el) return;
    // written only when it changes: each keystroke marks the post dirty again
    if (el.dataset.save !== state) el.dataset.save = state;
    const label = $('editorStatusText');
    const shown = text || SAVE_LABELS[state] || '';
    if (label && label.textContent !== shown) label.textContent = shown;
  }
  const saveState = () => $('editorStatus')?.dataset.save || 'idle';

  function updateWordCount() {
    const el = $('editorWords');
    if (!el) return;
    const label = wordCountLabel(wordCount(ed.state.doc.blocks));
    el.textContent = label;
    el.hidden = !label;
  }

  // a save after each pause in typing, and at least every few seconds while typing goes on
  const saver = makeSaveTimer(() => autosaveDraft(), { timers: { setTimeout: (f, ms) => win.setTimeout(f, ms), clearTimeout: (t) => win.clearTimeout(t) } });
  const cancelAutosave = () => saver.cancel();
  const armAutosave = () => saver.edit();
  const rearmAutosaveIfDirty = () => { if (S.dirty) armAutosave(); };

  // Where drafts live: a store that is only memory keeps nothing past this page.
  const store = () => win.__studioStorage;
  const keptOnDevice = () => store()?.persistent !== false;
  const unkeptDrafts = () => !keptOnDevice() && (store()?.countNow?.('blockdrafts') || 0) > 0;
  function markSaved(untitled) {
    if (keptOnDevice()) setSaveState('saved', untitled ? 'Unsaved title · draft kept' : 'Draft · saved');
    else setSaveState('unkept', untitled ? 'Unsaved title · not kept on this device' : 'Draft · not kept on this device');
  }
  // the open post's key for the tab lock: its slug, or the untitled slot this session writes
  const lockKey = () => ed.state.slug || (S.ownsProvisional ? ed.PROVISIONAL_SLUG : null);

  // Every edit of the open post: the indicator, the autosave and word-count timers, and an event.
  function markDirty() {
    // nothing is edited while the post loads or while another tab edits it
    if (S.lock) {
      ed.refuseIfLocked();
      return;
    }
    S.editSeq += 1;
    // a running commit keeps its label (its state already counts as unsaved)
    if (!S.committing) setSaveState('dirty');
    armAutosave();
    clearTimeout(S.wordTimer);
    S.wordTimer = setTimeout(updateWordCount, WORD_MS);
    try { win.dispatchEvent(new win.CustomEvent('editor:dirty', { detail: { seq: S.editSeq } })); } catch {}
  }

  // A document the editor did not build itself: ids raised past its own, nothing selected,
  // and (for another post) a fresh undo history.
  function takeUp(newDoc_, { meta, slug = ed.state.slug, fresh = true } = {}) {
    const d = newDoc_ && Array.isArray(newDoc_.blocks) ? newDoc_ : { version: 1, blocks: [] };
    ed.state.doc = d;
    ed.ids.raisePast(d.blocks);
    if (meta) ed.state.meta = meta;
    ed.state.slug = slug;
    ed.state.selectedId = null;
    if (fresh) { ed.history.clear(); ed.endTyping?.(); }
    ed.refreshUndo?.();
    const title = $('postTitle');
    if (title) title.value = ed.state.meta.title || '';
    titleField?.fit();
    ed.renderBlocks();
    updateWordCount();
    ed.syncRail?.();
    ed.syncPublishBtn?.();
  }

  const failText = (err) => err?.message || 'will retry on next edit';

  // The untitled branch of the autosave: the one slot, never another session's draft.
  async function saveUntitled(token) {
    if (!editorHasContent(ed.state.doc)) {
      setSaveState('idle', 'New post');
      return;
    }
    setSaveState('saving');
    const seq = S.editSeq;
    const body = bodyOf();
    let wrote;
    try {
      wrote = await ed.queue(ed.PROVISIONAL_SLUG, async () => {
        if (ed.state.slug) return null;
        // the slot is written only by the tab holding it, and only when it is free or this session's
        if (!(await ed.tabLock.acquire(ed.PROVISIONAL_SLUG))) return false;
        if (!S.ownsProvisional && await ed.provisionalDraftExists()) {
          ed.tabLock.release();
          return false;
        }
        await api(posted(ed.PROVISIONAL_SLUG, 'blocks'), { method: 'PUT', body });
        return true;
      });
    } catch (err) {
      if (token !== S.token) return;
      setSaveState('error');
      toast('Autosave failed — ' + failText(err));
      return;
    }
    if (token !== S.token) return;
    // a title reserved a slug meanwhile: the work goes there
    if (wrote === null) {
      await autosaveDraft();
      return;
    }
    if (!wrote) {
      setSaveState('dirty', 'Unsaved · add a title to save');
      return;
    }
    S.ownsProvisional = true;
    try { ed.onUntitledClaimed?.(); } catch {}
    if (S.editSeq === seq && !ed.state.slug) markSaved(true);
    ed.refreshUntitledRecovery?.();
  }

  // The one local write path: resolves when done, never rejects.
  async function autosaveDraft() {
    const token = S.token;
    if (S.lock || S.signedOut) return;
    try {
      if (!ed.state.slug) await reserveSlug();
      if (token !== S.token) return;
      const slug = ed.state.slug;
      if (!slug) {
        await saveUntitled(token);
        return;
      }
      await S.fold;
      if (token !== S.token) return;
      if (!(await ed.tabLock.acquire(slug))) {
        if (token === S.token && !S.lock) setSaveState('dirty', 'Unsaved · open for editing in another tab');
        return;
      }
      const seq = S.editSeq;
      const commits = S.commits;
      // while a commit runs its state stands; the commit settles the indicator when it lands
      const quiet = S.committing;
      if (!quiet) setSaveState('saving');
      try {
        await api(posted(slug, 'blocks'), { method: 'PUT', body: bodyOf() });
        // a commit begun before this save ended says how it ended: the save does not overwrite that
        if (token === S.token && S.editSeq === seq && !quiet && S.commits === commits) markSaved(false);
      } catch (err) {
        if (token !== S.token) return;
        if (S.committing) {
          toast('Autosave failed — ' + failText(err));
          return;
        }
        setSaveState('error');
        toast('Autosave failed — ' + failText(err));
      }
    } catch {}
  }

  // The outgoing post's pending edits, written before another post takes the editor; its tab lock
  // goes once they have landed.
  function flushOutgoing() {
    cancelAutosave();
    clearTimeout(S.titleTimer);
    const slug = lockKey();
    const write = S.dirty && !S.lock && slug && ed.tabLock.holds(slug) ? writeDraftNow(slug) : null;
    write?.catch((err) => toast('Autosave failed — ' + failText(err)));
    ed.tabLock.release(write);
  }

  // The open post's words under its key now, in the untitled slot's queue when they go there.
  function writeDraftNow(slug) {
    const body = bodyOf();
    const put = () => api(posted(slug, 'blocks'), { method: 'PUT', body });
    return slug === ed.PROVISIONAL_SLUG ? ed.queue(slug, put) : put();
  }

  async function saveDraftNow() {
    cancelAutosave();
    await autosaveDraft();
    if (saveState() === 'saved') toast('Draft saved ✓');
    else if (saveState() === 'unkept') toast('This browser isn’t keeping drafts — publish, or export from Settings, to keep your words.');
  }

  async function flushAutosaveNow() {
    cancelAutosave();
    await autosaveDraft();
  }

  function syncEditorBack() {
    const back = $('editorBack');
    if (!back) return;
    const label = S.section === 'write' ? 'Write' : 'Posts';
    const last = [...back.childNodes].reverse().find((n) => n.nodeType === 3);
    if (last) last.textContent = label;
    else back.append(label);
    back.setAttribute('aria-label', 'Back to ' + label);
  }

  function setSection(section) {
    S.section = section;
    win.setEditorSection?.(section);
    syncEditorBack();
  }

  // Topics once per page life; the rail redraws from the post's metadata.
  async function loadEditorSettings() {
    if (!S.topics) {
      try {
        const list = await api('/topics');
        S.topics = Array.isArray(list) ? list : [];
      } catch {
        ed.state.topics = [];
      }
    }
    if (S.topics) ed.state.topics = S.topics;
    ed.syncRail?.();
  }

  function startNewPost(seed) {
    flushOutgoing();
    S.token += 1;
    S.ownsProvisional = false;
    ed.setLock(null);
    setSection('write');
    const d = seed && Array.isArray(seed.blocks) ? seed : newDoc(ed.mkId);
    takeUp(d, { meta: newMeta(), slug: null, fresh: true });
    // a new post's files do not exist yet: another device publishing the same slug first is a change
    ed.state.base = { post: null, sidecar: null };
    setSaveState('idle', 'New post');
    try { ed.onPostOpen?.(null); } catch {}
    ed.go('editor');
    const first = d.blocks[0];
    win.requestAnimationFrame(() => {
      if (first && first.type === 'text' && d.blocks.length === 1) ed.focusBlock(first.id, 'start');
      else $('postTitle')?.focus();
    });
    return loadEditorSettings();
  }

  const openNewPost = () => ed.openTemplatePicker();

  async function showLoaded(slug, loaded) {
    takeUp(loaded?.doc, { meta: metaFromData(slug, loaded?.data), slug, fresh: true });
    shownNow();
    ed.state.base = loaded?.base;
    if (loaded?.source === 'draft') markSaved(false);
    else setSaveState('saved', 'Draft · saved');
    await loadEditorSettings();
  }

  // A local draft older than the commit: the published version wins, the draft stays in the history.
  async function setAsideOlderDraft(slug, loaded) {
    try {
      await api(posted(slug, 'versions'), { method: 'POST', body: JSON.stringify({ label: 'Older local draft', doc: loaded.doc, meta: loaded.data || {} }) });
      await api(posted(slug, 'blocks'), { method: 'DELETE' });
      const fresh = await api(posted(slug, 'blocks'));
      toast('This post was published after your local draft was saved — the published version is open; the draft is in Version history.');
      return fresh;
    } catch {
      return null;
    }
  }

  // Settles once the post being opened is drawn (or its open ends): work that can wait for it, such as
  // the compose bar's chunk, starts then and leaves the post's first paint its frames.
  let shown = Promise.resolve();
  let shownNow = () => {};
  const postShown = () => shown;
  function opening() {
    shownNow();
    shown = new Promise((resolve) => { shownNow = resolve; });
  }

  // early.loading: the post's read asked for before the editor mounted (nothing was open to flush)
  async function openBlockEditor(slug, early) {
    opening();
    try {
      return await openPost(slug, early);
    } finally {
      shownNow();
    }
  }

  async function openPost(slug, early) {
    flushOutgoing();
    // asked for first, so the post travels while the editor is shown
    const loading = early?.loading || api(posted(slug, 'blocks') + '?check=later');
    loading.catch(() => {});
    const failed = (err) => {
      mine.then(() => { if (token === S.token) ed.tabLock.release(); });
      ed.setLock('failed');
      setSaveState('error', 'Couldn’t load');
      S.dirty = false;
      ed.showError(err, { title: 'Couldn’t open the post', onRetry: () => openBlockEditor(slug) });
      return false;
    };
    S.token += 1;
    const token = S.token;
    S.ownsProvisional = false;
    setSection('posts');
    takeUp({ version: 1, blocks: [] }, { meta: metaFromData(slug, {}), slug, fresh: true });
    ed.state.base = undefined;
    setSaveState('loading', 'Loading…');
    // until the post is here its fields take no edits, so nothing empty is ever saved over it
    ed.setLock('loading');
    const mine = ed.tabLock.acquire(slug);
    try { ed.onPostOpen?.(slug); } catch {}
    ed.go('editor');
    let loaded;
    try {
      loaded = await loading;
    } catch (err) {
      if (token !== S.token) return false;
      return failed(err);
    }
    await mine;
    if (token !== S.token) return false;
    // held unless another tab edits the post (or took it over while it loaded)
    if (!ed.tabLock.holds(slug)) {
      // another tab edits it: shown as stored, with no recovery questions
      await showLoaded(slug, loaded);
      if (token === S.token) ed.showReadOnly(slug, 'opened');
      return true;
    }
    ed.setLock(null);
    let verdict = draftVerdict(loaded);
    if (verdict === 'older') {
      const fresh = await setAsideOlderDraft(slug, loaded);
      if (token !== S.token) return false;
      if (fresh) loaded = fresh;
      verdict = fresh ? 'none' : 'offer';
    }
    await showLoaded(slug, loaded);
    // the body on GitHub compared with the blocks once the post is on the screen; a comparison that
    // cannot be made fails the open, as it did when it came with the post
    if (loaded?.checkHandEdit) {
      await afterPaint(win);
      if (token !== S.token) return false;
      try {
        const edited = await loaded.checkHandEdit();
        if (edited) loaded.handEdited = edited;
      } catch (err) {
        if (token !== S.token) return false;
        return failed(err);
      }
      if (token !== S.token) return false;
    }
    if (token === S.token && loaded?.storeError) offerUnsaved(slug, loaded);
    if (token === S.token && (verdict === 'offer' || verdict === 'changed')) {
      offerDraftRecovery(slug, loaded.draftSavedAt, { changed: verdict === 'changed', draft: loaded });
    }
    if (token === S.token && loaded?.handEdited) ed.offerHandEdit(slug, loaded);
    return true;
  }

  // The device's drafts could not be read: the post opened from the repository, with the cause named,
  // and the words of the last write that never reached the store offered back.
  async function offerUnsaved(slug, loaded) {
    const token = S.token;
    const why = win.classifyError?.({ raw: loaded.storeError })?.message || loaded.storeError.message;
    const { unsaved } = loaded;
    if (loaded.source === 'journal') {
      // the only copy: open already; marked unsaved, so the leave guard holds and the save says why it fails
      toast(why);
      markDirty();
      return;
    }
    if (!unsaved) {
      toast(why);
      return;
    }
    const keep = await ed.zundConfirm({
      title: 'Your words from ' + relTime(unsaved.savedAt) + ' weren’t saved to this device’s drafts.',
      text: why + '\nThey are kept in this browser’s backup copy.\nOK = put them back in the editor.\nCancel = keep the published version open.',
      okText: 'Put them back',
    });
    if (!keep || token !== S.token) return;
    takeUp(unsaved.doc, { meta: metaFromData(slug, unsaved.data), slug, fresh: true });
    if (unsaved.base) ed.state.base = unsaved.base;
    markDirty();
  }

  // changed: the post was committed since the draft was started; both hold words the other lacks, so
  // keeping the draft meets the publish's check of what changed, and Cancel sets it aside in the history.
  async function offerDraftRecovery(slug, savedAt, { changed = false, draft = null } = {}) {
    const token = S.token;
    const keep = await ed.zundConfirm({
      title: 'You have unsaved changes from ' + relTime(savedAt) + '.',
      text: changed
        ? 'This post changed on GitHub since you started them.\nOK = keep your unsaved edits (publishing shows what changed first).\n'
          + 'Cancel = load the published version; your edits are kept in Version history.'
        : 'OK = keep your unsaved edits.\nCancel = discard them and load the last published version.',
    });
    if (token !== S.token) return;
    if (keep) {
      markDirty();
      return;
    }
    try {
      if (changed && draft) {
        await api(posted(slug, 'versions'), { method: 'POST', body: JSON.stringify({ label: 'Older local draft', doc: draft.doc, meta: draft.data || {} }) });
      }
      await api(posted(slug, 'blocks'), { method: 'DELETE' });
      const loaded = await api(posted(slug, 'blocks'));
      if (token !== S.token) return;
      await showLoaded(slug, loaded);
      if (loaded?.handEdited) ed.offerHandEdit(slug, loaded);
    } catch (err) {
      ed.showError(err, { title: 'Couldn’t discard the draft' });
    }
  }


  // Gives the post a slug from its title; resolves to the slug or null (throws only with surface).
  async function reserveSlug({ surface = false } = {}) {
    if (ed.state.slug) return ed.state.slug;
    const title = String(ed.state.meta.title || $('postTitle')?.value || '').trim();
    if (title.length < 2) return null;
    const token = S.token;
    if (!S.reserving) {
      S.reserving = api('/slug?title=' + enc(title));
      const mine = S.reserving;
      mine.finally(() => { if (S.reserving === mine) S.reserving = null; }).catch(() => {});
    }
    let slug;
    try {
      slug = slugAnswer(await S.reserving);
    } catch (err) {
      if (surface) throw err;
      return null;
    }
    if (token !== S.token) return null;
    if (slug && !ed.state.slug) {
      ed.state.slug = slug;
      clearTimeout(S.titleTimer);
      // every caller waits for the fold, so no write under the slug can land before it; the untitled
      // work moves only into a slug this tab holds
      S.fold = ed.tabLock.acquire(slug).then((mine) => (mine ? ed.migrateProvisionalDraft(slug) : undefined)).catch(() => {});
      ed.syncRail?.();
      try { ed.onSlugReserved?.(slug); } catch {}
    }
    await S.fold;
    return ed.state.slug;
  }

  // jots not yet carried by a landed save count too, and drafts a memory-only store would lose
  const hasUncapturedWork = () => S.dirty || !!ed.threadPending?.() || unkeptDrafts();

  // The Write section's landing: the untitled draft, the way back to unkept writing, local drafts.
  function enterNewPost() {
    if (!drawView(doc, 'v-newpost', 'newpostBody', NEWPOST_MARKUP)) return;
    const btn = $('newPostBtn');
    if (btn && !btn.dataset.wired) {
      btn.dataset.wired = '1';
      btn.addEventListener('click', openNewPost);
      $('continuePostBtn')?.addEventListener('click', () => ed.go('editor'));
      $('goblinBtn')?.addEventListener('click', () => win.openGoblin?.());
      $('partnerCard')?.addEventListener('click', () => { const r = ed.openView('partner'); r?.catch?.(() => {}); });
    }
    const cont = $('continuePostBtn');
    if (cont) cont.hidden = !(ed.state.slug === null && editorHasContent(ed.state.doc) && S.section === 'write');
    ed.refreshUntitledRecovery();
    ed.refreshLocalDrafts();
  }

  function wireSession() {
    const title = $('postTitle');
    titleField = wireTitleField(title, win);
    title?.addEventListener('input', () => {
      ed.state.meta.title = title.value;
      markDirty();
      if (ed.state.slug) return;
      clearTimeout(S.titleTimer);
      S.titleTimer = setTimeout(() => reserveSlug(), TITLE_RESERVE_MS);
    });
    title?.addEventListener('blur', () => {
      if (ed.state.slug || title.value.trim().length < 2) return;
      clearTimeout(S.titleTimer);
      reserveSlug();
    });
    title?.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.isComposing) return;
      e.preventDefault();
      const first = ed.state.doc.blocks[0];
      if (first) ed.focusBlock(first.id, 'start');
    });
    // Back: pending edits of a kept post are written now; moving within the app is not data loss
    $('editorBack')?.addEventListener('click', () => {
      if (S.dirty && (ed.state.slug || S.ownsProvisional)) {
        cancelAutosave();
        autosaveDraft();
      }
      if (ed.state.slug || S.ownsProvisional) S.dirty = false;
    }, true);
    syncEditorBack();
    ed.wirePublish();
  }

  // signed out (here or in another tab): nothing is kept any more, and leaving asks nothing
  win.addEventListener('studio:signed-out', () => {
    S.signedOut = true;
    cancelAutosave();
    clearTimeout(S.titleTimer);
    S.dirty = false;
  });
  win.addEventListener('beforeunload', (e) => {
    if (S.signedOut || !hasUncapturedWork()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  // The page going away or out of sight: the pending save starts now, within the event, so the
  // store has the words before the page can be gone.
  function saveBeforeHidden() {
    // a page going away is hidden first: one save for both events
    if (S.signedOut || !S.dirty || S.lock || S.hiddenSeq === S.editSeq) return;
    S.hiddenSeq = S.editSeq;
    cancelAutosave();
    autosaveDraft();
  }
  win.addEventListener('pagehide', saveBeforeHidden);
  doc.addEventListener('visibilitychange', () => { if (doc.visibilityState === 'hidden') saveBeforeHidden(); });
  // one open connection, so that save reaches the store at once
  store()?.keepOpen?.();

  Object.assign(ed, {
    setSaveState, saveState, markDirty, updateWordCount, takeUp, startNewPost, openNewPost, openBlockEditor, enterNewPost,
    wireTitle: wireSession, hasContent: () => editorHasContent(ed.state.doc), editSeq: () => S.editSeq, autosaveDraft, flushAutosaveNow,
    rearmAutosaveIfDirty, cancelAutosave, flushOutgoing, saveDraftNow, reserveSlug, loadEditorSettings, hasUncapturedWork, syncEditorBack, showLoaded,
    markSaved, lockKey, writeDraftNow, keptOnDevice, postShown,
  });
  installTabView(ed);
  installUntitled(ed);
  installVersions(ed);
  installPrepublish(ed);
  installPublish(ed);
  installOutsideEdits(ed);
  ed.sessionApi = {
    startNewPost, openNewPost, openBlockEditor, enterNewPost, loadEditorSettings, markDirty, setSaveState, autosaveDraft, flushAutosaveNow,
    rearmAutosaveIfDirty, saveDraftNow, reserveSlug, hasUncapturedWork, syncEditorBack, relTime, metaFromData,
    openUntitledDraft: ed.openUntitledDraft, discardUntitledDraft: ed.discardUntitledDraft, refreshUntitledRecovery: ed.refreshUntitledRecovery,
    snapshotCurrent: ed.snapshotCurrent, openHistory: ed.openHistory, closeHistory: ed.closeHistory, openVersionHistory: ed.openHistory,
    openPrepublishCheck: ed.openPrepublishCheck, renderPrepublish: ed.renderPrepublish, closePrepublish: ed.closePrepublish,
    runPrepublishCheck: ed.runPrepublishCheck, publishPost: ed.publishPost, doPublish: ed.doPublish, publishMeta: ed.publishMeta,
    openSchedule: ed.openSchedule, closeSchedule: ed.closeSchedule, doSchedule: ed.doSchedule,
    railTakedown: ed.railTakedown, railDelete: ed.railDelete,
  };
}

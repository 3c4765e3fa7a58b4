// The open post as the editor holds it: starting and opening posts, the save indicator, the local
// autosave and draft recovery, the slug a title reserves, the leave guards, and the Write landing.
import { wordCount, wordCountLabel } from './model.js';
import { drawView } from '../lib/draw.js';
import {
  AUTOSAVE_MS, TITLE_RESERVE_MS, draftVerdict, editorHasContent, makeQueues, metaFromData, newDoc, newMeta, relTime, slugAnswer,
} from './sessionModel.js';
import { installUntitled } from './untitled.js';
import { installVersions } from './versions.js';
import { installPrepublish } from './prepublish.js';
import { installPublish } from './publish.js';
import { installOutsideEdits } from './outsideEdits.js';

export { newMeta };

export const SAVE_LABELS = {
  saving: 'Saving…', saved: 'Saved', dirty: 'Unsaved changes', error: 'Save failed', idle: 'New post', loading: 'Loading…',
};
const DIRTY_STATES = new Set(['saving', 'dirty', 'error']);

const WORD_MS = 400;
const enc = encodeURIComponent;

const NEWPOST_MARKUP = `
<div class="np-body" id="newpostBody">
  <p class="lead">Pick a template to start, or go blank — then write and publish straight to your repo.</p>
  <div id="untitledRecovery" class="np-card" hidden></div>
  <button type="button" class="btn ghost np-continue" id="continuePostBtn" hidden>Continue the post you were writing</button>
  <button type="button" class="btn np-start" id="newPostBtn">＋ Start a new post</button>
  <button type="button" class="btn ghost np-goblin" id="goblinBtn" title="Stuck for a blog idea? Let the goblin hurl chaos at you">🧌 Goblin mode — spark a post idea</button>
  <button type="button" class="np-card np-partner" id="partnerCard"><b>Write with the Partner →</b><span>Talk it through — drop rough notes or a topic and it drafts a full blog post in your voice. You edit and publish; nothing goes live on its own.</span></button>
  <section class="np-drafts" id="localDrafts" aria-labelledby="localDraftsHead" hidden></section>
</div>`;

export function installSession(ed) {
  const { doc, win, api, toast } = ed;
  const $ = (id) => doc.getElementById(id);
  // session state: the entry section, whether this session writes the untitled slot, the edit counter
  const S = {
    section: 'write', ownsProvisional: false, dirty: false, editSeq: 0, token: 1,
    saveTimer: null, wordTimer: null, titleTimer: null, reserving: null, fold: null, topics: null, committing: false,
  };
  ed.session = S;
  ed.queue = makeQueues();
  const posted = (slug, what) => '/posts/' + enc(slug) + '/' + what;
  // base: the post's files as the author found them, kept with the draft for the next publish's check
  const bodyOf = () => JSON.stringify({ doc: ed.state.doc, meta: ed.state.meta, base: ed.state.base });

  function setSaveState(state, text) {
    S.dirty = DIRTY_STATES.has(state);
    const el = $('editorStatus');
    if (!el) return;
    el.dataset.save = state;
    const label = $('editorStatusText');
    if (label) label.textContent = text || SAVE_LABELS[state] || '';
  }
  const saveState = () => $('editorStatus')?.dataset.save || 'idle';

  function updateWordCount() {
    const el = $('editorWords');
    if (!el) return;
    const label = wordCountLabel(wordCount(ed.state.doc.blocks));
    el.textContent = label;
    el.hidden = !label;
  }

  const cancelAutosave = () => { clearTimeout(S.saveTimer); S.saveTimer = null; };
  const armAutosave = () => {
    cancelAutosave();
    S.saveTimer = setTimeout(() => { S.saveTimer = null; autosaveDraft(); }, AUTOSAVE_MS);
  };
  const rearmAutosaveIfDirty = () => { if (S.dirty) armAutosave(); };

  // Every edit of the open post: the indicator, the autosave and word-count timers, and an event.
  function markDirty() {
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
    if (fresh) ed.history.clear();
    ed.refreshUndo?.();
    const title = $('postTitle');
    if (title) title.value = ed.state.meta.title || '';
    ed.renderBlocks();
    updateWordCount();
    ed.syncRail?.();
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
        if (!S.ownsProvisional && await ed.provisionalDraftExists()) return false;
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
    if (S.editSeq === seq && !ed.state.slug) setSaveState('saved', 'Unsaved title · draft kept');
    ed.refreshUntitledRecovery?.();
  }

  // The one local write path: resolves when done, never rejects.
  async function autosaveDraft() {
    const token = S.token;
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
      const seq = S.editSeq;
      // while a commit runs its state stands; the commit settles the indicator when it lands
      const quiet = S.committing;
      if (!quiet) setSaveState('saving');
      try {
        await api(posted(slug, 'blocks'), { method: 'PUT', body: bodyOf() });
        if (token === S.token && S.editSeq === seq && !S.committing) setSaveState('saved', 'Draft · saved');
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

  // The outgoing post's pending edits, written before another post takes the editor.
  function flushOutgoing() {
    cancelAutosave();
    clearTimeout(S.titleTimer);
    if (!S.dirty) return;
    const slug = ed.state.slug || (S.ownsProvisional ? ed.PROVISIONAL_SLUG : null);
    if (!slug) return;
    const body = bodyOf();
    const put = () => api(posted(slug, 'blocks'), { method: 'PUT', body });
    (slug === ed.PROVISIONAL_SLUG ? ed.queue(slug, put) : put()).catch((err) => toast('Autosave failed — ' + failText(err)));
  }

  async function saveDraftNow() {
    cancelAutosave();
    await autosaveDraft();
    if (saveState() === 'saved') toast('Draft saved ✓');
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
    ed.state.base = loaded?.base;
    setSaveState('saved', 'Draft · saved');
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

  async function openBlockEditor(slug) {
    flushOutgoing();
    S.token += 1;
    const token = S.token;
    S.ownsProvisional = false;
    setSection('posts');
    takeUp({ version: 1, blocks: [] }, { meta: metaFromData(slug, {}), slug, fresh: true });
    ed.state.base = undefined;
    setSaveState('loading', 'Loading…');
    try { ed.onPostOpen?.(slug); } catch {}
    ed.go('editor');
    let loaded;
    try {
      loaded = await api(posted(slug, 'blocks'));
    } catch (err) {
      if (token !== S.token) return false;
      setSaveState('error', 'Couldn’t load');
      S.dirty = false;
      ed.showError(err, { title: 'Couldn’t open the post', onRetry: () => openBlockEditor(slug) });
      return false;
    }
    if (token !== S.token) return false;
    let verdict = draftVerdict(loaded);
    if (verdict === 'older') {
      const fresh = await setAsideOlderDraft(slug, loaded);
      if (token !== S.token) return false;
      if (fresh) loaded = fresh;
      verdict = fresh ? 'none' : 'offer';
    }
    await showLoaded(slug, loaded);
    if (token === S.token && verdict === 'offer') offerDraftRecovery(slug, loaded.draftSavedAt);
    if (token === S.token && loaded?.handEdited) ed.offerHandEdit(slug, loaded);
    return true;
  }

  async function offerDraftRecovery(slug, savedAt) {
    const token = S.token;
    const keep = await ed.zundConfirm({
      title: 'You have unsaved changes from ' + relTime(savedAt) + '.',
      text: 'OK = keep your unsaved edits.\nCancel = discard them and load the last published version.',
    });
    if (token !== S.token) return;
    if (keep) {
      markDirty();
      return;
    }
    try {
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
      // every caller waits for the fold, so no write under the slug can land before it
      S.fold = ed.migrateProvisionalDraft(slug).catch(() => {});
      ed.syncRail?.();
      try { ed.onSlugReserved?.(slug); } catch {}
    }
    await S.fold;
    return ed.state.slug;
  }

  // jots not yet carried by a landed save count too
  const hasUncapturedWork = () => S.dirty || !!ed.threadPending?.();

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

  win.addEventListener('beforeunload', (e) => {
    if (!hasUncapturedWork()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  win.addEventListener('pagehide', () => {
    if (!S.dirty) return;
    cancelAutosave();
    autosaveDraft();
  });

  Object.assign(ed, {
    setSaveState, saveState, markDirty, updateWordCount, takeUp, startNewPost, openNewPost, openBlockEditor, enterNewPost,
    wireTitle: wireSession, hasContent: () => editorHasContent(ed.state.doc), editSeq: () => S.editSeq, autosaveDraft, flushAutosaveNow,
    rearmAutosaveIfDirty, cancelAutosave, flushOutgoing, saveDraftNow, reserveSlug, loadEditorSettings, hasUncapturedWork, syncEditorBack, showLoaded,
  });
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

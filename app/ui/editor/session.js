// The open post as the editor holds it: the document and metadata, taking up a document, the save
// indicator and word count, marking edits, and starting a new post from the Write section.
import { wordCount, wordCountLabel } from './model.js';
import { drawView } from '../lib/draw.js';

export const newMeta = () => ({
  title: '', description: '', tags: [], accent: '#2dd4bf', draft: true, theme: 'dark', template: 'observatory',
  glyph: '', image: '', citations: [], series: '', seriesPart: null, publishAt: '',
});

export const SAVE_LABELS = {
  saving: 'Saving…', saved: 'Saved', dirty: 'Unsaved changes', error: 'Save failed', idle: 'New post', loading: 'Loading…',
};

const WORD_MS = 400;

const NEWPOST_MARKUP = `
<div class="np-body" id="newpostBody">
  <p class="lead">Pick a template to start, or go blank — then write and publish straight to your repo.</p>
  <div id="untitledRecovery" hidden></div>
  <button type="button" class="btn ghost np-continue" id="continuePostBtn" hidden>Continue the post you were writing</button>
  <button type="button" class="btn np-start" id="newPostBtn">＋ Start a new post</button>
</div>`;

export function installSession(ed) {
  const { doc, win } = ed;
  const $ = (id) => doc.getElementById(id);
  let editSeq = 0;
  let wordTimer = null;

  function setSaveState(state, text) {
    const el = $('editorStatus');
    if (!el) return;
    el.dataset.save = state;
    const label = $('editorStatusText');
    if (label) label.textContent = text || SAVE_LABELS[state] || '';
  }

  function updateWordCount() {
    const el = $('editorWords');
    if (!el) return;
    const label = wordCountLabel(wordCount(ed.state.doc.blocks));
    el.textContent = label;
    el.hidden = !label;
  }

  // Every edit of the open post: the indicator, the word count, and an event the autosave listens to.
  function markDirty() {
    editSeq += 1;
    setSaveState('dirty');
    clearTimeout(wordTimer);
    wordTimer = setTimeout(updateWordCount, WORD_MS);
    try { win.dispatchEvent(new win.CustomEvent('editor:dirty', { detail: { seq: editSeq } })); } catch {}
  }

  // A document the editor did not build itself: ids raised past its own, nothing selected,
  // and (for another post) a fresh undo history.
  function takeUp(newDoc, { meta, slug = null, fresh = true } = {}) {
    const d = newDoc && Array.isArray(newDoc.blocks) ? newDoc : { version: 1, blocks: [] };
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

  function startNewPost(seed) {
    win.setEditorSection?.('write');
    const d = seed && Array.isArray(seed.blocks) ? seed : { version: 1, blocks: [{ id: ed.mkId(), type: 'text', html: '' }] };
    takeUp(d, { meta: newMeta(), slug: null, fresh: true });
    setSaveState('idle', 'New post');
    ed.go('editor');
    const first = d.blocks[0];
    win.requestAnimationFrame(() => {
      if (first && first.type === 'text' && d.blocks.length === 1) ed.focusBlock(first.id, 'start');
      else $('postTitle')?.focus();
    });
    return Promise.resolve();
  }

  const openNewPost = () => ed.openTemplatePicker();

  // Whether the document holds anything worth keeping (empty text, quote and heading blocks do not).
  function hasContent() {
    return (ed.state.doc.blocks || []).some((b) => {
      if (!b || typeof b !== 'object') return false;
      if (b.type === 'heading') return !!String(b.text ?? '').trim();
      if (b.type === 'text' || b.type === 'quote') return !!String(b.html ?? '').replace(/<[^>]*>/g, '').trim();
      return true;
    }) || !!String(ed.state.meta.title ?? '').trim();
  }
  const unsaved = () => $('editorStatus')?.dataset.save === 'dirty' && hasContent();

  // The Write section's landing.
  function enterNewPost() {
    if (!drawView(doc, 'v-newpost', 'newpostBody', NEWPOST_MARKUP)) return;
    const btn = $('newPostBtn');
    if (btn && !btn.dataset.wired) {
      btn.dataset.wired = '1';
      btn.addEventListener('click', openNewPost);
      $('continuePostBtn')?.addEventListener('click', () => ed.go('editor'));
    }
    // the post in the editor is kept only in this page: the way back to it
    const cont = $('continuePostBtn');
    if (cont) cont.hidden = !(ed.state.slug === null && unsaved());
    win.refreshUntitledRecovery?.();
  }

  // Closing the page with writing that is kept nowhere else asks first.
  win.addEventListener('beforeunload', (e) => {
    if (!unsaved()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  function wireTitle() {
    const title = $('postTitle');
    title?.addEventListener('input', () => { ed.state.meta.title = title.value; markDirty(); });
    title?.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.isComposing) return;
      e.preventDefault();
      const first = ed.state.doc.blocks[0];
      if (first) ed.focusBlock(first.id, 'start');
    });
  }

  Object.assign(ed, { setSaveState, markDirty, updateWordCount, takeUp, startNewPost, openNewPost, enterNewPost, wireTitle, hasContent, editSeq: () => editSeq });
}

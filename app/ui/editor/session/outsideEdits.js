// Changes made to the open post outside this editor: the sheet shown when a write finds the post
// changed on GitHub, opening the newer version, and a body edited by hand behind the block file.
import { injectStyle } from '../../lib/draw.js';
import { CHANGED_ACTIONS, HAND_EDIT, NEWER_HINT, OVER_HINT, changedText } from './outsideModel.js';

const POST_CHANGED = 'POST_CHANGED';

const CSS = `
.pc-text{margin:0;line-height:1.5}
.pc-choices{display:grid;gap:10px}
.pc-choice{display:grid;gap:6px;padding:12px 14px;border-radius:14px;border:1px solid var(--line);background:var(--surface-2)}
.pc-choice .btn{justify-self:start;width:auto;min-height:44px;padding:10px 18px}
.pc-choice p{margin:0;color:var(--mut);font-size:14px;line-height:1.45}
`;

const clone = (v) => JSON.parse(JSON.stringify(v));

export function installOutsideEdits(ed) {
  const { api, toast, h, doc } = ed;
  const S = ed.session;
  const blocksOf = (slug) => '/posts/' + encodeURIComponent(slug) + '/blocks';
  let sheet = null;

  function ensureSheet() {
    if (sheet) return sheet;
    injectStyle(doc, 'outsideEditsStyle', CSS);
    sheet = ed.surfaces.sheet({ id: 'postChangedPanel', title: 'This post changed on GitHub' });
    sheet.el.classList.add('ed-panel');
    return sheet;
  }

  // The newer committed version replaces the open one; the author's own goes into the history first.
  async function openNewerVersion(slug) {
    ed.cancelAutosave();
    const kept = await ed.snapshotCurrent('Your draft before the newer version', { silent: true });
    if (!kept) {
      toast('Couldn’t keep your draft in Version history, so nothing was changed.');
      return false;
    }
    const token = S.token;
    try {
      await api(blocksOf(slug), { method: 'DELETE' });
      const loaded = await api(blocksOf(slug));
      if (token !== S.token) return false;
      await ed.showLoaded(slug, loaded);
      // asked for the newest words: a body edited by hand is newer than its block file
      if (loaded?.handEdited && !(await useEditedText(slug, loaded, token))) return false;
      toast('The newer version is open — your draft is in Version history.');
      return true;
    } catch (err) {
      // the draft went before the read failed: what the editor still holds is kept again
      if (token === S.token) ed.markDirty();
      ed.showError(err, { title: 'Couldn’t open the newer version', onRetry: () => openNewerVersion(slug) });
      return false;
    }
  }

  // A write refused because the post changed: says what and when, and offers the two ways on.
  // over(): the same write again, now based on what is there. Answers false for any other failure.
  function postChanged(err, { action = 'publish', over }) {
    if (err?.code !== POST_CHANGED) return false;
    const slug = ed.state.slug;
    const words = CHANGED_ACTIONS[action] || CHANGED_ACTIONS.publish;
    const p = ensureSheet();
    const newer = h('button', { type: 'button', class: 'btn', id: 'pcNewer', text: 'Open the newer version' });
    const overBtn = h('button', { type: 'button', class: 'btn ghost danger', id: 'pcOver', text: words.over });
    newer.addEventListener('click', () => {
      p.close();
      ed.closeSchedule?.();
      if (slug && slug === ed.state.slug) openNewerVersion(slug);
    });
    overBtn.addEventListener('click', () => {
      p.close();
      if (!slug || slug !== ed.state.slug) return;
      if (err.current) ed.state.base = { ...ed.state.base, ...err.current };
      over();
    });
    // a post deleted on GitHub has no newer version to open
    const gone = (err.changes || []).some((c) => c.file === 'post' && c.kind === 'vanished');
    p.body.replaceChildren(
      h('p', { class: 'pc-text', id: 'pcText', text: changedText(err.changes, action) }),
      h('div', { class: 'pc-choices' },
        gone ? null : h('div', { class: 'pc-choice' }, newer, h('p', { text: NEWER_HINT })),
        h('div', { class: 'pc-choice' }, overBtn, h('p', { text: OVER_HINT }))),
      h('div', { class: 'pp-acts' }, h('button', { type: 'button', class: 'btn ghost', id: 'pcCancel', text: 'Not now', onclick: () => p.close() })),
    );
    // above whichever panel started the write (the schedule panel stays beneath it)
    doc.body.append(p.scrim, p.el);
    p.open();
    return true;
  }

  // The body on GitHub is not what the block file writes: the author picks, the other copy is kept.
  async function offerHandEdit(slug, loaded) {
    const token = S.token;
    const edited = loaded?.handEdited?.doc;
    if (!edited) return;
    const useEdited = await ed.zundConfirm({ title: HAND_EDIT.title, text: HAND_EDIT.text, okText: HAND_EDIT.ok, cancelText: HAND_EDIT.cancel });
    if (token !== S.token || slug !== ed.state.slug) return;
    if (!useEdited) {
      const kept = await ed.snapshotCurrent(HAND_EDIT.editedLabel, { silent: true, doc: clone(edited) });
      toast(kept ? 'Kept the studio’s copy — the edited text is in Version history.' : 'Kept the studio’s copy.');
      return;
    }
    if (await useEditedText(slug, loaded, token)) toast('The edited text is open — the studio’s copy is in Version history.');
  }

  // The hand-edited body in place of the open block file's copy, which goes into the history first.
  async function useEditedText(slug, loaded, token) {
    const kept = await ed.snapshotCurrent(HAND_EDIT.studioLabel, { silent: true });
    if (!kept || token !== S.token) {
      if (!kept) toast('Couldn’t keep the studio’s copy in Version history, so nothing was changed.');
      return false;
    }
    ed.takeUp(clone(loaded.handEdited.doc), { meta: ed.state.meta, slug, fresh: true });
    ed.markDirty();
    return true;
  }

  Object.assign(ed, { postChanged, openNewerVersion, offerHandEdit });
}

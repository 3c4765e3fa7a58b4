// The untitled draft slot: one local draft for work that has no title yet, its card on the Write
// landing, folding it into a reserved slug, discarding it, and the list of local drafts.
import { PROVISIONAL_SLUG, metaFromData, newDoc, relTime } from './sessionModel.js';
import { listLocalDrafts } from '../../lib/localDrafts.js';

const BLOCKS = '/posts/' + encodeURIComponent(PROVISIONAL_SLUG) + '/blocks';

export function installUntitled(ed) {
  const { doc, win, api, toast, h } = ed;
  const S = ed.session;
  const $ = (id) => doc.getElementById(id);

  const readSlot = () => api(BLOCKS).then((r) => (r?.source === 'draft' ? r : null), () => null);
  const provisionalDraftExists = async () => !!(await readSlot());

  // Called right after a slug was reserved: the untitled work moves under it, leaving one draft.
  async function migrateProvisionalDraft(realSlug) {
    if (!realSlug || realSlug === PROVISIONAL_SLUG || !S.ownsProvisional) return;
    if (!(await provisionalDraftExists())) {
      S.ownsProvisional = false;
      return;
    }
    try {
      const there = await api('/posts/' + encodeURIComponent(realSlug) + '/blocks').catch(() => null);
      if (there?.source === 'draft') {
        S.ownsProvisional = false;
        refreshUntitledRecovery();
        return;
      }
      const body = JSON.stringify({ doc: ed.state.doc, meta: ed.state.meta, base: ed.state.base });
      await api('/posts/' + encodeURIComponent(realSlug) + '/blocks', { method: 'PUT', body });
      await ed.queue(PROVISIONAL_SLUG, () => api(BLOCKS, { method: 'DELETE' }));
    } catch {
      return;
    }
    S.ownsProvisional = false;
    refreshUntitledRecovery();
  }

  async function refreshUntitledRecovery() {
    const card = $('untitledRecovery');
    if (!card) return;
    const slot = await readSlot();
    // the editor's own untitled post is reached from the editor, not offered as another draft
    if (!slot) {
      card.hidden = true;
      card.replaceChildren();
      return;
    }
    card.replaceChildren(
      h('div', { class: 'np-card-head' },
        h('span', { class: 'np-chip', text: 'Untitled draft' }),
        slot.draftSavedAt ? h('span', { class: 'np-when', text: 'kept ' + relTime(slot.draftSavedAt) }) : null),
      h('p', { text: 'You started a post without a title — your writing was saved and can be picked up here.' }),
      h('div', { class: 'np-card-acts' },
        h('button', { type: 'button', class: 'btn sm', id: 'openUntitledBtn', text: 'Open untitled draft', onclick: () => openUntitledDraft() }),
        h('button', { type: 'button', class: 'btn ghost sm', id: 'discardUntitledBtn', text: 'Discard', onclick: () => discardUntitledDraft() })),
    );
    card.hidden = false;
  }

  async function openUntitledDraft() {
    const slot = await readSlot();
    if (!slot) {
      toast('That untitled draft is no longer available.');
      refreshUntitledRecovery();
      return;
    }
    ed.flushOutgoing();
    S.token += 1;
    const token = S.token;
    S.section = 'write';
    win.setEditorSection?.('write');
    ed.syncEditorBack();
    ed.setLock('loading');
    // another tab writing the slot keeps it: the draft shows here read-only
    const mine = await ed.tabLock.acquire(PROVISIONAL_SLUG);
    if (token !== S.token) return;
    S.ownsProvisional = mine;
    const meta = { ...metaFromData('', slot.data), title: '' };
    ed.takeUp(slot.doc && Array.isArray(slot.doc.blocks) ? slot.doc : newDoc(ed.mkId), { meta, slug: null, fresh: true });
    // untitled work has no files on GitHub yet
    ed.state.base = { post: null, sidecar: null };
    if (mine) {
      ed.setLock(null);
      ed.markSaved(true);
    } else {
      ed.showReadOnly(PROVISIONAL_SLUG, 'opened');
    }

    try { ed.onPostOpen?.(PROVISIONAL_SLUG); } catch {}
    ed.go('editor');
    await ed.loadEditorSettings();
  }

  async function discardUntitledDraft() {
    const ok = await ed.zundConfirm({ title: 'Discard the untitled draft?', text: 'This can’t be undone.', okText: 'Discard', danger: true });
    if (!ok) return;
    let landed = 0;
    await ed.queue(PROVISIONAL_SLUG, async () => {
      try { await api(BLOCKS, { method: 'DELETE' }); landed += 1; } catch {}
      try { await api('/thread/' + encodeURIComponent(PROVISIONAL_SLUG), { method: 'DELETE' }); landed += 1; } catch {}
    });
    S.ownsProvisional = false;
    try { ed.onUntitledDiscarded?.(); } catch {}
    toast(landed === 2 ? 'Untitled draft discarded' : 'Couldn’t discard the untitled draft — please try again.');
    refreshUntitledRecovery();
  }

  // Local drafts on the Write landing: a titled post never published is listed and reachable.
  async function refreshLocalDrafts() {
    const box = $('localDrafts');
    if (!box) return;
    let rows;
    try {
      rows = await listLocalDrafts(win.__studioStorage);
    } catch {
      rows = [];
    }
    if (!rows.length) {
      box.hidden = true;
      box.replaceChildren();
      return;
    }
    box.replaceChildren(
      h('h2', { class: 'np-drafts-head', id: 'localDraftsHead', text: 'Drafts on this device' }),
      h('ul', { class: 'np-drafts-list' }, ...rows.map((r) => h('li', {},
        h('button', { type: 'button', class: 'np-draft', 'data-slug': r.slug, onclick: () => ed.openBlockEditor(r.slug) },
          h('b', { text: r.title }),
          h('span', { class: 'np-when', text: 'saved ' + relTime(r.savedAt) }))))),
    );
    box.hidden = false;
  }

  Object.assign(ed, {
    PROVISIONAL_SLUG, provisionalDraftExists, migrateProvisionalDraft, refreshUntitledRecovery, openUntitledDraft, discardUntitledDraft,
    refreshLocalDrafts,
  });
}

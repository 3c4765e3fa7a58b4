// Local version history: snapshots of the open post (automatic after commits and before a restore,
// or by hand), the Version history panel, and restoring a snapshot.
import { metaFromData, relTime } from './sessionModel.js';

const COMMIT_TAGS = new Set(['Published', 'Published live', 'Saved as draft', 'Scheduled']);

export function installVersions(ed) {
  const { api, toast, h } = ed;
  const versionsOf = (slug) => '/posts/' + encodeURIComponent(slug) + '/versions';
  let panel = null;
  let restoring = false;
  let returnFocus = null;

  // Resolves to the stored snapshot, or null when nothing was stored.
  // doc, meta: what to keep in place of the open post (a commit's own body).
  async function snapshotCurrent(label, { silent = false, doc, meta } = {}) {
    const slug = ed.state.slug || await ed.reserveSlug();
    if (!slug) {
      if (!silent) toast('Add a title first — then I can snapshot it');
      return null;
    }
    const text = label || 'Snapshot';
    try {
      const rec = await api(versionsOf(slug), { method: 'POST', body: JSON.stringify({ label: text, doc: doc || ed.state.doc, meta: meta || ed.publishMeta() }) });
      if (!silent) toast('Snapshot saved ✓');
      return rec;
    } catch (err) {
      if (!silent) ed.showError(err, { title: 'Couldn’t save snapshot', onRetry: () => snapshotCurrent(text) });
      return null;
    }
  }

  function ensurePanel() {
    if (panel) return panel;
    panel = ed.surfaces.sheet({ id: 'historyPanel', title: 'Version history', onClose: () => {
      const el = returnFocus;
      returnFocus = null;
      if (el?.isConnected) el.focus({ preventScroll: true });
    } });
    panel.el.classList.add('ed-panel');
    return panel;
  }

  function row(v) {
    const label = v.label || 'Snapshot';
    const tag = COMMIT_TAGS.has(label) ? h('span', { class: 'hist-tag', text: label })
      : label === 'Before restore' ? h('span', { class: 'hist-tag pink', text: 'Pre-restore' }) : null;
    return h('li', { class: 'hist-row' },
      h('div', { class: 'hist-main' }, h('div', { class: 'hist-label' }, h('b', { text: label }), tag), h('span', { class: 'hist-when', text: relTime(v.ts) })),
      h('button', { type: 'button', class: 'btn ghost sm hist-restore', text: 'Restore', onclick: () => restoreVersion(v) }));
  }

  async function drawList() {
    const p = ensurePanel();
    const slug = ed.state.slug;
    const snap = h('button', { type: 'button', class: 'btn sm', id: 'histSnapshot' }, ed.icon?.('plus'), ' Save snapshot');
    snap.addEventListener('click', async () => {
      ed.setBusy?.(snap, true);
      const answer = await ed.zundPrompt({ title: 'Label this snapshot', placeholder: 'optional', okText: 'Snapshot' });
      await snapshotCurrent(String(answer ?? '').trim() || 'Snapshot');
      ed.setBusy?.(snap, false);
      drawList();
    });
    const list = h('div', { class: 'hist-list', id: 'historyList', 'aria-live': 'polite' }, h('p', { class: 'sub', text: 'Loading snapshots…' }));
    p.body.replaceChildren(h('div', { class: 'hist-top' }, snap), list);
    let versions;
    try {
      versions = (await api(versionsOf(slug)))?.versions || [];
    } catch (err) {
      list.replaceChildren(h('p', { class: 'sub', text: 'Couldn’t load history.' }), h('p', { class: 'sub', text: err?.message || '' }));
      return;
    }
    if (slug !== ed.state.slug) return;
    if (!versions.length) {
      list.replaceChildren(h('p', { class: 'hist-empty', text: 'No snapshots yet.' }),
        h('p', { class: 'sub', text: 'Snapshots are saved automatically when you publish, or tap “Save snapshot”.' }));
      return;
    }
    list.replaceChildren(h('ul', { class: 'hist-rows' }, ...versions.map(row)));
  }

  async function openHistory() {
    const slug = ed.state.slug || await ed.reserveSlug();
    if (!slug) {
      toast('Save the post first — then its history appears here');
      return;
    }
    returnFocus = ed.doc.activeElement;
    const p = ensurePanel();
    p.setTitle('Version history');
    p.body.replaceChildren(h('p', { class: 'sub', text: 'Loading snapshots…' }));
    p.open();
    await drawList();
  }

  const closeHistory = () => panel?.close();

  async function restoreVersion(v) {
    if (restoring) return;
    restoring = true;
    try {
      const ok = await ed.zundConfirm({
        title: 'Restore “' + (v.label || 'Snapshot') + '” from ' + relTime(v.ts) + '?',
        text: 'Your current state is snapshotted first, so this is undoable.', okText: 'Restore',
      });
      if (!ok) return;
      const safety = await snapshotCurrent('Before restore', { silent: true });
      if (!safety) {
        toast('Restore cancelled — couldn’t save the safety snapshot of your current state, so nothing was changed.');
        return;
      }
      const d = v.doc && Array.isArray(v.doc.blocks) ? JSON.parse(JSON.stringify(v.doc)) : { version: 1, blocks: [] };
      ed.takeUp(d, { meta: metaFromData(ed.state.slug, v.meta), slug: ed.state.slug, fresh: false });
      await ed.loadEditorSettings();
      closeHistory();
      toast('Restored — saving…');
      ed.markDirty();
    } finally {
      restoring = false;
    }
  }

  Object.assign(ed, { snapshotCurrent, openHistory, closeHistory, restoreVersion });
}

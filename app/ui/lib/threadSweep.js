// The boot-time removal of an untitled conversation whose untitled draft is gone. Silent either way:
// the next boot tries again.
const ID = '__untitled__';
const enc = encodeURIComponent;

// composing(): whether an untitled post is being written now; queue(id, unit): the editor's per-id
// write queue when the editor is loaded.
export async function sweepOrphanUntitledThread({ api, composing = () => false, queue = (id, unit) => unit() }) {
  try {
    return await queue(ID, async () => {
      if (composing()) return false;
      const record = await api('/thread/' + enc(ID));
      if (!record) return false;
      let draft;
      try {
        draft = await api('/posts/' + enc(ID) + '/blocks');
      } catch (err) {
        if (err?.status !== 404) return false;
        draft = null;
      }
      if (draft?.source === 'draft' || composing()) return false;
      await api('/thread/' + enc(ID), { method: 'DELETE' });
      return true;
    });
  } catch {
    return false;
  }
}

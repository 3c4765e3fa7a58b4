// Posts kept on this device only as local drafts (the store `blockdrafts`), for the screens that list
// them: newest first, the untitled slot left to its own card.
export const UNTITLED_SLOT = '__untitled__';

// records: the stored drafts; committed: the committed posts' slugs, or null when unknown.
export function localDraftRows(records, committed = null) {
  const known = committed ? new Set(committed) : null;
  return (Array.isArray(records) ? records : [])
    .filter((r) => r && typeof r.id === 'string' && r.id && r.id !== UNTITLED_SLOT)
    .map((r) => {
      const title = typeof r.meta?.title === 'string' && r.meta.title.trim() ? r.meta.title.trim() : r.id;
      return { slug: r.id, title, savedAt: typeof r.savedAt === 'string' ? r.savedAt : '', published: known ? known.has(r.id) : null };
    })
    .sort((a, b) => (a.savedAt < b.savedAt ? 1 : a.savedAt > b.savedAt ? -1 : a.slug.localeCompare(b.slug)));
}

// storage: the local record store handle (`__studioStorage`).
export async function listLocalDrafts(storage, committed = null) {
  if (!storage || typeof storage.all !== 'function') return [];
  return localDraftRows(await storage.all('blockdrafts'), committed);
}

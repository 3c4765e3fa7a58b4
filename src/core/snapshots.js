// A post's local version history: snapshots numbered per slug, newest first, the newest 20 kept.
export const SNAPSHOT_LIMIT = 20;

export function snapshotOrder(a, b) {
  const d = (Number(b.seq) || 0) - (Number(a.seq) || 0);
  if (d) return d;
  const ta = String(a.ts ?? '');
  const tb = String(b.ts ?? '');
  return ta < tb ? 1 : ta > tb ? -1 : 0;
}

// Stores {label, doc, meta} as the slug's newest snapshot, then trims the slug's history.
// ts: the ISO time of the write; idTail(seq): the id's unique part.
export async function storeSnapshot(storage, slug, { label, doc, meta }, { ts, idTail }) {
  const earlier = (await storage.all('versions')).filter((v) => v.slug === slug);
  const seq = earlier.reduce((m, v) => Math.max(m, Number(v.seq) || 0), 0) + 1;
  const record = { id: 'v-' + slug + '-' + idTail(seq), slug, ts, seq, label: label || 'Snapshot', doc, meta: meta || {} };
  await storage.put('versions', record);
  const ordered = [...earlier, record].sort(snapshotOrder);
  for (const old of ordered.slice(SNAPSHOT_LIMIT)) await storage.del('versions', old.id);
  return record;
}

// Widgets whose element id another widget of the same post already holds: each widget's script
// finds its root by id, so every widget after the first with that id would stay dead.
const SAFE_ID = /^[a-zA-Z][\w-]*$/;

// [{blockIndex, id}] for each playground after the first one holding its id.
export function duplicateWidgetIds(blocks) {
  const seen = new Set();
  const out = [];
  (Array.isArray(blocks) ? blocks : []).forEach((b, blockIndex) => {
    if (b?.type !== 'playground' || typeof b.domId !== 'string' || !SAFE_ID.test(b.domId)) return;
    if (seen.has(b.domId)) out.push({ blockIndex, id: b.domId });
    else seen.add(b.domId);
  });
  return out;
}

export const duplicateIdWarning = (id) => 'Playground id “' + id + '” is also used by an earlier playground in this post — only the first one will work. '
  + 'Update this one from ✎ Edit fields to give it its own id.';

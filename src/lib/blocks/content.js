// Whether a block document holds anything worth keeping: empty text, quote and heading blocks do not.
const textOf = (html) => String(html ?? '').replace(/<[^>]*>/g, '');

export function docHasContent(doc) {
  return (Array.isArray(doc?.blocks) ? doc.blocks : []).some((b) => {
    if (!b || typeof b !== 'object') return false;
    if (b.type === 'heading') return !!String(b.text ?? '').trim();
    if (b.type === 'text' || b.type === 'quote') return !!textOf(b.html).trim() || !!textOf(b.text).trim();
    return true;
  });
}

// Links of a document: collected from text and raw blocks, classified as internal or external.

const HREF = /(?<![\w-])href\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>`]+))/gi;
const SKIPPED = /^(?:#|mailto:|javascript:)/i;
const INTERNAL = /^\/blog\/([^/?#]+)/;
const EXTERNAL = /^https?:\/\//i;

const markupOf = (b) => (b?.type === 'text' ? b.html : b?.type === 'raw' ? b.content : null);

// Every href address of the text blocks' html and the raw blocks' content, trimmed, once each.
export function collectLinks(blocks) {
  const seen = new Set();
  for (const b of Array.isArray(blocks) ? blocks : []) {
    const markup = markupOf(b);
    if (typeof markup !== 'string') continue;
    for (const m of markup.matchAll(HREF)) {
      const href = (m[1] ?? m[2] ?? m[3] ?? '').trim();
      if (href && !SKIPPED.test(href)) seen.add(href);
    }
  }
  return [...seen];
}

// The slug of an internal address ("/blog/" + slug ...), or null.
export function internalSlug(address) {
  const m = INTERNAL.exec(String(address ?? ''));
  return m ? m[1] : null;
}

// {internal, external}: addresses in their given order; any other address is ignored.
export function classifyLinks(links) {
  const internal = [];
  const external = [];
  for (const a of Array.isArray(links) ? links : []) {
    if (internalSlug(a) !== null) internal.push(a);
    else if (EXTERNAL.test(a)) external.push(a);
  }
  return { internal, external };
}

// The legacy gallery section of a post body: the image addresses between its two markers. Its own
// module, so the block codec can use the markers without loading the front-matter reader.
export const GALLERY_START = '<!-- gallery:start -->';
export const GALLERY_END = '<!-- gallery:end -->';

export function readGallery(body) {
  const text = body == null ? '' : String(body);
  const start = text.indexOf(GALLERY_START);
  const end = text.indexOf(GALLERY_END);
  if (start < 0 || end < 0 || end < start) return [];
  const section = text.slice(start + GALLERY_START.length, end);
  return [...section.matchAll(/!\[[^\]]*\]\(([^)]*)\)/g)].map((m) => m[1]);
}

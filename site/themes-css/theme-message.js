// The theme preview's one message, {blogTheme: id}, and the origin rule both of its ends use.

export const THEME_ID = /^[a-z-]+$/;

// The page's origin as messages from it report it. Where an engine serialises a custom scheme's
// origin as "null" (the URL rule for non-special schemes), a scheme with a host still names one
// origin, so it is rebuilt from the address; with no host the page has no trustworthy origin.
export function ownOrigin(loc) {
  const reported = loc && typeof loc.origin === 'string' ? loc.origin : 'null';
  if (reported !== 'null') return reported;
  const protocol = typeof loc?.protocol === 'string' ? loc.protocol : '';
  const host = typeof loc?.host === 'string' ? loc.host : '';
  return protocol && host ? protocol + '//' + host : 'null';
}

// The theme id a message asks for, or null when the page must ignore it. An opaque origin ("null")
// is never trusted: every sandboxed frame and data: page reports it.
export function themeFromMessage(event, origin) {
  if (!event || origin === 'null' || event.origin !== origin) return null;
  const id = event.data && typeof event.data === 'object' ? event.data.blogTheme : undefined;
  return typeof id === 'string' && THEME_ID.test(id) ? id : null;
}

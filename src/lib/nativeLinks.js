// Native-origin test and the pure link and viewport rules of the native window.

// The host serves its pages from this scheme; where a platform can only serve custom schemes through an
// http address, it uses this host name (or a subdomain of it) instead.
export const NATIVE_SCHEME = 'vellumry:';
export const NATIVE_LOCAL_HOST = 'vellumry.localhost';

export const DEFAULT_VIEWPORT = 'width=device-width, initial-scale=1, viewport-fit=cover';
const VIEWPORT_LOCK = ', maximum-scale=1, user-scalable=no';
const ALREADY_LOCKED = /user-scalable\s*=\s*no/i;

export function isNativeOrigin(loc) {
  if (!loc) return false;
  const protocol = typeof loc.protocol === 'string' ? loc.protocol.toLowerCase() : '';
  if (protocol === NATIVE_SCHEME) return true;
  const host = typeof loc.hostname === 'string' ? loc.hostname.toLowerCase() : '';
  return host === NATIVE_LOCAL_HOST || host.endsWith('.' + NATIVE_LOCAL_HOST);
}

// The page's own origin: from its address, else what the location reports.
export function pageOrigin(loc) {
  try {
    return new URL(loc.href).origin;
  } catch {
    return loc.origin;
  }
}

// The absolute http(s) address of another origin that `href` names, else null.
export function crossOriginHttpUrl(href, loc) {
  let url;
  try {
    url = new URL(String(href), loc.href);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  if (url.origin === pageOrigin(loc)) return null;
  return url.href;
}

export function externalUrlToOpen(href, loc) {
  if (href === undefined || href === null || !loc) return null;
  return crossOriginHttpUrl(href, loc);
}

export function viewportContentFor(loc, base) {
  const content = typeof base === 'string' && base !== '' ? base : DEFAULT_VIEWPORT;
  if (!isNativeOrigin(loc)) return content;
  if (ALREADY_LOCKED.test(content)) return content;
  return content + VIEWPORT_LOCK;
}

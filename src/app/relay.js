// The sign-in relay's address: root-relative addresses reach the hosted web app from the native window.
import { isNativeOrigin } from '../lib/nativeLinks.js';
import { HOSTED_ORIGIN, RELAY_PATH } from './services.js';

export function resolveRelayBase(configured, loc, hostedOrigin = HOSTED_ORIGIN) {
  const base = typeof configured === 'string' && configured.trim() ? configured.trim() : RELAY_PATH;
  if (base.startsWith('/') && !base.startsWith('//') && isNativeOrigin(loc)) {
    return String(hostedOrigin).replace(/\/+$/, '') + base;
  }
  return base;
}

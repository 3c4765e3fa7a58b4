// The native adaptations of the page, installed once when the engine loads. Each install is a no-op
// off the native origin and never throws; the fetch bridge comes first so that every client built
// afterwards captures the bridged fetch.
import { installNativeFetchBridge } from '../lib/nativeFetch.js';
import { makeNativeClipboard } from './nativeClipboard.js';
import * as clipboardShim from './nativeClipboard.js';
import { makeNativeOpener } from './nativeOpener.js';
import * as openerShims from './nativeOpener.js';
import { makeSaveBridge } from './nativeSaveBridge.js';
import * as saveBridge from './nativeSaveBridge.js';

const loadHttpFetch = () => import('../lib/native/http.js').then((m) => m.fetch);

export function installNativeFetchBridgeBoot(win = globalThis, loader = loadHttpFetch) {
  try {
    return installNativeFetchBridge(win, win.location, loader);
  } catch {
    return false;
  }
}

// The page's own window uses the shared instances; another window gets fresh ones.
function piecesFor(win) {
  if (win === globalThis) return { save: saveBridge, opener: openerShims, clipboard: clipboardShim };
  return { save: makeSaveBridge({ win }), opener: makeNativeOpener({ win }), clipboard: makeNativeClipboard({ win }) };
}

// Answers which installs took effect, by name, in the order they ran.
export function installNativeShims(win = globalThis) {
  const results = {};
  let pieces;
  try {
    pieces = piecesFor(win);
  } catch {
    return results;
  }
  const { save, opener, clipboard } = pieces;
  const steps = [
    ['fetchBridge', () => installNativeFetchBridgeBoot(win)],
    ['viewportLock', () => opener.applyNativeViewportLock()],
    ['externalLinkOpener', () => opener.installNativeExternalLinkOpener()],
    ['blobUrlRegistry', () => save.installNativeBlobUrlRegistry()],
    ['downloadInterceptor', () => save.installNativeDownloadInterceptor()],
    ['windowOpenShim', () => opener.installNativeWindowOpenShim()],
    ['clipboardShim', () => clipboard.installNativeClipboardShim()],
  ];
  for (const [name, install] of steps) {
    try {
      results[name] = install() === true;
    } catch {
      results[name] = false;
    }
  }
  return results;
}

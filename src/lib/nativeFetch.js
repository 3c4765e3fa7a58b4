// Fetch bridge: cross-origin http(s) requests of the native window go through the host's HTTP client.
import { crossOriginHttpUrl, isNativeOrigin } from './nativeLinks.js';

export function isRequestObject(x) {
  return typeof Request === 'function' && x instanceof Request;
}

function inputText(input) {
  if (typeof input === 'string') return input;
  if (input instanceof URL) return input.href;
  if (isRequestObject(input)) return input.url;
  return null;
}

export function bridgeTarget(input, loc) {
  if (!isNativeOrigin(loc)) return null;
  const text = inputText(input);
  if (text === null) return null;
  return crossOriginHttpUrl(text, loc);
}

// A request object as plain options; the caller's own options win key by key.
export async function requestInit(request, overrides) {
  const method = request.method || 'GET';
  const headers = {};
  request.headers.forEach((value, name) => {
    headers[name] = value;
  });
  const init = { method, headers };
  const upper = method.toUpperCase();
  if (upper !== 'GET' && upper !== 'HEAD') {
    const body = await request.clone().arrayBuffer();
    if (body.byteLength > 0) init.body = body;
  }
  if (request.signal) init.signal = request.signal;
  if (overrides && typeof overrides === 'object') {
    for (const key of Object.keys(overrides)) init[key] = overrides[key];
  }
  return init;
}

export function installNativeFetchBridge(win, loc, loader) {
  try {
    if (!win || !loc || !isNativeOrigin(loc)) return false;
    if (typeof win.fetch !== 'function' || typeof loader !== 'function') return false;
    const pageFetch = win.fetch.bind(win);
    let loading = null;
    const load = () => (loading ??= Promise.resolve().then(loader));

    const bridgedFetch = function fetch(input, init) {
      let target = null;
      try {
        target = bridgeTarget(input, loc);
      } catch {
        target = null;
      }
      if (target === null) return pageFetch(input, init);
      return load().then(
        (pluginFetch) => {
          if (typeof pluginFetch !== 'function') return pageFetch(input, init);
          if (!isRequestObject(input)) return pluginFetch(target, init);
          return requestInit(input, init).then(
            (options) => pluginFetch(target, options),
            () => pageFetch(input, init),
          );
        },
        () => pageFetch(input, init),
      );
    };
    win.fetch = bridgedFetch;
    return true;
  } catch {
    return false;
  }
}

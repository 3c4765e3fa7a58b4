// Window handles whose modules load on first use.
import { lazy } from '../router/lazy.js';

// A handle the page awaits: `const io = await win.__studioDrafts`.
export function lazyHandle(load) {
  const module = lazy(load);
  return Object.freeze({ then: (onValue, onError) => module.load().then(onValue, onError) });
}

// A handle published empty and filled with what load() answers the first time its ready() is
// called; callers that use it synchronously await ready() once before. A failed load is
// forgotten, so the next ready() tries again. `loaded` (optional) answers the value at once when
// its module is already in, so a rebuilt handle is filled without waiting.
export function deferredObject(load, loaded = () => undefined) {
  const handle = {};
  let pending = null;
  const fill = (value) => {
    if (!Object.isFrozen(handle)) Object.freeze(Object.assign(handle, value));
    return handle;
  };
  Object.defineProperty(handle, 'ready', {
    value: () => {
      if (!pending) {
        pending = Promise.resolve().then(load).then(fill);
        pending.catch(() => { pending = null; });
      }
      return pending;
    },
  });
  const now = loaded();
  if (now) {
    fill(now);
    pending = Promise.resolve(handle);
  }
  return handle;
}

// A function handle that works once ready() has loaded the function; called before, it throws,
// so a caller's own fallback takes over.
export function deferredFunction(load, notReady = 'still loading') {
  let fn = null;
  const module = lazy(load);
  const call = (...args) => {
    if (!fn) throw new Error(notReady);
    return fn(...args);
  };
  Object.defineProperty(call, 'ready', {
    value: () => module.load().then((f) => { fn = f; return call; }),
  });
  return call;
}

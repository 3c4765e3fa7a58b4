// What the first screen does without: the engine's helpers published empty and filled on first use,
// and the page-side dictation module. Whatever uses them synchronously waits for them here first.

export const DEFERRED_HANDLES = Object.freeze([
  '__studioSanitise', '__studioBackupNudge', '__studioPostList', '__studioCalendar', '__studioShare', '__studioTour', '__studioR2',
]);

// The handle, once its module is in (handles without ready() are taken as they are).
export function handleReady(win, name) {
  const h = win[name];
  return typeof h?.ready === 'function' ? h.ready() : Promise.resolve(h);
}

// Every deferred handle ready (a fresh refresh's object-storage client included).
export const engineReady = (win, names = DEFERRED_HANDLES) => Promise.all(names.map((n) => handleReady(win, n)));

// importDictation() -> the /stt.js module; one import, retried after a failure.
export function makeDictationLoader(importDictation) {
  let pending = null;
  return () => {
    if (!pending) {
      pending = Promise.resolve().then(importDictation);
      pending.catch(() => { pending = null; });
    }
    return pending;
  };
}

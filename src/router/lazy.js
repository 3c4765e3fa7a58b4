// Collaborators whose module loads the first time the router asks for it.
const LAZY = Symbol.for('vellumry.lazy');

// load: () => a module namespace or object (or a promise of one). A failed load is forgotten,
// so the next call tries again (offline, or a chunk a new deploy removed).
export function lazy(load) {
  let pending = null;
  return Object.freeze({
    [LAZY]: true,
    load() {
      if (!pending) {
        pending = Promise.resolve().then(load);
        pending.catch(() => { pending = null; });
      }
      return pending;
    },
  });
}

export const isLazy = (c) => !!c && c[LAZY] === true;

// The collaborator itself, its module loaded first when it is lazy.
export const resolveLazy = async (c) => (isLazy(c) ? c.load() : c);

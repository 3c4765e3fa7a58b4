// The widget families' catalogue, fetched once per page (per api) and shared by the picker, the
// block editor and the AI flows; a failed fetch is tried again at the next call.
const cache = new WeakMap();
let families = null;

export function loadCatalogue(api) {
  const hit = cache.get(api);
  if (hit) return hit;
  const pending = api('/playgrounds').then((list) => {
    families = Array.isArray(list) ? list : [];
    return families;
  });
  cache.set(api, pending);
  pending.catch(() => { if (cache.get(api) === pending) cache.delete(api); });
  return pending;
}

export const cachedCatalogue = () => families;
export const familyById = (id) => (families || []).find((f) => f && f.id === id) || null;

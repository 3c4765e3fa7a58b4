// The blog's site settings as the page last read them, for screens that only need a copy.

export function makeSiteCache(api) {
  let cached = null;
  let pending = null;

  // The first call reads them (or {} when the read fails) and keeps them for the page's lifetime.
  function ensureSiteCfg() {
    if (cached) return Promise.resolve(cached);
    pending ??= api('/settings/site')
      .then((r) => (r && r.data && typeof r.data === 'object' ? r.data : {}), () => ({}))
      .then((data) => { cached ??= data; return cached; });
    return pending;
  }

  // A successful load of the Site view replaces the copy.
  function remember(data) {
    if (data && typeof data === 'object') cached = data;
  }

  return { ensureSiteCfg, remember };
}

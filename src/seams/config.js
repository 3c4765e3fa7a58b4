// The configuration record: one JSON object in local storage.

export const CONFIG_KEY = 'zund.studio.config.v1';

export function isQuotaError(err) {
  if (!err) return false;
  return err.name === 'QuotaExceededError' || err.name === 'NS_ERROR_DOM_QUOTA_REACHED'
    || err.code === 22 || err.code === 1014;
}

function announceStorageFull(target) {
  try {
    const t = target || (typeof window !== 'undefined' ? window : null);
    if (t && typeof t.dispatchEvent === 'function' && typeof CustomEvent === 'function') {
      t.dispatchEvent(new CustomEvent('studio:storage-full'));
    }
  } catch {}
}

// Writes through, announcing a full quota; the caller always gets the error.
export function setItemSafe(store, key, value, eventTarget) {
  try {
    store.setItem(key, value);
  } catch (err) {
    if (isQuotaError(err)) announceStorageFull(eventTarget);
    throw err;
  }
}

export const nullStore = {
  getItem: () => null,
  setItem: () => {},
  removeItem: () => {},
};

export function defaultLocalStore() {
  try {
    if (typeof window !== 'undefined' && window.localStorage) return window.localStorage;
  } catch {}
  return nullStore;
}

const trimSlashes = (s) => String(s ?? '').trim().replace(/\/+$/, '');
const trimmed = (s) => String(s ?? '').trim();
const str = (v) => (typeof v === 'string' ? v : '');

export function makeConfig(store = defaultLocalStore(), { eventTarget } = {}) {
  function all() {
    try {
      const text = store.getItem(CONFIG_KEY);
      if (text == null) return {};
      const rec = JSON.parse(text);
      return rec && typeof rec === 'object' && !Array.isArray(rec) ? rec : {};
    } catch {
      return {};
    }
  }

  function save(patch) {
    const next = { ...all(), ...(patch || {}) };
    setItemSafe(store, CONFIG_KEY, JSON.stringify(next), eventTarget);
    return next;
  }

  function getProfile() {
    const p = all().profile;
    return p && typeof p === 'object' && !Array.isArray(p) ? p : null;
  }

  function r2Stored() {
    const r = all().r2;
    return r && typeof r === 'object' && !Array.isArray(r) ? r : {};
  }

  function getR2() {
    const r = r2Stored();
    return {
      endpoint: str(r.endpoint), bucket: str(r.bucket), accessKeyId: str(r.accessKeyId),
      secretAccessKey: str(r.secretAccessKey), publicBase: str(r.publicBase),
    };
  }

  function getR2Worker() {
    const w = r2Stored().worker;
    return { url: str(w?.url), secret: str(w?.secret) };
  }

  const isConfigured = () => {
    const c = all();
    return !!(c.ghOwner && c.ghRepo && c.ghToken);
  };

  return {
    all,
    save,
    getGithub() {
      const c = all();
      return { owner: str(c.ghOwner), repo: str(c.ghRepo), branch: str(c.ghBranch) || 'main', token: str(c.ghToken) };
    },
    getAi() {
      const c = all();
      return { provider: str(c.aiProvider) || 'anthropic', key: str(c.aiKey), model: str(c.aiModel) };
    },
    getProfile,
    saveProfile(patch) {
      return save({ profile: { ...(getProfile() || {}), ...(patch || {}) } });
    },
    isConfigured,
    isReady: isConfigured,
    saveDeviceAuth({ token, login } = {}) {
      return save({ mode: 'byok', ghToken: token || '', ghLogin: login || '', ghAuthMethod: 'device' });
    },
    saveRepo({ owner, repo, branch } = {}) {
      return save({ ghOwner: owner || '', ghRepo: repo || '', ghBranch: branch || 'main' });
    },
    getGithubUser() {
      const c = all();
      return { login: str(c.ghLogin), method: str(c.ghAuthMethod) || (c.ghToken ? 'token' : '') };
    },
    getR2,
    saveR2(given = {}) {
      const stored = r2Stored();
      const current = getR2();
      const next = {
        endpoint: trimSlashes(given.endpoint),
        bucket: trimmed(given.bucket),
        accessKeyId: trimmed(given.accessKeyId),
        secretAccessKey: trimmed(given.secretAccessKey) || current.secretAccessKey,
        publicBase: trimSlashes(given.publicBase),
      };
      if (stored.worker !== undefined) next.worker = stored.worker;
      return save({ r2: next });
    },
    clearR2: () => save({ r2: {} }),
    getR2Worker,
    saveR2Worker(given = {}) {
      const secret = trimmed(given.secret) || getR2Worker().secret;
      return save({ r2: { ...r2Stored(), worker: { url: trimSlashes(given.url), secret } } });
    },
    clearR2Worker() {
      const { worker: _w, ...rest } = r2Stored();
      return save({ r2: rest });
    },
    isR2WorkerConfigured() {
      const w = getR2Worker();
      return !!(w.url && w.secret && getR2().publicBase);
    },
  };
}

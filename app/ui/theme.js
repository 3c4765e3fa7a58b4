// The light and dark interface theme; dark is the base style, light applies under data-theme="light".

export const THEME_KEY = 'zund-theme';
export const MIGRATION_V2 = 'zund-theme-v2';
export const MIGRATION_V3 = 'zund-theme-v3';
export const THEME_COLOURS = { light: '#eef1f6', dark: '#04060c' };
const BUTTONS = ['themeToggleMain', 'themeToggleEditor', 'themeToggleSettings'];
// Drawn from the page's own symbols, so start-up never waits on the full icon sprite.
const BUTTON_ICONS = { light: '#ti-sun', dark: '#ti-moon' };
const pageIcon = (ref) => '<svg class="tico" aria-hidden="true" focusable="false"><use href="' + ref + '"></use></svg>';

// Local storage behind guards: a storage that throws reads as empty and ignores writes.
export function guardedStore(getStore) {
  const store = () => { try { return getStore(); } catch { return null; } };
  return {
    get(key) { try { return store()?.getItem(key) ?? null; } catch { return null; } },
    set(key, value) { try { store()?.setItem(key, value); return true; } catch { return false; } },
    remove(key) { try { store()?.removeItem(key); } catch {} },
  };
}

export function makeTheme({ doc = document, store }) {
  function current() {
    return doc.documentElement.getAttribute('data-theme') === 'light' ? 'light' : 'dark';
  }

  function setTheme(name, persist) {
    const light = name === 'light';
    if (light) doc.documentElement.setAttribute('data-theme', 'light');
    else doc.documentElement.removeAttribute('data-theme');
    if (persist) store.set(THEME_KEY, light ? 'light' : 'dark');
    const meta = doc.querySelector('meta[name="theme-color"]');
    if (meta) meta.setAttribute('content', light ? THEME_COLOURS.light : THEME_COLOURS.dark);
    for (const id of BUTTONS) {
      const b = doc.getElementById(id);
      if (!b) continue;
      b.innerHTML = pageIcon(light ? BUTTON_ICONS.light : BUTTON_ICONS.dark);
      b.setAttribute('aria-label', light ? 'Switch to dark theme' : 'Switch to light theme');
      b.title = light ? 'Light theme (switch to dark)' : 'Dark theme (switch to light)';
    }
  }

  const toggleTheme = () => setTheme(current() === 'light' ? 'dark' : 'light', true);

  // Until the author chooses, the theme follows the system's light or dark setting.
  let followSystem = null;
  function systemTheme() {
    const win = doc.defaultView;
    let mq = null;
    try { mq = win?.matchMedia?.('(prefers-color-scheme: dark)') || null; } catch {}
    if (mq && !followSystem) {
      followSystem = (e) => { if (store.get(THEME_KEY) == null) setTheme(e.matches ? 'dark' : 'light', false); };
      try { mq.addEventListener('change', followSystem); } catch {}
    }
    return mq?.matches ? 'dark' : 'light';
  }

  // The one-time migrations, then the stored choice or the system's, not persisted.
  function restoreTheme() {
    if (store.get(MIGRATION_V2) == null) {
      store.remove(THEME_KEY);
      store.set(MIGRATION_V2, '1');
    }
    if (store.get(MIGRATION_V3) == null) {
      if (store.get(THEME_KEY) === 'dark') store.remove(THEME_KEY);
      store.set(MIGRATION_V3, '1');
    }
    const stored = store.get(THEME_KEY);
    setTheme(stored === 'dark' || stored === 'light' ? stored : systemTheme(), false);
  }

  return { setTheme, toggleTheme, restoreTheme, current };
}

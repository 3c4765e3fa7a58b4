// Screens are chunks loaded on first visit. Each chunk's mount(context) wires its view once and
// answers the functions it exposes on window (the view loaders the shell calls by name among them).
/* global __SCREEN_CHUNKS__ */

// view -> screen folder under app/ui/
export const SCREEN_OF_VIEW = Object.freeze({
  'site-settings': 'site',
  'topics-settings': 'topics',
  connect: 'connect',
  settings: 'settings',
  'video-storage': 'storage',
  editor: 'editor',
  newpost: 'editor',
  partner: 'partner',
  review: 'share',
  compose: 'share',
  queue: 'planner',
  inbox: 'planner',
  drafts: 'planner',
  posts: 'posts',
  library: 'library',
  darkroom: 'media',
  video: 'media',
});

// Functions other screens may call before their screen was ever opened: the first call loads it.
export const LAZY_GLOBALS = Object.freeze({
  offerAnnounce: 'review', showPublishBar: 'review', announceFlow: 'review', notePublished: 'review',
  shareFromPost: 'review', reopenDraft: 'review', openGoblin: 'inbox',
  openFlipbookMaker: 'editor', editFlipbookFromSaved: 'editor',
});

export function installLazyGlobals(win, screens, names = LAZY_GLOBALS) {
  for (const [name, view] of Object.entries(names)) {
    if (typeof win[name] === 'function') continue;
    const stub = (...args) => screens.ensure(view).then((ok) => (ok && win[name] !== stub ? win[name](...args) : undefined));
    win[name] = stub;
  }
}

// folder -> chunk address, filled in by the build
const CHUNKS = typeof __SCREEN_CHUNKS__ !== 'undefined' ? __SCREEN_CHUNKS__ : {};

export const LOADING_TEXT = 'Loading…';
export const FAILED_TITLE = 'This screen could not be loaded';
export const FAILED_TEXT = 'Check your connection, then try again.';
const STATUS_CLASS = 'screen-status';

// A retried chunk is asked for under a new address, so a failure the browser remembers cannot stick.
export const chunkLoader = (chunks = CHUNKS) => (name, attempt) => {
  const url = chunks[name];
  if (!url) return Promise.reject(new Error('No chunk for the screen "' + name + '" in this build'));
  return import(/* @vite-ignore */ attempt ? url + '?retry=' + attempt : url);
};

// context(): the helpers handed to every mount (or a promise of them); load(name, attempt) -> the chunk's module.
export function makeScreens({ doc = document, win = window, context, load = chunkLoader(), screens = SCREEN_OF_VIEW }) {
  const mounted = new Map();
  let attempts = 0;

  const viewEl = (view) => doc.getElementById('v-' + view);
  const clearStatus = (section) => {
    if (!section) return;
    section.removeAttribute('aria-busy');
    section.querySelector(':scope > .' + STATUS_CLASS)?.remove();
  };
  function showStatus(section, node) {
    if (!section) return;
    clearStatus(section);
    node.classList.add(STATUS_CLASS);
    const bar = section.querySelector(':scope > .bar');
    if (bar) bar.after(node);
    else section.prepend(node);
  }
  function showLoading(section) {
    const p = doc.createElement('p');
    p.className = 'sub';
    p.setAttribute('role', 'status');
    p.textContent = LOADING_TEXT;
    showStatus(section, p);
    section?.setAttribute('aria-busy', 'true');
  }
  function showFailure(section, err, retry) {
    const box = doc.createElement('div');
    box.className = 'card screen-failed';
    box.setAttribute('role', 'alert');
    const b = doc.createElement('b');
    b.textContent = FAILED_TITLE;
    const p = doc.createElement('p');
    p.className = 'sub';
    p.textContent = FAILED_TEXT;
    const detail = doc.createElement('p');
    detail.className = 'sub screen-failed-detail';
    detail.textContent = String(err?.message || err || '').slice(0, 400);
    const btn = doc.createElement('button');
    btn.type = 'button';
    btn.className = 'btn sm';
    btn.textContent = 'Retry';
    btn.addEventListener('click', () => retry());
    box.append(b, p, detail, btn);
    showStatus(section, box);
  }

  function mount(view, attempt) {
    const name = screens[view];
    const pending = (async () => {
      // the context may wait for helpers of its own that load on first use
      const [mod, ctx] = await Promise.all([load(name, attempt), context()]);
      if (typeof mod?.mount !== 'function') throw new Error('The screen "' + name + '" has no mount');
      // ensureScreen(view): another screen's chunk mounted, for the functions it exposes;
      // preloadScreen(view): its code fetched ahead, for a screen the author is likely to open next
      const exposed = (await mod.mount({ ...ctx, ensureScreen: (v) => ensure(v), preloadScreen: (v) => preload(v) })) || {};
      Object.assign(win, exposed);
      return exposed;
    })();
    mounted.set(view, pending);
    pending.catch(() => { if (mounted.get(view) === pending) mounted.delete(view); });
    return pending;
  }

  // The view's chunk loaded (not mounted), once, and its own preload() run. The browser keeps a failed
  // module load, so after one the screen's mount asks under a new address.
  const preloaded = new Set();
  function preload(view) {
    const name = screens[view];
    if (!name || mounted.has(view) || preloaded.has(name)) return;
    preloaded.add(name);
    Promise.resolve().then(() => load(name, attempts)).then((mod) => mod?.preload?.(win), () => { attempts += 1; });
  }

  // True once the view's screen is mounted (at once for views that are not chunks); on failure
  // the view shows the error with Retry, which calls retry().
  async function ensure(view, { retry } = {}) {
    if (!screens[view]) return true;
    const section = viewEl(view);
    let pending = mounted.get(view);
    if (!pending) {
      showLoading(section);
      pending = mount(view, attempts);
    }
    try {
      await pending;
      clearStatus(section);
      section?.setAttribute('data-screen', 'mounted');
      return true;
    } catch (err) {
      attempts += 1;
      showFailure(section, err, () => (retry ? retry() : ensure(view)));
      return false;
    }
  }

  return { ensure, preload, has: (view) => !!screens[view], isMounted: (view) => mounted.has(view) };
}

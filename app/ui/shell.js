// The app shell: six sections of views, the pill row, and navigation between views.

export const SECTIONS = [
  { id: 'home', label: 'Home', icon: 'home', views: [['getting-started', 'Home', null]] },
  { id: 'write', label: 'Write', icon: 'pencil', views: [['newpost', 'New post', 'enterNewPost'], ['partner', 'Partner', 'initPartner'], ['inbox', 'Inbox', 'loadInbox']] },
  { id: 'posts', label: 'Posts', icon: 'files', views: [['posts', 'Posts', 'loadPosts']] },
  { id: 'media', label: 'Media', icon: 'photo', views: [['darkroom', 'Darkroom', 'openDarkroom'], ['library', 'Library', 'initLibrary'], ['video', 'Video', 'initVideoLibrary']] },
  { id: 'share', label: 'Share', icon: 'share', views: [['review', 'Review', 'initShareReview'], ['queue', 'Social Planner', 'loadQueue'], ['compose', 'Compose', null]] },
  { id: 'settings', label: 'Settings', icon: 'settings', views: [['site-settings', 'Site', 'loadSiteSettings'], ['topics-settings', 'Topics', 'loadTopicsSettings'], ['connect', 'Connect', 'loadConnect'], ['settings', 'Keys', 'loadSettings'], ['video-storage', 'Video storage', 'loadR2Settings']] },
].map((s) => ({ ...s, views: s.views.map(([view, label, loader]) => ({ view, label, loader })) }));

// Views without a tab of their own, and the section each highlights.
export const EXTRA_VIEWS = { drafts: 'posts', setup: 'home' };

const VIEW_INDEX = new Map();
for (const s of SECTIONS) for (const v of s.views) VIEW_INDEX.set(v.view, { section: s, entry: v });

export function sectionOf(view, editorSection = 'posts') {
  if (view === 'editor') return editorSection;
  if (VIEW_INDEX.has(view)) return VIEW_INDEX.get(view).section.id;
  return EXTRA_VIEWS[view] || null;
}

// loaders: name -> function or undefined, looked up at call time (later screens add theirs);
// screens: the chunk loader (makeScreens), whose screens are mounted before their view's loader runs.
export function makeShell({ doc = document, win = window, loaders = (name) => win[name], hooks = {}, startDarkroom, screens }) {
  const $ = (id) => doc.getElementById(id);
  let editorSection = 'posts';
  let postToken = 1;

  const editorOpen = () => !!$('v-editor')?.classList.contains('on');

  function runLoader(name) {
    if (!name) return undefined;
    const fn = loaders(name);
    if (typeof fn !== 'function') return undefined;
    try {
      const r = fn();
      if (r && typeof r.catch === 'function') r.catch(() => {});
      return r;
    } catch {
      return undefined;
    }
  }

  function renderSubnav(view) {
    const bar = $('topbar');
    const row = $('subnav');
    const section = view === 'editor' ? null : sectionOf(view);
    if (!section) {
      if (bar) bar.hidden = true;
      if (row) row.innerHTML = '';
      return;
    }
    if (bar) bar.hidden = false;
    if (!row) return;
    row.innerHTML = '';
    const s = SECTIONS.find((x) => x.id === section);
    if (!s || s.views.length < 2) return;
    for (const v of s.views) {
      const b = doc.createElement('button');
      b.type = 'button';
      b.className = 'pill' + (v.view === view ? ' on' : '');
      b.dataset.subv = v.view;
      b.textContent = v.label;
      if (v.view === view) b.setAttribute('aria-current', 'page');
      b.addEventListener('click', () => enterView(v));
      row.appendChild(b);
    }
  }

  function showView(view) {
    const toEditor = view === 'editor';
    if (editorOpen() && !toEditor) {
      postToken += 1;
      hooks.onEditorClosed?.(postToken);
    }
    const app = $('app');
    if (app) app.style.display = toEditor ? 'none' : 'block';
    $('v-editor')?.classList.toggle('on', toEditor);
    doc.body.classList.toggle('editor-open', toEditor);
    try { hooks.onEditorVisibility?.(toEditor); } catch {}
    if (!toEditor) {
      for (const el of doc.querySelectorAll('#app section.view')) el.classList.toggle('on', el.id === 'v-' + view);
    }
    const section = sectionOf(view, editorSection);
    for (const b of doc.querySelectorAll('#nav [data-section]')) {
      const on = b.dataset.section === section;
      b.classList.toggle('on', on);
      if (on) b.setAttribute('aria-current', 'page');
      else b.removeAttribute('aria-current');
    }
    if (toEditor) { try { hooks.refreshEditorBack?.(); } catch {} }
    renderSubnav(view);
    try { win.scrollTo(0, 0); } catch {}
  }

  // Shows a view; a screen that is a chunk starts loading (its loader is not run).
  function go(view) {
    showView(view);
    if (screens?.has(view)) screens.ensure(view, { retry: () => openView(view) }).catch(() => {});
  }

  function openDarkroom() {
    go('darkroom');
    if (typeof startDarkroom !== 'function') return;
    try {
      const r = startDarkroom();
      if (r && typeof r.catch === 'function') r.catch(() => {});
    } catch {}
  }

  function enterView(entry) {
    if (entry.loader === 'openDarkroom') return openDarkroom();
    showView(entry.view);
    if (screens?.has(entry.view)) {
      return screens.ensure(entry.view, { retry: () => enterView(entry) }).then((ok) => (ok ? runLoader(entry.loader) : undefined));
    }
    return runLoader(entry.loader);
  }

  // A view by name, as its tab would open it: shown, its screen mounted, its loader run.
  function openView(view) {
    const known = VIEW_INDEX.get(view);
    if (known) return enterView(known.entry);
    showView(view);
    return screens?.has(view) ? screens.ensure(view, { retry: () => openView(view) }) : undefined;
  }

  function goSection(id) {
    const s = SECTIONS.find((x) => x.id === id);
    if (!s) return undefined;
    return enterView(s.views[0]);
  }

  return {
    go,
    goSection,
    openView,
    openDarkroom,
    goSetup: () => go('setup'),
    editorSection: () => editorSection,
    setEditorSection: (id) => { if (SECTIONS.some((s) => s.id === id)) editorSection = id; },
    postToken: () => postToken,
    currentView() {
      if (editorOpen()) return 'editor';
      const on = doc.querySelector('#app section.view.on');
      return on ? on.id.slice(2) : null;
    },
  };
}

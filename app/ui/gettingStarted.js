// Getting started (the first-run checklist under Home) and the Connect view's reachability check.
import { BACKEND_STATUS, checkBackend } from '../../src/core/connection.js';

export const GS_STYLE_ID = 'gettingStartedStyle';
export const GS_CSS = `
.gs{display:grid;gap:14px}
.gs .lead{margin:0}
.gs .label{margin:8px 0 -4px}
.gs .set-row .btn{flex:none}
.conn{display:grid;gap:14px}
.conn-origin{font:500 14px/1.4 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;color:var(--ink);word-break:break-all;margin-top:2px}
.conn-status{font:600 15px/1.3 var(--font-display);color:var(--mut);white-space:nowrap}
.conn-status.ok{color:var(--acc)}
.conn-status.err{color:var(--pink)}
.conn-note{line-height:1.55}
`;

const SETUP_MARKUP = `
<div class="gs" id="setupBody">
  <p class="lead">The quickest path to your first published post — the set-up can wait until the end.</p>
  <div class="card ring">
    <div class="set-row">
      <div><b>Write your first post</b><p class="sub">Draft, edit, then publish straight to your repo.</p></div>
      <button type="button" class="btn sm" id="setupWrite">Start writing</button>
    </div>
  </div>
  <button type="button" class="btn ghost" id="setupTour"><svg class="tico" aria-hidden="true"><use href="#ti-route"></use></svg> Take the quick tour</button>
  <span class="label">Set-up steps</span>
  <div class="card">
    <div class="set-row">
      <div><b>Make it yours</b><p class="sub">Set your name, blog title, theme, and socials.</p></div>
      <button type="button" class="btn ghost sm" id="setupSite">Site settings</button>
    </div>
    <div class="set-row">
      <div><b>Connect your repo &amp; keys</b><p class="sub">Your GitHub token and AI key are saved in your browser.</p></div>
      <button type="button" class="btn ghost sm" id="setupConnect">Connect</button>
    </div>
  </div>
  <button type="button" class="btn ghost" id="setupDone">Done — don't show again</button>
</div>`;

const CONNECT_MARKUP = `
<div class="conn" id="connBody">
  <div class="card">
    <div class="set-row">
      <div><b>This page</b><p class="conn-origin" id="connOrigin"></p></div>
    </div>
    <div class="set-row">
      <div><b>Your repository</b></div>
      <span class="conn-status" id="connStatus" role="status" aria-live="polite"></span>
    </div>
  </div>
  <p class="sub conn-note">Vellumry talks to GitHub with the token and repo you set in <b>Settings</b>. If the status above is not reachable, open Settings and reconnect.</p>
</div>`;

function injectStyle(doc) {
  if (doc.getElementById(GS_STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = GS_STYLE_ID;
  style.textContent = GS_CSS;
  doc.head.appendChild(style);
}

// Puts the markup in place of the view's placeholder (or at its end), once; false when the view is missing.
function draw(doc, viewId, bodyId, markup) {
  if (doc.getElementById(bodyId)) return true;
  const view = doc.getElementById(viewId);
  if (!view) return false;
  injectStyle(doc);
  const holder = doc.createElement('div');
  holder.innerHTML = markup.trim();
  const body = holder.firstElementChild;
  const placeholder = view.querySelector(':scope > .empty-state');
  if (placeholder) placeholder.replaceWith(body);
  else view.appendChild(body);
  return true;
}

const pageOrigin = (win) => {
  try {
    const { origin, protocol, host } = win.location;
    return origin && origin !== 'null' ? origin : protocol + '//' + host;
  } catch {
    return '';
  }
};

// api: the UI's router call; check(api) -> {text, cls} (the connection rule, replaceable in tests).
export function makeConnect({ doc = document, win = window, api, check = checkBackend }) {
  const $ = (id) => doc.getElementById(id);
  let seq = 0;

  function setStatus({ text, cls }) {
    const el = $('connStatus');
    if (!el) return;
    el.textContent = text;
    el.classList.remove('ok', 'err');
    if (cls) el.classList.add(cls);
  }

  async function loadConnect() {
    if (!draw(doc, 'v-connect', 'connBody', CONNECT_MARKUP)) return undefined;
    const mine = ++seq;
    $('connOrigin').textContent = pageOrigin(win);
    setStatus(BACKEND_STATUS.checking);
    let result;
    try { result = await check(api); } catch { result = BACKEND_STATUS.err; }
    // A later check owns the line; an older answer arriving late never overwrites it.
    if (mine === seq) setStatus(result || BACKEND_STATUS.err);
    return result;
  }

  return { loadConnect };
}

// go(view) and goSection(id): the shell's navigation; openTour: the first-post tour; loaders(name) -> a view loader.
export function wireGettingStarted({ doc = document, win = window, go, goSection, openTour, loaders = (name) => win[name] }) {
  if (!draw(doc, 'v-setup', 'setupBody', SETUP_MARKUP)) return false;
  const $ = (id) => doc.getElementById(id);
  const quietly = (fn) => {
    try {
      const r = fn();
      if (r && typeof r.catch === 'function') r.catch(() => {});
    } catch {}
  };
  const showAndLoad = (view, loader) => {
    go(view);
    const fn = loaders(loader);
    if (typeof fn === 'function') quietly(fn);
  };
  const on = (id, fn) => $(id)?.addEventListener('click', (e) => { e.preventDefault(); quietly(fn); });

  on('setupWrite', () => goSection('write'));
  on('setupTour', () => openTour());
  on('setupSite', () => showAndLoad('site-settings', 'loadSiteSettings'));
  on('setupConnect', () => showAndLoad('connect', 'loadConnect'));
  on('setupDone', () => goSection('home'));
  return true;
}

// Getting started: the first-run checklist under Home.
import { drawView, injectStyle } from './lib/draw.js';

export const GS_STYLE_ID = 'gettingStartedStyle';
export const GS_CSS = `
.gs{display:grid;gap:14px}
.gs .lead{margin:0}
.gs .label{margin:8px 0 -4px}
.gs .set-row .btn{flex:none}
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

// openView(view): the shell's navigation to a view with its screen and loader; goSection(id); openTour: the first-post tour.
export function wireGettingStarted({ doc = document, openView, goSection, openTour }) {
  if (!drawView(doc, 'v-setup', 'setupBody', SETUP_MARKUP)) return false;
  injectStyle(doc, GS_STYLE_ID, GS_CSS);
  const $ = (id) => doc.getElementById(id);
  const quietly = (fn) => {
    try {
      const r = fn();
      if (r && typeof r.catch === 'function') r.catch(() => {});
    } catch {}
  };
  const on = (id, fn) => $(id)?.addEventListener('click', (e) => { e.preventDefault(); quietly(fn); });

  on('setupWrite', () => goSection('write'));
  on('setupTour', () => openTour());
  on('setupSite', () => openView('site-settings'));
  on('setupConnect', () => openView('connect'));
  on('setupDone', () => goSection('home'));
  return true;
}

// The set-up overlay's markup and style sheet; colours come from the app's tokens, dark values as fallbacks.
import { esc } from './html.js';
import { OVERLAY_PROVIDERS, keyPlaceholder } from './aiChoice.js';

export const STYLE_ID = 'byok-style';
export const HERO_FIGURES = [
  ['monogram', 'Monogram'], ['tori', 'Interlocked rings'], ['armillary', 'Armillary sphere'], ['star', 'Star'],
];
export const DEFAULT_HERO = 'tori';

export const OVERLAY_CSS = `
#byok-overlay{position:fixed;inset:0;z-index:9999;overflow-y:auto;-webkit-overflow-scrolling:touch;overscroll-behavior:contain;
  background:var(--bg,#04060c);color:var(--ink,#f4f7fd);font-family:var(--font-body,Inter,system-ui,sans-serif);
  font-size:15px;line-height:1.55;padding:max(28px,env(safe-area-inset-top)) 0 max(40px,env(safe-area-inset-bottom))}
#byok-overlay *{box-sizing:border-box}
.byok-card{position:relative;width:94%;max-width:440px;margin:0 auto;padding:30px 22px 22px;border-radius:18px;
  background:var(--surface,#0b1120);border:var(--bw,2px) solid var(--line,rgba(140,160,200,.24));
  box-shadow:var(--shadow,0 18px 50px rgba(0,0,0,.55))}
.byok-card:focus{outline:none}
.byok-x{position:absolute;top:8px;right:8px;width:44px;height:44px;display:grid;place-items:center;padding:0;border:0;border-radius:12px;background:transparent;
  color:var(--mut,#aebbd2);font-size:26px;line-height:1;cursor:pointer}
.byok-x:hover{background:var(--surface-2,#0f1730);color:var(--ink,#f4f7fd)}
.byok-x:focus-visible,.byok-card a:focus-visible,.byok-card summary:focus-visible{outline:2px solid var(--acc,#64c6d3);outline-offset:2px}
.byok-card h2{margin:0 44px 10px 0;font:600 26px/1.15 var(--font-display,'Space Grotesk',system-ui,sans-serif);letter-spacing:-.01em}
.byok-brand{font-weight:700;background:var(--grad,linear-gradient(120deg,#58bbae,#64c6d3 52%,#8191ad));
  -webkit-background-clip:text;background-clip:text;color:transparent}
.byok-card h3{margin:18px 0 4px;font:600 18px/1.25 var(--font-display,'Space Grotesk',system-ui,sans-serif)}
.byok-card p{margin:0 0 10px}
.byok-lead{color:var(--ink,#f4f7fd)}
.byok-note,.byok-hint{color:var(--mut,#aebbd2);font-size:13.5px}
.byok-card label,.byok-label{display:block;margin:16px 0 6px;font:600 11.5px/1.2 var(--font-display,'Space Grotesk',system-ui,sans-serif);
  letter-spacing:.08em;text-transform:uppercase;color:var(--mut,#aebbd2)}
.byok-opt{text-transform:none;letter-spacing:0;font-weight:500;color:var(--faint,#6f7e98)}
.byok-card input:not([type=hidden]),.byok-card select{display:block;width:100%;min-height:46px;padding:10px 12px;border-radius:12px;
  border:1.5px solid var(--line,rgba(140,160,200,.24));background:var(--bg-1,#080c16);color:var(--ink,#f4f7fd);font:inherit;font-size:16px}
.byok-card input::placeholder{color:var(--faint,#6f7e98)}
.byok-card input:focus,.byok-card select:focus{outline:none;border-color:var(--acc,#64c6d3);box-shadow:var(--ring,0 0 0 3px rgba(100,198,211,.16))}
.byok-pair{display:flex;align-items:center;gap:8px}
.byok-pair span{color:var(--faint,#6f7e98);font-weight:600}
.byok-btn{display:block;width:100%;min-height:48px;margin:18px 0 8px;padding:12px 16px;border:0;border-radius:14px;cursor:pointer;
  background:var(--grad-pub,linear-gradient(95deg,#58bbae,#64c6d3));color:#041014;
  font:700 16px/1.2 var(--font-display,'Space Grotesk',system-ui,sans-serif);transition:transform .08s ease,filter .12s ease}
.byok-btn:active{transform:scale(.98);filter:brightness(.92)}
.byok-btn:focus-visible{outline:none;box-shadow:0 0 0 3px var(--bg,#04060c),0 0 0 5px var(--acc,#64c6d3)}
.byok-btn:disabled{opacity:.45;cursor:default;transform:none}
.byok-btn.ghost{background:var(--surface-2,#0f1730);color:var(--ink,#f4f7fd);border:1.5px solid var(--line-2,rgba(140,160,200,.42))}
.byok-msg{min-height:1.3em;margin:6px 0 0;font-size:14px;color:var(--mut,#aebbd2)}
.byok-msg:empty{min-height:0;margin:0}
#byok-close-msg:not(:empty){margin:0 0 10px;padding:8px 12px;border-radius:10px;background:var(--surface-2,#0f1730);color:var(--ink,#f4f7fd)}
.byok-ai-fold{margin-top:10px}
.byok-msg.err{color:var(--pink,#f472b6)}
.byok-msg.busy{color:var(--mut,#aebbd2)}
.byok-msg.ok{color:var(--teal,#2dd4bf)}
.byok-card a{color:var(--acc,#64c6d3);font-weight:600;text-underline-offset:3px}
.gh-signin{margin:18px 0 4px}
.gh-chip{display:inline-block;margin:0 0 6px;padding:6px 12px;border-radius:999px;font-size:14px;
  background:var(--surface-2,#0f1730);border:1.5px solid var(--line,rgba(140,160,200,.24));color:var(--ink,#f4f7fd)}
.gh-chip .ok{color:var(--teal,#2dd4bf);font-weight:700;margin-right:4px}
.gh-newbie{margin:14px 0 4px;padding:14px 16px;border-radius:14px;border:1.5px dashed var(--line-2,rgba(140,160,200,.42));font-size:14px}
.gh-newbie p{margin:0 0 8px}
.gh-newbie p:last-child{margin:0}
.gh-codebox{margin:14px 0;padding:16px;border-radius:14px;background:var(--bg-1,#080c16);border:1.5px solid var(--line,rgba(140,160,200,.24));text-align:center}
.gh-code{margin:8px 0 12px;font:700 30px/1.2 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;letter-spacing:.2em;color:var(--ink,#f4f7fd);user-select:all}
.byok-divider{display:flex;align-items:center;gap:10px;margin:22px 0 4px;color:var(--faint,#6f7e98);font-size:13px}
.byok-divider::before,.byok-divider::after{content:"";flex:1;height:1.5px;background:var(--line,rgba(140,160,200,.24))}
.byok-adv{margin:16px 0 4px;border-top:1.5px solid var(--line,rgba(140,160,200,.24));padding-top:12px}
.byok-adv summary{cursor:pointer;min-height:44px;display:flex;align-items:center;gap:8px;list-style:none;color:var(--mut,#aebbd2);font-weight:600;font-size:14px}
.byok-adv summary::-webkit-details-marker{display:none}
.byok-adv summary::before{content:"";width:7px;height:7px;border-right:2px solid currentColor;border-bottom:2px solid currentColor;transform:rotate(-45deg);transition:transform .15s ease;margin:0 4px 0 2px}
.byok-adv[open] summary::before{transform:rotate(45deg)}
.byok-adv summary:hover{color:var(--ink,#f4f7fd)}
#byok-overlay .vytp{--vytp-surface:var(--surface);--vytp-line:var(--line);--vytp-acc:var(--acc);
  --vytp-ink:var(--ink);--vytp-mut:var(--mut);--vytp-faint:var(--faint);--vytp-font:var(--font-display)}
.byok-ai{margin-top:18px;padding-top:4px;border-top:1.5px solid var(--line,rgba(140,160,200,.24))}
.vy-done h3{font-size:20px;margin-top:6px}
.vy-done .addr{word-break:break-all}
.vy-note{margin:12px 0;padding:12px 14px;border-radius:12px;font-size:14px;color:var(--ink,#f4f7fd);
  background:rgba(251,191,36,.12);border:1.5px solid rgba(251,191,36,.5)}
.vy-note p{margin:0 0 6px}
.vy-note p:last-child{margin:0}
.vy-amber{color:#b45309}
:root:not([data-theme=light]) .vy-amber{color:#fbbf24}
@media (prefers-reduced-motion:reduce){.byok-btn{transition:none}}
`;

const attr = (v) => esc(v);

function manualFields(rec) {
  return `
  <div class="byok-manual">
    <span class="byok-label" id="byok-ownerrepo-l">GitHub owner / repo</span>
    <div class="byok-pair" role="group" aria-labelledby="byok-ownerrepo-l">
      <input id="byok-owner" placeholder="owner" aria-label="GitHub owner" autocomplete="off" autocapitalize="off" spellcheck="false" value="${attr(rec.ghOwner || '')}">
      <span aria-hidden="true">/</span>
      <input id="byok-repo" placeholder="repo" aria-label="GitHub repository" autocomplete="off" autocapitalize="off" spellcheck="false" value="${attr(rec.ghRepo || '')}">
    </div>
    <label for="byok-branch">Branch</label>
    <input id="byok-branch" placeholder="main" autocomplete="off" autocapitalize="off" spellcheck="false" value="${attr(rec.ghBranch || 'main')}">
    <label for="byok-token">GitHub token (fine-grained, contents: read &amp; write)</label>
    <input id="byok-token" type="password" placeholder="github_pat_…" autocomplete="off" spellcheck="false" value="${attr(rec.ghToken || '')}">
  </div>`;
}

function createBox(withThemes) {
  const heroes = HERO_FIGURES.map(([v, l]) => `<option value="${v}"${v === DEFAULT_HERO ? ' selected' : ''}>${l}</option>`).join('');
  const theme = withThemes
    ? `<span class="byok-label" id="vy-theme-l">Theme</span><div id="vy-theme-picker" aria-labelledby="vy-theme-l"></div>`
    : '';
  return `
    <div id="gh-create" hidden>
      <h3>Create a new blog</h3>
      <p class="byok-hint">A fresh public repo from the blog template — pick a look and it builds itself. Recommended.</p>
      <label for="vy-name">Blog name</label>
      <input id="vy-name" placeholder="e.g. Second Breakfast" autocomplete="off">
      ${theme}
      <input type="hidden" id="vy-theme" value="observatory">
      <label for="vy-core">Hero figure</label>
      <select id="vy-core">${heroes}</select>
      <button type="button" class="byok-btn" id="vy-go">Create my blog</button>
      <p id="vy-status" class="byok-msg" role="status" aria-live="polite"></p>
      <div class="byok-divider"><span>or use an existing repo</span></div>
    </div>`;
}

function signinBlock(rec, { signupUrl, withThemes }) {
  return `
  <div id="gh-signin" class="gh-signin">
    <p id="gh-signedin" class="gh-chip" hidden></p>
    <div id="gh-signin-cta">
      <button type="button" class="byok-btn" id="gh-start">Sign in with GitHub</button>
      <p class="byok-hint">Recommended — no token to create. GitHub shows a page where you type a short code.</p>
      <div class="gh-newbie" id="gh-newbie">
        <p><b>No GitHub account?</b> It's free, takes about 2 minutes.</p>
        <p><a href="${attr(signupUrl)}" target="_blank" rel="noopener noreferrer">Create one (free) →</a></p>
        <p class="byok-hint">It's just where your blog's files live — no coding. Once you've made it, come back here.</p>
        <p><a href="#gh-start" id="gh-have-account">I've got one — continue ↑</a></p>
      </div>
    </div>
    <div id="gh-codebox" class="gh-codebox" hidden>
      <p>Enter this code on GitHub (copied for you):</p>
      <div id="gh-code" class="gh-code"></div>
      <p><a id="gh-open" href="#" target="_blank" rel="noopener noreferrer">Open GitHub →</a></p>
      <p id="gh-poll" class="byok-msg busy" role="status" aria-live="polite">Waiting for you to authorise…</p>
    </div>
    ${createBox(withThemes)}
    <div id="gh-picker" hidden>
      <label for="gh-repo-select">Choose the repo to write to</label>
      <select id="gh-repo-select"></select>
      <button type="button" class="byok-btn ghost" id="gh-repo-use">Use this repo</button>
      <p class="byok-hint">Only public repos appear (sign-in grants <code>public_repo</code>). Need a private one? Use a token below.</p>
    </div>
    <details class="byok-adv">
      <summary>Advanced — use a GitHub token instead</summary>
      ${manualFields(rec)}
    </details>
  </div>`;
}

export function overlayHtml({ record = {}, ai, withDevice, withThemes, signupUrl }) {
  const options = OVERLAY_PROVIDERS.map((p) => `<option value="${p.id}"${p.id === ai.provider ? ' selected' : ''}>${esc(p.label)}</option>`).join('');
  const aiFields = `
    <label for="byok-prov">AI provider</label>
    <select id="byok-prov">${options}</select>
    <label for="byok-key">AI key <span class="byok-opt">(optional)</span></label>
    <input id="byok-key" type="password" autocomplete="off" spellcheck="false" placeholder="${attr(keyPlaceholder(ai.provider))}" value="${attr(ai.key)}">`;
  return `
<div class="byok-card" role="dialog" aria-modal="true" aria-labelledby="byok-title" tabindex="-1">
  <button type="button" class="byok-x" id="byok-close" aria-label="Close setup" title="Close">×</button>
  <h2 id="byok-title">Set up <b class="byok-brand">Vellumry</b></h2>
  <p id="byok-close-msg" class="byok-msg" role="status" aria-live="polite"></p>
  <p class="byok-lead">Connect your GitHub account and (optionally) an AI provider. Everything stays in this browser.</p>
  <p class="byok-note">Your keys are stored only in this browser — never on a server. They go straight to GitHub and your AI provider.</p>
  ${withDevice ? signinBlock(record, { signupUrl, withThemes }) : manualFields(record)}
  ${withDevice ? `<details class="byok-adv byok-ai-fold"${ai.key ? ' open' : ''}><summary>AI provider <span class="byok-opt">(optional)</span></summary>${aiFields}</details>`
    : `<div class="byok-ai">${aiFields}</div>`}
  <button type="button" class="byok-btn" id="byok-save">Save &amp; start</button>
  <p id="byok-msg" class="byok-msg" role="alert" aria-live="polite"></p>
  <p class="byok-hint">You can change these any time in Settings.</p>
</div>`;
}

export function resultHtml({ name, url, pagesOn, applied, pagesSettings }) {
  const hosting = pagesOn
    ? `<p>Your first build is running — it'll be live in about 1–2 minutes. Bookmark the link above.</p>`
    : `<div class="vy-note"><p class="vy-amber"><b>One quick step to switch your blog on:</b></p>
        <p>1. Open <a href="${attr(pagesSettings)}" target="_blank" rel="noopener noreferrer">your repo → Settings → Pages</a></p>
        <p>2. Under <b>Source</b>, choose <b>GitHub Actions</b>.</p>
        <p>It'll be live at the link above about 1–2 minutes later.</p></div>`;
  const look = applied ? ''
    : `<div class="vy-note"><p>GitHub was still setting up, so your name/theme weren't applied yet — set them any time in Settings → Site settings once you're in.</p></div>`;
  return `
    <div class="vy-done" id="vy-done">
      <h3>✓ Your blog “${esc(name)}” is ready</h3>
      <p>Your blog's address:</p>
      <p class="addr"><a href="${attr(url)}" target="_blank" rel="noopener noreferrer">${esc(url)}</a></p>
      ${hosting}
      ${look}
      <button type="button" class="byok-btn" id="vy-continue">Continue to Vellumry →</button>
      <button type="button" class="byok-btn ghost" id="vy-copy">Copy my blog link</button>
    </div>`;
}

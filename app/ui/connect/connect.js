// The Connect view: which page this is, and whether the blog's repository answers.
import { BACKEND_STATUS, checkBackend } from '../../../src/core/connection.js';
import { drawView, injectStyle } from '../lib/draw.js';

export const CONNECT_STYLE_ID = 'connectStyle';
const CONNECT_CSS = `
.conn{display:grid;gap:14px}
.conn-origin{font:500 14px/1.4 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;color:var(--ink);word-break:break-all;margin-top:2px}
.conn-status{font:600 15px/1.3 var(--font-display);color:var(--mut);white-space:nowrap}
.conn-status.ok{color:var(--acc)}
.conn-status.err{color:var(--pink)}
.conn-note{line-height:1.55}
`;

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
    if (!drawView(doc, 'v-connect', 'connBody', CONNECT_MARKUP)) return undefined;
    injectStyle(doc, CONNECT_STYLE_ID, CONNECT_CSS);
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

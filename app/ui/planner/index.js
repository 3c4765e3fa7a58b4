// The planner screens' chunk: Social Planner, Inbox, Saved drafts and Goblin mode.
import { drawView, injectStyle } from '../lib/draw.js';
import { makePlanner } from './planner.js';

const QUEUE_MARKUP = '<div class="stack pl" id="queueBody"><p class="sub">Plan social posts with a date and a platform. Nothing posts by itself — Share opens your share sheet, Mark shared records it.</p><div id="queueList" class="stack"></div></div>';
const INBOX_MARKUP = `<div class="stack pl" id="inboxBody">
  <form class="card pl-capture" id="ideaForm"><label for="ideaInput">Capture an idea</label>
    <div class="pl-cap-row"><input type="text" id="ideaInput" placeholder="An idea, a title, a question to write about…" autocomplete="off">
    <button type="submit" class="btn sm">Add</button></div>
    <button type="button" class="btn ghost sm goblin-open" id="inboxGoblin"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-mood-crazy-happy"></use></svg> Goblin mode</button></form>
  <p class="sub" id="ideaCount" aria-live="polite"></p><div id="ideaList" class="stack"></div></div>`;
const DRAFTS_MARKUP = '<div class="stack pl" id="draftsBody"><div id="draftsList" class="stack"></div></div>';
const GOBLIN_MARKUP = `<div class="sheet-scrim" id="goblinScrim" aria-hidden="true"></div>
<section class="surface surface--sheet" id="goblinSheet" role="dialog" aria-modal="true" aria-labelledby="goblinTitle" aria-hidden="true">
  <header class="surface-head"><h2 id="goblinTitle">Goblin mode</h2><button type="button" class="x-btn" id="goblinClose" aria-label="Close">✕</button></header>
  <div class="surface-body">
    <p>Sparks to write from, not finished copy. Nothing here is published.</p>
    <label for="goblinTopic" class="gb-lbl">Topic</label>
    <input type="text" id="goblinTopic" placeholder="A topic to riff on (optional) — or leave blank to go fully feral">
    <button type="button" class="btn gb-run" id="goblinRun">Unleash the goblin</button>
    <div id="goblinOut" class="gb-out" aria-live="polite"><p class="sub">Tap <b>Unleash the goblin</b> and it'll hurl five ideas at you.</p></div>
  </div>
  <footer class="gb-foot" id="goblinFoot" hidden><button type="button" class="btn ghost" id="goblinReroll">Re-roll — more chaos</button></footer>
</section>`;

const PLANNER_CSS = `
.pl .pl-group{display:grid;gap:10px}
.pl-gh{font-size:17px;margin:6px 0 0;display:flex;align-items:center;gap:8px}
.pl-n{font:600 13px var(--font-body);color:var(--mut);border:1.5px solid var(--line);border-radius:999px;padding:0 8px}
.pl-item{display:flex;flex-direction:column;gap:8px}
.pl-meta{display:flex;flex-wrap:wrap;align-items:center;gap:8px}
.pl-due{font-size:14px;color:var(--mut)}
.pl-due.hot{color:var(--warn-ink);font-weight:600;background:var(--warn-bg);border:1.5px solid var(--warn-line);border-radius:999px;padding:1px 10px}
.pl-fields{display:grid;grid-template-columns:1fr 1fr;gap:10px}
.pl-fields label,.pl-capture label,.gb-lbl{font:600 12px/1.3 var(--font-display);letter-spacing:.04em;text-transform:uppercase;color:var(--mut);display:flex;flex-direction:column;gap:4px}
.pl-acts,.pl-item .btn-row{flex-wrap:wrap}
.pl-item .btn-row .btn{flex:1 1 auto;width:auto}
.pl-item textarea,.pl-capture input{width:100%;box-sizing:border-box}
.pl-snip{margin:0;white-space:pre-wrap}
.pl-capture{display:flex;flex-direction:column;gap:8px}
.pl-cap-row{display:flex;gap:8px}
.pl-cap-row .btn{flex:none}
.goblin-open{color:var(--goblin);border-color:color-mix(in srgb,var(--goblin) 50%,var(--line))}
.gb-run{margin:10px 0}
.gb-out{display:grid;gap:10px}
.gb-card{border:1.5px solid color-mix(in srgb,var(--goblin) 45%,var(--line));border-radius:14px;padding:10px 12px;background:var(--bg-1)}
.gb-card p{margin:4px 0 8px}
.gb-card .btn{flex:1 1 auto;width:auto}
.gb-foot{padding:10px max(var(--surface-pad-x),calc((100% - 760px) / 2)) 14px;border-top:1px solid var(--line)}
#goblinSheet input{width:100%;box-sizing:border-box}
`;

let mounted = null;

export function mount(ctx) {
  if (mounted) return mounted;
  const { doc } = ctx;
  injectStyle(doc, 'plannerStyle', PLANNER_CSS);
  drawView(doc, 'v-queue', 'queueBody', QUEUE_MARKUP);
  drawView(doc, 'v-inbox', 'inboxBody', INBOX_MARKUP);
  drawView(doc, 'v-drafts', 'draftsBody', DRAFTS_MARKUP);
  if (!doc.getElementById('goblinSheet')) doc.body.insertAdjacentHTML('beforeend', GOBLIN_MARKUP);
  const p = makePlanner(ctx, { now: () => new Date() });
  p.wire();
  doc.getElementById('inboxGoblin')?.addEventListener('click', p.openGoblin);
  mounted = {
    loadQueue: p.loadQueue, renderQueue: p.renderQueue, loadDrafts: p.loadDrafts, loadInbox: p.loadInbox, addToQueue: p.addToQueue,
    promoteIdea: p.promoteIdea, addIdea: p.addIdea, delIdea: p.delIdea, openGoblin: p.openGoblin, closeGoblin: p.closeGoblin,
    runGoblin: p.runGoblin, normDraft: p.normDraft,
  };
  return mounted;
}

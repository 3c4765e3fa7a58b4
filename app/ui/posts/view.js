// The Posts page's markup and styles.
export const POSTS_STYLE_ID = 'postsStyle';

const STATUS_BUTTONS = [['all', 'All'], ['live', 'Live'], ['draft', 'Drafts'], ['scheduled', 'Scheduled']];

export const MARKUP = `
<div class="posts" id="postsBody">
  <div class="posts-top">
    <div class="seg" role="group" aria-label="Show as" id="postViewToggle">
      <button type="button" data-view="list" aria-pressed="true" class="on">List</button>
      <button type="button" data-view="calendar" aria-pressed="false">Calendar</button>
    </div>
    <span class="posts-top-gap"></span>
    <button type="button" class="btn sm ghost" id="postsRefreshBtn">Refresh</button>
    <button type="button" class="btn sm" id="postsNewBtn">+ New</button>
  </div>
  <div id="postsListWrap">
    <div class="posts-filters">
      <input type="search" id="postsSearch" class="posts-search" aria-label="Search posts" placeholder="Search titles, slugs and tags" autocomplete="off">
      <div class="seg posts-status" role="group" aria-label="Status" id="postsStatus">
        ${STATUS_BUTTONS.map(([v, l]) => '<button type="button" data-status="' + v + '" aria-pressed="' + (v === 'all') + '"' + (v === 'all' ? ' class="on"' : '') + '>' + l + '</button>').join('')}
      </div>
      <div class="posts-filter-end">
        <label class="posts-group-label" for="postsGroup">Group</label>
        <select id="postsGroup"><option value="topic">By topic</option><option value="date">By date</option></select>
        <button type="button" class="btn sm ghost" id="postSelectToggle" aria-pressed="false">Select</button>
      </div>
    </div>
    <div class="posts-selbar" id="postSelectBar" hidden>
      <label class="posts-selall"><input type="checkbox" id="postSelectAll"> Select all shown</label>
      <span class="sub" id="postSelCount">0 selected</span>
    </div>
    <div class="posts-bulk card" id="postBulkBar" hidden>
      <b id="postBulkCount">0 selected</b>
      <button type="button" class="btn sm ghost" id="postBulkRetag">Retag…</button>
      <button type="button" class="btn sm ghost" id="postBulkRepublish">Republish</button>
      <button type="button" class="btn sm ghost" id="postBulkTakedown">Take down</button>
      <button type="button" class="btn sm danger" id="postBulkDelete">Delete…</button>
      <button type="button" class="btn sm ghost" id="postBulkClear">Clear</button>
    </div>
    <p class="sub posts-prog" id="postBulkProg" role="status" hidden></p>
    <p class="sub posts-count" id="postsCount" aria-live="polite"></p>
    <div id="postsLocal" class="posts-local" hidden></div>
    <div id="postsList" class="posts-list"></div>
  </div>
  <div id="postsCalWrap" class="posts-cal" hidden></div>
  <div class="posts-modal-scrim" id="postsModal" hidden>
    <div class="posts-modal card" role="dialog" aria-modal="true" aria-labelledby="postsModalTitle" id="postsModalCard">
      <h2 id="postsModalTitle"></h2>
      <div id="postsModalBody"></div>
      <div class="btn-row posts-modal-btns">
        <button type="button" class="btn ghost" id="postsModalCancel">Cancel</button>
        <button type="button" class="btn" id="postsModalOk">Apply</button>
      </div>
    </div>
  </div>
</div>`;

export const CSS = `
.posts{display:flex;flex-direction:column;gap:12px}
.posts-top{display:flex;align-items:center;gap:8px;flex-wrap:wrap}
.posts-top-gap{flex:1}
.posts .seg button{min-height:38px}
.posts .seg button:focus-visible{outline:2px solid var(--acc);outline-offset:2px}
.posts-filters{display:flex;flex-wrap:wrap;gap:8px;align-items:center}
.posts-search{flex:1 1 220px;min-width:0;min-height:42px}
.posts-status{flex-wrap:wrap}
.posts-filter-end{display:flex;gap:8px;align-items:center}
.posts-group-label{margin:0;font-size:13px;color:var(--mut);text-transform:none;letter-spacing:normal;font-weight:500}
#postsGroup{width:auto;min-height:38px}
#postSelectToggle.on{background:var(--grad-pub);color:var(--on-grad);border-color:transparent}
.posts-selbar{display:flex;gap:14px;align-items:center}
.posts-selall{display:inline-flex;gap:8px;align-items:center;margin:0;font:500 14px var(--font-body);color:var(--ink);text-transform:none;letter-spacing:normal}
.posts-selall input{width:20px;height:20px;margin:0}
.posts-bulk{display:flex;flex-wrap:wrap;gap:8px;align-items:center;padding:10px 12px;position:sticky;top:0;z-index:2}
.posts-bulk b{margin-right:auto;font-size:14px}
.posts-prog{margin:0}
.posts-count{margin:0}
.posts-list{display:flex;flex-direction:column;gap:8px}
.posts-group-h{display:flex;align-items:center;gap:10px;margin:14px 0 2px;font:700 12px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--acc)}
.posts-group-h::after{content:"";flex:1;height:1px;background:var(--line)}
.posts-group-h .n{color:var(--mut);font-weight:600}
.post-row{display:flex;flex-direction:column;gap:8px;padding:12px 14px;border:1.5px solid var(--line);border-radius:14px;background:var(--surface)}
.posts-list .post-row{content-visibility:auto;contain-intrinsic-size:auto 76px}
.posts-more{height:1px}
.post-row.deleting{opacity:.5;pointer-events:none}
.post-row.sel{border-color:var(--acc);box-shadow:inset 0 0 0 1px var(--acc)}
.post-main{display:flex;gap:10px;align-items:flex-start;min-width:0;cursor:pointer;border-radius:10px}
.post-main:focus-visible{outline:2px solid var(--acc);outline-offset:3px}
.post-main input[type=checkbox]{width:20px;height:20px;margin:2px 0 0;flex:none}
.post-text{min-width:0;flex:1}
.post-title{display:block;font:600 16px/1.3 var(--font-display);color:var(--ink);overflow-wrap:anywhere}
.post-meta{display:flex;flex-wrap:wrap;gap:6px 10px;align-items:center;margin-top:4px;font-size:13px;color:var(--mut)}
.post-status{display:inline-flex;align-items:center;gap:5px;padding:2px 9px;border-radius:999px;font-weight:600;font-size:12px;border:1.5px solid currentColor}
.post-status::before{content:"";width:7px;height:7px;border-radius:50%;background:currentColor}
.st-live{color:#34d399}.st-draft{color:#fbbf24}.st-scheduled{color:#a5b4fc}
.st-live::before{background:#34d399}.st-draft::before{background:#fbbf24}.st-scheduled::before{background:#818cf8}
[data-theme=light] .st-live{color:#047857}[data-theme=light] .st-draft{color:#92400e}[data-theme=light] .st-scheduled{color:#4338ca}
.post-note{font-style:italic;color:var(--warn-ink,var(--mut))}
.post-tag{padding:1px 8px;border-radius:999px;background:var(--surface-2);border:1px solid var(--line);font-size:12px}
.post-acts{display:flex;flex-wrap:wrap;gap:6px}
.post-acts .btn.sm{min-height:34px;padding:6px 11px;font-size:13px}
@media (min-width:640px){
  .post-row{flex-direction:row;align-items:center;justify-content:space-between}
  .post-main{flex:1}
  .post-acts{justify-content:flex-end;max-width:46%}
}
.posts-local h2{font:700 12px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--mut);margin:4px 0 8px}
.posts-local .post-row{border-style:dashed}
.posts-err{color:var(--pink)}
.st-unread{color:var(--pink)}.st-unread::before{background:var(--pink)}
[data-theme=light] .st-unread,[data-theme=light] .post-unread .posts-err{color:#be123c}
.posts-modal-scrim{position:fixed;inset:0;z-index:60;display:flex;align-items:center;justify-content:center;padding:16px;background:var(--surface-scrim,rgba(0,0,0,.45))}
.posts-modal-scrim[hidden]{display:none}
.posts-modal{width:min(460px,100%);display:flex;flex-direction:column;gap:10px}
.posts-modal h2{margin:0;font:700 18px/1.3 var(--font-display)}
.posts-modal label{display:block;margin-top:6px}
.posts-modal .hint{min-height:1.2em;color:var(--pink);margin:0;font-size:13px}
.posts-warn{margin:0;padding:10px 12px;border-radius:12px;background:var(--warn-bg);color:var(--warn-ink);border:1px solid var(--warn-line)}
`;

// The editor view's markup and styles, drawn into #v-editor when the editor chunk mounts.

// Icons the editor draws, named as "#ti-" + name so the build puts their symbols in the page:
// #ti-align-left #ti-heading #ti-quote #ti-separator #ti-photo #ti-library-photo #ti-video #ti-table
// #ti-code #ti-terminal-2 #ti-wand #ti-chart-dots #ti-grip-vertical #ti-arrow-up #ti-arrow-down #ti-trash
// #ti-photo-up #ti-plus #ti-arrow-right #ti-device-floppy #ti-checklist #ti-sparkles #ti-book
// #ti-speakerphone #ti-eye #ti-clock #ti-focus-2 #ti-refresh #ti-file-text #ti-point #ti-search #ti-bold
// #ti-italic #ti-link #ti-arrow-back-up #ti-arrow-forward-up #ti-command #ti-adjustments #ti-calendar
// #ti-send #ti-palette #ti-brand-youtube #ti-message-circle #ti-notes #ti-markdown #ti-file-import #ti-dots #ti-x

export const EDITOR_STYLE_ID = 'editorStyle';

// Tools of the bar whose work belongs to other screens show once the page has them.
export const OPTIONAL_TOOLS = [
  ['editorPublish', 'publishPost'], ['previewBtn', 'doPreview'], ['roughToggle', 'toggleRoughDraft'], ['chatToggle', 'toggleChatMode'],
  ['chatMenuItem', 'toggleChatMode'], ['settingsBtn', 'openPostSettings'], ['scheduleBtn', 'openSchedule'], ['structureBtn', 'openStructureNotes'], ['importDocBtn', 'openDocImport'],
];
export const MENU_ITEMS = [
  ['aiMenu', 'runEditorPass', 'Editor pass'], ['aiMenu', 'openAiDraft', 'Draft a block'],
  ['checksMenu', 'openReferences', 'References & footnotes'], ['checksMenu', 'openSharePreview', 'Share & SEO preview'],
  ['checksMenu', 'openPrepublishCheck', 'Pre-publish check'], ['checksMenu', 'openVersionHistory', 'Version history'],
];

export function editorMarkup(tico) {
  const btn = (id, icon, word, title, extra = '') => `<button type="button" class="ed-btn" id="${id}" title="${title}"${extra}>${tico(icon)}<span>${word}</span></button>`;
  // an icon button keeps its word for screen readers
  const ico = (id, icon, word, title, extra = '') => `<button type="button" class="ed-btn ed-ico" id="${id}" title="${title}"${extra}>${tico(icon)}<span class="sr-only">${word}</span></button>`;
  const menu = (id, icon, word) => `<div class="ed-menu" id="${id}" hidden><button type="button" class="ed-btn ed-menu-btn" aria-haspopup="menu" aria-expanded="false">${tico(icon)}<span>${word} ▾</span></button><div class="ed-menu-list" role="menu" aria-label="${word}"></div></div>`;
  const item = (id, icon, word, title, extra = '') => `<button type="button" class="ed-mi" id="${id}" role="menuitem" title="${title}"${extra}>${tico(icon)}<span>${word}</span></button>`;
  return `
<div class="ed-bar" id="editorBar">
  <div class="ed-main">
    <span class="ed-back-slot"></span>
    ${btn('focusExitBtn', 'focus-2', 'Focus', 'Exit focus mode (Esc)', ' data-focus-toggle aria-pressed="true"')}
    <span class="ed-status" id="editorStatus" data-save="idle" role="status" aria-live="polite"><span class="ed-dot" aria-hidden="true"></span><span id="editorStatusText">New post</span></span>
    <span class="ed-chip ed-session" id="sessionWords" hidden></span>
    <span class="ed-chip ed-words" id="editorWords" hidden></span>
    ${btn('editorPublishBtn', 'send', 'Publish', 'Publish', ' hidden')}
  </div>
  <div class="ed-tools" role="toolbar" aria-label="Editor tools">
    ${ico('undoBtn', 'arrow-back-up', 'Undo', 'Undo the last block change (⌘Z)', ' disabled')}
    ${ico('redoBtn', 'arrow-forward-up', 'Redo', 'Redo (⌘⇧Z)', ' disabled')}
    ${btn('previewBtn', 'eye', 'Preview', 'Live preview', ' hidden')}
    ${menu('aiMenu', 'sparkles', 'AI')}
    ${menu('checksMenu', 'checklist', 'Checks')}
    ${btn('chatToggle', 'message-circle', 'Chat', 'Chat or document view', ' hidden')}
    <div class="ed-menu ed-more" id="moreMenu" data-keep-focus><button type="button" class="ed-btn ed-ico ed-menu-btn" id="moreBtn" title="More tools" aria-haspopup="menu" aria-expanded="false">${tico('dots')}<span class="sr-only">More tools</span></button>
      <div class="ed-menu-list" role="menu" aria-label="More tools">
        ${item('chatMenuItem', 'message-circle', 'Chat view', 'Chat or document view', ' hidden')}
        ${item('settingsBtn', 'adjustments', 'Post settings', 'Post settings', ' hidden')}
        ${item('editorScheduleBtn', 'calendar', 'Schedule…', 'Schedule for later', ' hidden')}
        ${item('roughToggle', 'notes', 'Rough draft', 'Rough-draft notes', ' hidden')}
        ${item('focusBtn', 'focus-2', 'Focus mode', 'Focus mode (⌘⇧F)', ' data-focus-toggle aria-checked="false"').replace('role="menuitem"', 'role="menuitemcheckbox"')}
        ${item('cmdkBtn', 'command', 'Command palette', 'Command palette (⌘K)', ' aria-haspopup="dialog"')}
      </div>
    </div>
    <span class="ed-theme-slot"></span>
  </div>
</div>
<div class="ed-grid" id="editorGrid">
  <aside class="ed-rough" id="roughRail" aria-label="Rough draft"></aside>
  <div class="ed-col">
    <div class="ed-title-row"><textarea class="ed-title" id="postTitle" rows="1" placeholder="Post title…" aria-label="Post title" autocomplete="off" spellcheck="true"></textarea></div>
    <div class="block-list" id="blockList"></div>
    <div class="ed-actions" id="editorActions">
      <button type="button" class="btn ghost sm" id="addBlockEnd">${tico('plus')} Add block</button>
      <button type="button" class="btn ghost sm" id="structureBtn" hidden>✦ Structure notes</button>
      <button type="button" class="btn ghost sm" id="importDocBtn" hidden>⬆ Import .docx / .pdf</button>
      <button type="button" class="btn ghost sm" id="importMdBtn">⬇ Import Markdown</button>
    </div>
  </div>
  <aside class="ed-rail" id="settingsRail" aria-label="Post settings"></aside>
</div>
<div class="focus-meter" id="focusMeter" role="status" hidden></div>`;
}

export const EDITOR_CSS = `
#v-editor{padding-bottom:40px}
.np-body{display:grid;gap:12px}
.np-body .lead{margin:0 0 6px}
#v-editor .editor-top{display:none}
.ed-bar{position:sticky;top:0;z-index:40;background:color-mix(in srgb,var(--bg) 88%,transparent);-webkit-backdrop-filter:blur(16px);backdrop-filter:blur(16px);
  border-bottom:1px solid var(--line);padding:8px max(12px,env(safe-area-inset-right)) 8px max(12px,env(safe-area-inset-left))}
.ed-main{display:grid;grid-template-columns:auto minmax(0,1fr) auto auto;align-items:center;gap:8px}
/* phones: the tools are one row below, spread across it; the rarer ones wait in the More menu */
.ed-tools{display:flex;align-items:center;justify-content:space-between;gap:6px;margin-top:8px}
.ed-btn,.ed-bar .back,.ed-bar .theme-btn{height:38px;min-height:38px;flex:none;display:inline-flex;align-items:center;justify-content:center;gap:6px;padding:0 12px;border-radius:12px;
  border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);font:600 14px/1 var(--font-display);cursor:pointer;white-space:nowrap}
.ed-btn.ed-ico,.ed-bar .theme-btn{width:38px;padding:0;border-radius:12px}
.ed-bar .back{border-color:transparent;background:none;color:var(--acc);padding:0 8px 0 4px}
.ed-btn:hover:not(:disabled){border-color:var(--line-2)}
.ed-btn:disabled{opacity:.45;cursor:default}
.ed-btn[aria-pressed=true]{border-color:var(--acc);color:var(--acc)}
.ed-btn .tico{width:18px;height:18px}
#editorPublishBtn{background:var(--grad-pub);border-color:transparent;color:var(--on-grad)}
#focusExitBtn{display:none}
.ed-status{display:inline-flex;align-items:center;gap:7px;min-width:0;font:500 13.5px/1.2 var(--font-body);color:var(--mut)}
.ed-status span:last-child{overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.ed-dot{width:8px;height:8px;border-radius:50%;flex:none;background:var(--faint)}
.ed-status[data-save=saved] .ed-dot{background:#34d399}
.ed-status[data-save=dirty] .ed-dot,.ed-status[data-save=saving] .ed-dot{background:#fbbf24}
.ed-status[data-save=saving] .ed-dot{animation:edPulse 1s ease-in-out infinite}
.ed-status[data-save=error] .ed-dot{background:var(--pink)}
@keyframes edPulse{50%{opacity:.35}}
.ed-chip{display:inline-flex;align-items:center;height:28px;padding:0 10px;border-radius:999px;border:1px solid var(--line);background:var(--surface-2);
  color:var(--mut);font:600 12.5px/1 var(--font-display);white-space:nowrap}
.ed-session{display:none}
.ed-menu{position:relative;flex:none}
.ed-menu-list{display:none;position:absolute;top:calc(100% + 6px);left:0;z-index:45;min-width:220px;padding:6px;border-radius:14px;border:1.5px solid var(--line);
  background:var(--surface);box-shadow:var(--shadow)}
.ed-more .ed-menu-list{left:auto;right:0}
.ed-menu.open .ed-menu-list{display:grid;gap:2px}
.ed-menu-list button{display:flex;align-items:center;gap:10px;min-height:40px;text-align:left;border:0;background:none;padding:10px 12px;border-radius:10px;cursor:pointer;
  font:500 14.5px var(--font-body);color:var(--ink);white-space:nowrap}
.ed-menu-list button[hidden]{display:none}
.ed-menu-list .tico{width:18px;height:18px;flex:none;color:var(--mut)}
.ed-menu-list button:hover,.ed-menu-list button:focus-visible{background:color-mix(in srgb,var(--acc) 12%,transparent);color:var(--acc)}
.ed-menu-list [aria-checked=true]{color:var(--acc)}
#chatToggle,.ed-bar .theme-btn{display:none}
@media (max-width:640px){#previewBtn{width:38px;padding:0}#previewBtn > span{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}}
@media (min-width:641px){
  #chatMenuItem{display:none}
  #chatToggle:not([hidden]),.ed-bar .theme-btn{display:inline-flex}
  .ed-tools{justify-content:flex-start;gap:8px}
}
/* wide screens: one row, Publish at its end */
@media (min-width:900px){
  .ed-bar{display:flex;flex-wrap:nowrap;align-items:center;gap:8px;padding-left:16px;padding-right:16px}
  .ed-main,.ed-tools{display:contents}
  .ed-status{margin-right:auto;flex:1 1 auto}
  .ed-session:not([hidden]){display:inline-flex}
  #editorPublishBtn{order:99}
  .ed-tools > *{order:1}
}
@media (min-width:900px) and (max-width:1199px){.ed-session:not([hidden]){display:none}}

.ed-grid{width:min(680px,94%);margin:0 auto}
.ed-rough,.ed-rail{display:none}
.ed-col{padding:18px 0 0;min-width:0}
@media (min-width:900px){
  .ed-grid{width:auto;max-width:1180px;display:grid;grid-template-columns:minmax(0,1fr);gap:28px;padding:0 24px}
  .ed-grid.has-rail{grid-template-columns:minmax(0,1fr) 210px}
  .ed-col{width:100%;max-width:700px;margin:0 auto;padding-top:26px}
  .has-rail > .ed-rail{display:block;position:sticky;top:72px;align-self:start;padding-top:26px}
}
@media (min-width:1200px){
  .ed-grid{max-width:1360px}
  .ed-grid.has-rough{grid-template-columns:180px minmax(0,1fr)}
  .ed-grid.has-rough.has-rail{grid-template-columns:180px minmax(0,1fr) 210px}
  /* drawn above the column: a sticky box painted before the cards made every card head a layer of its own */
  .has-rough > .ed-rough{display:block;position:sticky;top:72px;z-index:1;align-self:start;padding-top:26px}
}
.ed-title{display:block;width:100%;border:0 !important;background:none !important;box-shadow:none !important;padding:6px 0 !important;min-height:0 !important;resize:none;overflow:hidden;field-sizing:content;
  font:700 clamp(28px,5vw,38px)/1.15 var(--font-display) !important;letter-spacing:-.02em;color:var(--ink)}
.ed-title::placeholder{color:var(--faint)}
.ed-title-row{margin-bottom:6px}

.block-list{position:relative;padding:4px 0 0}
/* runs of cards out of view are skipped by layout and paint; the run holding the selected, focused or
   dragged card is always drawn */
.brun{content-visibility:auto;contain-intrinsic-block-size:auto 5000px;overflow-clip-margin:16px}
.brun:focus-within,.brun:has(> .block.sel),.brun:has(> .block.dragging){content-visibility:visible}
/* a card that waits to be built shows its block's words */
.block.later{white-space:pre-line;overflow-wrap:anywhere}
.block{position:relative;margin:0 -14px;padding:24px 14px 12px;border:1.5px solid transparent;border-radius:14px;transition:border-color .12s,background-color .12s}
@media (max-width:640px){.block{margin:0 -8px;padding:24px 8px 12px}.block > .htag{left:4px}.b-acts{right:4px}}
.block:hover{border-color:var(--line)}
.block.sel{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 5%,transparent)}
/* the grip and, while shown, the move and delete buttons on the card's top edge: the grip is centred
   on the buttons' height while they show */
.block > .htag{position:absolute;top:-10px;left:10px}
.block:has(> .b-acts) > .htag{top:-7px}
.htag{display:inline-flex;align-items:center;gap:2px;height:22px;padding:0 9px 0 3px;border-radius:999px;border:1px solid var(--line);background:var(--surface-2);
  color:var(--acc);font:700 10.5px/1 var(--font-display);letter-spacing:.09em;text-transform:uppercase;cursor:grab;touch-action:none;user-select:none;-webkit-user-select:none}
.htag::before{content:'';flex:none;width:15px;height:15px;background:var(--mut);-webkit-mask:url("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='black' stroke-width='2' stroke-linecap='round'%3E%3Cpath d='M8 5a1 1 0 1 0 2 0a1 1 0 1 0-2 0M8 12a1 1 0 1 0 2 0a1 1 0 1 0-2 0M8 19a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 5a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 12a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 19a1 1 0 1 0 2 0a1 1 0 1 0-2 0'/%3E%3C/svg%3E") center/contain no-repeat;mask:url("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='black' stroke-width='2' stroke-linecap='round'%3E%3Cpath d='M8 5a1 1 0 1 0 2 0a1 1 0 1 0-2 0M8 12a1 1 0 1 0 2 0a1 1 0 1 0-2 0M8 19a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 5a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 12a1 1 0 1 0 2 0a1 1 0 1 0-2 0M14 19a1 1 0 1 0 2 0a1 1 0 1 0-2 0'/%3E%3C/svg%3E") center/contain no-repeat}
.htag::after{content:attr(data-label)}
.htag:active{cursor:grabbing}
.b-acts{position:absolute;top:-10px;right:10px;display:flex;gap:4px;opacity:0;transition:opacity .12s}
.block:hover .b-acts,.block.sel .b-acts,.block:focus-within .b-acts{opacity:1}
.b-act{width:28px;height:28px;display:grid;place-items:center;border-radius:9px;border:1px solid var(--line);background:var(--surface);color:var(--mut);cursor:pointer}
.b-act:hover{color:var(--ink);border-color:var(--line-2)}
.b-act .tico{width:15px;height:15px}
@media (hover:none){.b-acts{opacity:0;pointer-events:none}.block.sel .b-acts{opacity:1;pointer-events:auto}.b-act{width:34px;height:34px}.block:has(> .b-acts) > .htag{top:-4px}}
.block.dragging{z-index:6;opacity:.94;background:var(--surface);border-color:var(--acc);box-shadow:var(--shadow);transition:none}
body.block-dragging{user-select:none;-webkit-user-select:none;cursor:grabbing}
.dragline{position:absolute;left:0;right:0;height:3px;border-radius:2px;background:var(--acc);box-shadow:0 0 0 3px color-mix(in srgb,var(--acc) 20%,transparent);pointer-events:none;z-index:7}
.adddiv{display:flex;align-items:center;gap:8px;height:22px;margin:2px 0;opacity:0;transition:opacity .12s}
.adddiv:hover,.adddiv:focus-within,.adddiv.last{opacity:1}
.adddiv.last::before,.adddiv.last::after{content:'';flex:1;height:1px;border-top:1px dashed var(--line)}
.add-btn,button.adddiv::before{width:var(--add-size);height:var(--add-size);display:grid;place-items:center;padding:0;border-radius:50%;border:1.5px solid var(--line-2);
  background:var(--surface);color:var(--mut);font:600 16px/1 var(--font-display);cursor:pointer}
.add-btn::before,button.adddiv::before{content:'+'}
.add-btn:hover,button.adddiv:hover::before{color:var(--acc);border-color:var(--acc)}
/* an insert point before a card: one button the width of the column, its lines drawn as its background
   either side of the "+" circle (its ::before), as wide as the gaps beside the circle leave */
.block-list{--add-size:24px}
button.adddiv{--add-line:calc(50% - var(--add-size) / 2 - 8px);width:100%;height:24px;margin:1px 0;padding:0;border:0;border-radius:0;color:inherit;font:inherit;cursor:pointer;
  background:linear-gradient(var(--line),var(--line)) left center/var(--add-line) 1px no-repeat,linear-gradient(var(--line),var(--line)) right center/var(--add-line) 1px no-repeat}
button.adddiv::before{flex:none;margin:0 auto}
button.adddiv:focus-visible{outline:none}
button.adddiv:focus-visible::before{outline:2px solid var(--acc);outline-offset:2px}
@media (hover:none){.adddiv{opacity:.6}.block-list{--add-size:30px}}

.be-ce{min-height:1.7em;outline:none;font-size:17.5px;line-height:1.7;overflow-wrap:anywhere}
.be-ce:empty::before,.be-quote-ce:empty::before{content:attr(data-ph);color:var(--faint);pointer-events:none}
.be-ce code,.be-quote-ce code{font:.88em/1.4 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;padding:1px 5px;border-radius:6px;background:var(--bg-1);border:1px solid var(--line)}
.be-ce a,.be-quote-ce a{color:var(--acc)}
.be-ce sup.fn-ref{color:var(--acc);font-weight:700}
.be-quote-ce{margin:0;padding:4px 0 4px 16px;border-left:3px solid var(--acc);font:italic 400 19px/1.6 var(--font-body);outline:none;min-height:1.6em;overflow-wrap:anywhere}
.be-quote .be-quote-cite{margin-top:6px;min-height:36px !important;padding:6px 10px !important;font-size:15px !important;color:var(--mut);background:transparent !important;border-color:transparent !important}
.be-quote .be-quote-cite:hover{border-color:var(--line) !important}
.be-quote .be-quote-cite:focus{color:var(--ink);background:var(--bg-1) !important;border-color:var(--acc) !important}
/* a heading's level buttons sit on the card's top edge, shown while it is selected or edited */
.be-heading .be-levels{position:absolute;top:-13px;right:112px;z-index:2;background:var(--surface);display:none}
.block.sel .be-levels,.block:focus-within .be-levels,.block:hover .be-levels{display:inline-flex}
@media (hover:none){.block:hover:not(.sel):not(:focus-within) .be-levels{display:none}}
/* the quote's library button, built on hover, sits there too: it takes no room in the flow */
.be-quote .be-qlib{position:absolute;top:-13px;right:112px;z-index:2;min-height:26px;padding:2px 10px;font-size:12px;background:var(--surface)}
.be-layout{margin-top:12px;border-top:1px solid var(--line);padding-top:8px}
.be-layout summary{cursor:pointer;width:max-content;padding:4px 2px;color:var(--mut);font:600 12px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.be-layout summary:hover{color:var(--acc)}
.be-layout[open] summary{color:var(--ink)}
.be-heading{display:grid;gap:8px}
.be-levels button{padding:2px 10px;font-size:12px}
.be-h-text{border:0 !important;background:none !important;box-shadow:none !important;padding:2px 0 !important;min-height:0 !important;font-family:var(--font-display) !important;
  font-weight:700 !important;letter-spacing:-.01em;color:var(--ink)}
.be-h-text.h2{font-size:27px !important}
.be-h-text.h3{font-size:22px !important}
.be-h-text.h4{font-size:18.5px !important}
.be-h-text::placeholder{color:var(--faint)}
.be-divider hr{border:0;border-top:2px solid var(--line-2);margin:10px 0}
.be-raw{font:13.5px/1.55 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace !important;resize:vertical}
/* phones zoom into a field under 16 px when it takes the focus */
@media (max-width:640px){#v-editor .be-raw,#v-editor .be-quote-cite{font-size:16px !important}}
.be-field{margin-top:10px}
.be-field label,.be-field .label{margin:0 0 6px}
.be-row{display:flex;gap:8px;align-items:center}
.be-row > input{flex:1}
.be-chipbtn{min-height:36px;padding:6px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);
  font:600 13.5px/1.2 var(--font-display);cursor:pointer;white-space:nowrap}
.be-chipbtn:hover{border-color:var(--acc);color:var(--acc)}
.be-acts{display:flex;flex-wrap:wrap;gap:8px;margin-top:10px}
.be-hint{margin-top:6px;font-size:13px}
.be-drop{display:grid;justify-items:center;gap:4px;padding:28px 16px;border:2px dashed var(--line-2);border-radius:14px;background:var(--surface-2);cursor:pointer;text-align:center}
.be-drop .tico{width:34px;height:34px;color:var(--acc);stroke-width:1.6}
.be-drop b{font:600 16px var(--font-display)}
.be-drop:hover,.be-drop.over{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 7%,var(--surface-2))}
.be-media{margin:0}
.be-media img,.be-media video{display:block;max-width:100%;max-height:480px;margin:0 auto;border-radius:12px;background:var(--bg-1)}
.be-media figcaption{margin-top:6px;color:var(--mut);font-size:14px;text-align:center}
.be-img.be-committed[data-loading]{min-height:160px;width:100%;background:var(--surface-2);border-radius:12px}
.be-img-missing{padding:28px;border-radius:12px;border:1px dashed var(--line);color:var(--mut);text-align:center;font-size:14px}
.be-reuse{margin-top:8px;word-break:break-all}
.place-tiles{display:grid;grid-template-columns:repeat(4,minmax(0,1fr));gap:8px}
.place-tiles button{display:grid;justify-items:center;gap:6px;padding:8px 4px;border-radius:12px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--mut);
  font:600 12.5px var(--font-display);cursor:pointer}
.place-tiles button.on{border-color:var(--acc);color:var(--acc);background:color-mix(in srgb,var(--acc) 9%,var(--surface-2))}
.pt-pic{position:relative;width:44px;height:30px;display:block}
.pt-pic i{position:absolute;left:6px;right:6px;height:2px;border-radius:1px;background:currentColor;opacity:.45}
.pt-pic i:first-child{top:3px}.pt-pic i:last-child{bottom:3px}
.pt-pic b{position:absolute;top:8px;bottom:8px;left:12px;right:12px;border-radius:3px;background:currentColor;opacity:.8}
.pt-wide b{left:0;right:0}
.pt-left b{left:4px;right:auto;width:18px}
.pt-right b{right:4px;left:auto;width:18px}
.be-size{display:flex;gap:6px}
.be-size button,.be-table-acts button{padding:5px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--mut);font:600 13px var(--font-display);cursor:pointer}
.be-size button.on{background:var(--acc);border-color:var(--acc);color:var(--bg)}
.seg[role=group]{flex-wrap:wrap}
.gal-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(132px,1fr));gap:10px}
.gal-cell{display:grid;gap:6px;padding:6px;border-radius:12px;border:1px solid var(--line);background:var(--surface-2)}
.gal-pic{position:relative;aspect-ratio:4/3;border-radius:8px;overflow:hidden;background:var(--bg-1);display:grid;place-items:center}
.gal-pic img{width:100%;height:100%;object-fit:cover}
.gal-file{font-size:12.5px;color:var(--mut);padding:6px;word-break:break-all;text-align:center}
.gal-tools{display:flex;gap:4px}
.gal-btn{min-width:30px;height:30px;border-radius:8px;border:1px solid var(--line);background:var(--surface);color:var(--ink);cursor:pointer;font-size:13px}
.gal-btn:disabled{opacity:.4;cursor:default}
.gal-x{position:absolute;top:4px;right:4px;background:color-mix(in srgb,var(--surface) 85%,transparent)}
.gal-cell input{min-height:36px !important;padding:6px 8px !important;font-size:14px !important}
.gal-add{display:grid;place-items:center;align-content:center;gap:4px;min-height:132px;border-radius:12px;border:2px dashed var(--line-2);background:none;color:var(--mut);
  font:600 14px var(--font-display);cursor:pointer}
.gal-add span:first-child{font-size:26px;color:var(--acc)}
.gal-add:hover{border-color:var(--acc);color:var(--acc)}
.gal-add[aria-busy=true]{cursor:progress;opacity:.7}
.gal-work{margin:8px 0 0}
.ed-work{position:fixed;left:50%;bottom:96px;transform:translateX(-50%);z-index:1200;max-width:min(92vw,440px);margin:0;padding:8px 14px;border-radius:999px;
  border:1.5px solid var(--line);background:var(--surface);color:var(--ink);box-shadow:var(--shadow);font:600 13px/1.35 var(--font-body);text-align:center}
.be-embed-preview{margin-top:10px}
.be-embed-preview .ratio{aspect-ratio:16/9;border-radius:12px;overflow:hidden;background:#000}
.be-embed-preview iframe,.be-embed-preview video{width:100%;height:100%;border:0;display:block}
.be-embed-preview .msg{display:block}
.be-table-scroll{overflow-x:auto}
.be-table table{border-collapse:separate;border-spacing:4px;min-width:100%}
.be-table th,.be-table td{padding:0;vertical-align:middle}
.be-table input{min-height:38px !important;padding:6px 9px !important;font-size:15px !important;min-width:90px}
.be-table thead input{font-weight:700}
.tc{display:flex;gap:4px;align-items:center}
.tx{width:28px;height:28px;flex:none;border-radius:8px;border:1px solid var(--line);background:var(--surface-2);color:var(--mut);cursor:pointer;font-size:12px}
.tx:disabled{opacity:.35;cursor:default}
.tx-col{width:32px}
.be-table-acts{display:flex;gap:8px;margin-top:8px}
.be-empty{display:grid;justify-items:center;gap:4px;padding:22px 14px;border-radius:12px;border:1.5px dashed var(--line);text-align:center}
.be-empty .tico{width:28px;height:28px;color:var(--acc)}
.be-later{display:flex;align-items:center;gap:8px;padding:12px 14px;border-radius:12px;background:var(--surface-2);color:var(--mut);font-size:14px}
.be-unknown{padding:10px 12px;border-radius:10px;background:var(--surface-2);color:var(--mut);font:13.5px ui-monospace,monospace}
.ed-actions{display:flex;flex-wrap:wrap;gap:8px;margin-top:16px;padding-top:14px;border-top:1px solid var(--line)}
.ed-actions .btn{flex:none}

.picker-sheet .surface-body{padding-bottom:28px}
/* a closing sheet and its scrim take no pointer while they fade out */
.editor-scrim[aria-hidden=true],.picker-sheet[aria-hidden=true]{pointer-events:none}
.picker-sheet.as-pop{bottom:auto;transform:none;max-width:none;max-height:min(60vh,520px);border-radius:var(--surface-radius);border-bottom:var(--bw) solid var(--line);
  padding-bottom:0;transition:opacity .14s ease,visibility 0s;box-shadow:var(--shadow)}
.picker-sheet.as-pop[aria-hidden=true]{transform:none;opacity:0;visibility:hidden;transition:opacity .14s ease,visibility 0s .14s}
.picker-sheet.as-pop .surface-head,.picker-sheet.as-pop .surface-body{padding-left:16px;padding-right:16px}
.picker-sheet.as-pop .surface-head{padding-top:6px;padding-bottom:6px}
.editor-scrim.pop-scrim{background:transparent}
.bp-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(128px,1fr));gap:8px}
.bp-tile{display:flex;flex-direction:column;align-items:flex-start;gap:8px;min-height:78px;padding:12px 11px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2);
  color:var(--ink);font:600 13.5px/1.25 var(--font-display);text-align:left;cursor:pointer;overflow-wrap:anywhere}
.bp-tile:hover{border-color:var(--acc)}
.bp-ico{width:30px;height:30px;display:grid;place-items:center;border-radius:9px;background:color-mix(in srgb,var(--acc) 13%,transparent);color:var(--acc)}
.bp-ico .tico{width:18px;height:18px}
.tp-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(220px,1fr));gap:10px}
.tp-card{display:grid;gap:6px;align-content:start;padding:16px;border-radius:14px;border:1.5px solid var(--line);background:linear-gradient(180deg,var(--surface-2),var(--surface));
  color:var(--ink);text-align:left;cursor:pointer}
.tp-card b{font:600 16px/1.25 var(--font-display)}
.tp-card:hover{border-color:var(--acc)}
.md-input{font:13.5px/1.55 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace !important}
.md-acts{margin-top:12px}

.slash-menu{position:absolute;z-index:10060;width:clamp(240px,80vw,300px);max-height:330px;overflow:auto;padding:6px;border-radius:14px;border:1.5px solid var(--line);
  background:var(--surface);box-shadow:var(--shadow)}
.sm-row,.cmdk-row{display:flex;align-items:center;gap:10px;padding:9px 10px;border-radius:10px;cursor:pointer;color:var(--ink);font-size:14.5px}
.sm-row .tico,.cmdk-row .tico{width:18px;height:18px;color:var(--mut)}
.sm-row.on,.cmdk-row.on{background:color-mix(in srgb,var(--acc) 12%,transparent);color:var(--acc)}
.sm-row.on .tico,.cmdk-row.on .tico{color:var(--acc)}
.sm-empty,.cmdk-empty{padding:12px;color:var(--mut);font-size:14px}
.cmdk-overlay{position:fixed;inset:0;z-index:10045;display:flex;justify-content:center;align-items:flex-start;padding:max(2.5rem,8vh) 12px 12px;
  background:var(--surface-scrim);-webkit-backdrop-filter:blur(8px);backdrop-filter:blur(8px)}
.cmdk-card{width:100%;max-width:560px;max-height:72vh;display:flex;flex-direction:column;border-radius:var(--surface-radius);border:var(--bw) solid var(--line);
  background:var(--surface);box-shadow:var(--surface-shadow),var(--shadow);overflow:hidden;animation:rise .16s ease-out}
.cmdk-search{display:flex;align-items:center;gap:10px;padding:6px 14px;border-bottom:1px solid var(--line)}
.cmdk-search .tico{color:var(--mut)}
.cmdk-input{border:0 !important;background:none !important;box-shadow:none !important;padding:10px 0 !important;font-size:17px !important}
.cmdk-list{overflow:auto;padding:6px}
.cmdk-group{padding:10px 10px 4px;color:var(--faint);font:700 11px/1 var(--font-display);letter-spacing:.09em;text-transform:uppercase}
.cmdk-label{flex:1;min-width:0;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.cmdk-tag{padding:2px 8px;border-radius:999px;border:1px solid var(--line);color:var(--mut);font-size:12px}
.cmdk-foot{display:flex;align-items:center;gap:8px;padding:8px 14px;border-top:1px solid var(--line);color:var(--mut);font-size:13px}
.cmdk-foot kbd{padding:2px 7px;border-radius:6px;border:1px solid var(--line-2);background:var(--surface-2);font:600 12px var(--font-display)}

.sel-fmt{position:fixed;z-index:10055;display:flex;gap:4px;padding:4px;border-radius:12px;border:1px solid var(--line);background:var(--surface);box-shadow:var(--shadow)}
.sf-btn{width:34px;height:34px;display:grid;place-items:center;border-radius:9px;border:1px solid var(--line);background:var(--surface);color:var(--ink);cursor:pointer;
  font:700 13px var(--font-display)}
.sf-btn:hover{color:var(--acc);background:color-mix(in srgb,var(--acc) 12%,transparent)}
.sf-btn .tico{width:17px;height:17px}
.sf-cite-slot{display:contents}
.be-linkpop{position:fixed;z-index:10056;width:min(360px,94vw);display:grid;gap:8px;padding:10px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface);
  box-shadow:var(--shadow)}
.lp-row{display:flex;gap:6px}
.lp-row input{min-height:38px !important;padding:6px 10px !important;font-size:15px !important}
.lp-row button,.lp-toggle{flex:none;padding:0 12px;min-height:38px;border-radius:10px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);
  font:600 13.5px var(--font-display);cursor:pointer}
.lp-row .lp-go{background:var(--grad-pub);border-color:transparent;color:var(--on-grad)}
.lp-toggle{justify-self:start}
.lp-toggle[aria-pressed=true]{border-color:var(--acc);color:var(--acc)}
.lp-hits{display:grid;gap:2px;max-height:240px;overflow:auto}
.lp-hit{display:grid;padding:7px 9px;border-radius:9px;cursor:pointer}
.lp-hit.on,.lp-hit:hover{background:color-mix(in srgb,var(--acc) 12%,transparent)}
.lp-hit b{font:600 14px var(--font-display)}

.focus-meter{position:fixed;right:16px;bottom:calc(16px + env(safe-area-inset-bottom));z-index:41;padding:8px 14px;border-radius:999px;border:1px solid var(--line);
  background:var(--surface);color:var(--mut);font:600 13px var(--font-display);box-shadow:var(--shadow)}
body.focus-mode .ed-tools > :not([data-keep-focus]),body.focus-mode .ed-status,body.focus-mode .ed-chip,body.focus-mode #editorPublishBtn{display:none !important}
body.focus-mode #focusExitBtn{display:inline-flex}
body.focus-mode .ed-main{grid-template-columns:auto auto 1fr}
body.focus-mode .ed-rail{display:none !important}
body.focus-mode .ed-grid.has-rail{grid-template-columns:minmax(0,1fr)}
@media (min-width:1200px){body.focus-mode .ed-grid.has-rough{grid-template-columns:180px minmax(0,1fr)}}
body.focus-mode .ed-actions{opacity:.35}
body.focus-mode .ed-actions:hover,body.focus-mode .ed-actions:focus-within{opacity:1}
body.focus-mode .adddiv:not(.last){opacity:0}
@media (prefers-reduced-motion:reduce){.cmdk-card{animation:none}.block,.adddiv,.b-acts{transition:none}}
`;

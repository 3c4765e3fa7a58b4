// The compose bar, the conversation and the rough-draft rail: markup and styles.
// Icons: #ti-plus #ti-send #ti-camera #ti-message-circle #ti-file-text #ti-eye #ti-notes #ti-sparkles #ti-thumb-up #ti-thumb-down

export const CHAT_STYLE_ID = 'chatStyle';

export const barMarkup = (tico) => `
<div class="chat-inner">
  <div class="chat-strip" id="chatStrip" hidden><span id="chatStripLbl"></span><button type="button" id="chatStripX" class="chat-x" aria-label="Stop editing this block" title="Stop editing this block">✕</button></div>
  <div class="thread-chips" id="threadChips" role="group" aria-label="Ask the Partner" hidden></div>
  <div class="chat-row" id="chatRow">
    <button type="button" class="chat-btn" id="chatPlus" aria-label="Add to your post" title="Add to your post" aria-haspopup="dialog">${tico('plus')}</button>
    <textarea id="chatInput" rows="1" aria-label="Message" autocomplete="off" spellcheck="true"></textarea>
    <button type="button" class="chat-btn chat-ask" id="chatAskToggle" aria-pressed="false" aria-label="Ask the Partner instead of writing into the post" title="Ask the Partner instead of writing into the post">✦</button>
    <button type="button" class="chat-btn chat-cam" id="chatCam" aria-label="Take a photo" title="Take a photo">${tico('camera')}</button>
    <input type="file" id="chatCamInput" accept="image/*" capture="environment" multiple hidden>
    <div id="chatVoice" class="chat-voice" hidden></div>
    <button type="button" class="chat-btn chat-send" id="chatSendBtn" aria-label="Send" title="Send">${tico('send')}</button>
  </div>
</div>`;

export const CHAT_CSS = `
:root{--thread-canvas:#111b2a;--thread-canvas-line:#263650;--thread-post:#19253a;--thread-post-line:#2b3b57;--partner-voice:#a5b4fc;
  --partner-wash:rgba(165,180,252,.06);--partner-line:rgba(165,180,252,.22)}
:root[data-theme=light]{--thread-canvas:#fbfaf7;--thread-canvas-line:#e4e1db;--thread-post:#e7edf6;--thread-post-line:#d1dae7;--partner-voice:#574fd6;
  --partner-wash:rgba(87,79,214,.07);--partner-line:rgba(87,79,214,.24)}
#v-editor.chat-on{padding-bottom:10rem}
.chat-bar [hidden],#outlineRail [hidden],.thread-hint[hidden]{display:none !important}
.chat-bar{position:fixed;left:0;right:0;bottom:0;z-index:42;padding:8px 10px calc(8px + env(safe-area-inset-bottom));
  background:color-mix(in srgb,var(--bg) 80%,transparent);-webkit-backdrop-filter:blur(16px);backdrop-filter:blur(16px);border-top:1px solid var(--line)}
:root[data-theme=light] .chat-bar{background:var(--bg)}
/* the app's camera button takes the bar's right end: where the bar has no margin for it, the bar makes room */
@media (min-width:641px) and (max-width:899px){.chat-bar{padding-right:72px}}
.chat-inner{max-width:760px;margin:0 auto;display:grid;gap:6px}
.chat-strip{display:flex;align-items:center;gap:8px;color:var(--mut);font:600 12.5px/1.2 var(--font-display)}
.chat-strip span{flex:1;min-width:0;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.chat-x{width:32px;height:32px;border-radius:50%;border:1px solid var(--line);background:var(--surface-2);color:var(--mut);cursor:pointer}
.chat-row{display:flex;align-items:flex-end;gap:6px}
#chatInput{flex:1;min-width:0;min-height:44px;max-height:140px;resize:none;padding:11px 14px;border-radius:22px;border:1.5px solid var(--line);
  background:var(--surface);color:var(--ink);font:16px/1.35 var(--font-body);overflow-y:auto}
#chatInput:focus{outline:none;border-color:var(--acc);box-shadow:var(--ring)}
#chatInput:disabled{opacity:.6}
.chat-btn{flex:none;width:44px;height:44px;display:grid;place-items:center;padding:0;border-radius:50%;border:1.5px solid var(--line);background:var(--surface-2);
  color:var(--ink);cursor:pointer;font:700 17px/1 var(--font-display)}
.chat-btn .tico{width:20px;height:20px}
.chat-btn:hover{border-color:var(--line-2)}
.chat-send{background:var(--grad-pub);border-color:transparent;color:var(--on-grad)}
.chat-ask{color:var(--partner-voice)}
.chat-ask[aria-pressed=true]{background:var(--partner-voice);border-color:var(--partner-voice);color:var(--bg)}
.chat-cam{display:none}
.chat-voice{display:flex;align-items:flex-end;gap:4px;position:relative}
@media (max-width:640px){
  .chat-row.has-text .chat-voice,.chat-row:not(.has-text) .chat-send{display:none}
  .chat-row:not(.has-text) .chat-cam{display:grid}
  .chat-bar{padding-left:6px;padding-right:6px}
  /* the message box keeps room for its placeholder: tighter buttons, and the voice mode shows as its chevron */
  .chat-row,.chat-voice{gap:4px}
  .chat-btn,.chat-voice .voice-mic{width:38px;height:38px}
  #chatInput{min-height:38px;padding:8px 10px}
  .chat-voice .voice-mode{height:38px;padding:0 6px}
  #chatVoiceModeLabel{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
}
.thread-chips{display:flex;gap:6px;overflow-x:auto;scrollbar-width:none}
.thread-chips::-webkit-scrollbar{display:none}
.thread-chip{flex:none;min-height:36px;padding:6px 12px;border-radius:999px;border:1px solid var(--partner-line);background:var(--partner-wash);color:var(--ink);
  font:600 13.5px/1.2 var(--font-display);cursor:pointer;white-space:nowrap}
.thread-chip::before{content:"✦ ";color:var(--partner-voice)}
@media (max-width:640px){.thread-chip{min-height:44px}}
.chat-sheet-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(96px,1fr));gap:8px}
.chat-tile{display:grid;justify-items:center;gap:6px;min-height:78px;padding:10px 6px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2);
  color:var(--ink);font:600 13px/1.2 var(--font-display);text-align:center;cursor:pointer;overflow-wrap:anywhere}
.chat-tile:hover{border-color:var(--acc)}
.chat-tile.ai{border-color:var(--partner-line);background:var(--partner-wash)}
.chat-tile .tico{width:20px;height:20px;color:var(--acc)}
.chat-sheet-h{margin:14px 0 8px;color:var(--mut);font:700 11px/1 var(--font-display);letter-spacing:.09em;text-transform:uppercase}
#chatSheet .surface-body{max-height:70vh;overflow:auto}
.block.chat-bound{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 6%,transparent)}
.chat-acts{display:flex;flex-wrap:wrap;gap:6px;margin-top:10px}
.chat-acts button{min-height:34px;padding:4px 12px;border-radius:999px;border:1px solid var(--partner-line);background:var(--partner-wash);color:var(--ink);
  font:600 13px/1.2 var(--font-display);cursor:pointer}

/* chat mode: the block list as a conversation */
.block-list.thread-canvas{padding:18px 14px 22px;border-radius:22px;border:1px solid var(--thread-canvas-line);background:var(--thread-canvas);box-shadow:var(--shadow);
  min-height:clamp(360px,58vh,680px);display:flex;flex-direction:column;gap:10px}
.thread-on > .brun{display:contents}
.thread-on > .adddiv,.thread-on > .brun > .adddiv{display:none}
.thread-on > .brun > .block{align-self:flex-end;margin:0;min-width:min(14rem,100%);max-width:78%;padding:22px 14px 10px;border-radius:18px 18px 4px 18px;
  background:var(--thread-post);border:1px solid var(--thread-post-line)}
.thread-on > .brun > .block.chat-bound{align-self:stretch;max-width:none;border-color:var(--acc)}
.thread-on > .brun > .block > .htag{opacity:0;transition:opacity .12s}
.thread-on > .brun > .block:is(:hover,:focus-within,.chat-bound) > .htag{opacity:1}
.thread-on > .brun > .block:not(:hover,:focus-within,.chat-bound) > .b-acts{opacity:0}
@media (prefers-reduced-motion:reduce){.thread-on > .brun > .block > .htag{transition:none}}
.thread-on > .brun > .block[data-empty]{align-self:center;border-style:dashed;background:none}
@media (max-width:640px){.thread-on > .brun > .block{max-width:88%}.block-list.thread-canvas{padding:14px 8px 18px}}
.thread-mode #editorActions > :not(#importDocStatus){display:none}
.thread-mode #editorActions{border-top:0;padding-top:0}
.turn{align-self:flex-start;max-width:82%;padding:10px 14px;border-radius:18px 18px 18px 4px;white-space:pre-wrap;overflow-wrap:anywhere;font:15.5px/1.5 var(--font-body)}
.turn-aside{align-self:flex-end;max-width:70%;padding:4px 12px 4px 0;border-radius:0;border-right:2px solid var(--line-2);color:var(--mut);font-style:italic;font-size:14px;text-align:right}
.turn-guidance{color:var(--mut)}
.turn-insertable{background:var(--thread-post);border:1px solid var(--thread-post-line);border-left:3px solid var(--partner-voice);color:var(--ink)}
.turn-error{background:var(--warn-bg);border-left:3px solid var(--warn-line);color:var(--warn-ink)}
.turn-who{display:flex;gap:8px;align-items:baseline;margin-bottom:2px;color:var(--partner-voice);font:700 12px/1.3 var(--font-display);letter-spacing:.04em;white-space:normal}
.turn-tk{color:var(--mut);font-weight:600}
.turn-acts{display:flex;flex-wrap:wrap;gap:6px;margin-top:8px;white-space:normal}
.turn-acts button{min-height:34px;padding:4px 12px;border-radius:999px;border:1px solid var(--line);background:var(--surface);color:var(--ink);font:600 13px/1.2 var(--font-display);cursor:pointer}
.turn-acts .turn-accept{background:var(--partner-voice);border-color:var(--partner-voice);color:var(--bg)}
.turn-acts .turn-react{display:inline-grid;place-items:center;width:38px;padding:0}
.turn-react .tico{width:17px;height:17px}
.turn-acts .turn-react[aria-pressed=true]{border-color:var(--partner-voice);background:var(--partner-wash)}
.turn-opts{display:grid;gap:6px;margin-top:6px}
.turn-opts button{text-align:left;min-height:40px;padding:8px 12px;border-radius:12px;border:1px solid var(--partner-line);background:var(--partner-wash);color:var(--ink);
  font:600 14.5px/1.3 var(--font-display);cursor:pointer}
.thread-typing{opacity:.75;font-style:italic}
.typing-dots{display:inline-flex;gap:4px}
.typing-dots i{width:7px;height:7px;border-radius:50%;background:var(--partner-voice);animation:tdot 1s infinite ease-in-out}
.typing-dots i:nth-child(2){animation-delay:.15s}.typing-dots i:nth-child(3){animation-delay:.3s}
@keyframes tdot{50%{opacity:.25;transform:translateY(-3px)}}
.typing-text{display:none}
@media (prefers-reduced-motion:reduce){.typing-dots{display:none}.typing-text{display:inline}}
.thread-recap{display:flex;align-items:center;gap:10px;color:var(--faint);font:600 12.5px/1.2 var(--font-display)}
.thread-recap::before,.thread-recap::after{content:"";flex:1;height:1px;background:var(--thread-canvas-line)}
.thread-inbox{display:grid;gap:8px;align-self:flex-start;max-width:88%}
.thread-inbox-h{display:flex;align-items:center;justify-content:space-between;gap:8px;color:var(--partner-voice);font:700 12px/1 var(--font-display)}
.thread-inbox-h button{width:32px;height:32px;border-radius:50%;border:1px solid var(--line);background:none;color:var(--mut);cursor:pointer}
.thread-idea{text-align:left;padding:10px 14px;border-radius:18px 18px 18px 4px;border:1px solid var(--partner-line);background:var(--partner-wash);color:var(--ink);
  font:15px/1.45 var(--font-body);cursor:pointer}
.chat-preview{position:sticky;top:64px;z-index:5;align-self:flex-end;margin-bottom:6px}
.thread-title-ask{flex:none;width:40px;height:40px;border-radius:50%;border:1px solid var(--partner-line);background:var(--partner-wash);color:var(--partner-voice);cursor:pointer;font-size:16px}
.ed-title-row{display:flex;align-items:center;gap:8px}
.thread-hint{position:fixed;z-index:46;max-width:min(300px,calc(100vw - 16px));padding:10px 44px 10px 14px;border-radius:12px;background:var(--ink);color:var(--bg);
  font:14px/1.4 var(--font-body);box-shadow:var(--shadow)}
.thread-hint::before{content:"";position:absolute;top:-6px;left:var(--arrow,50%);width:12px;height:12px;background:var(--ink);transform:translateX(-50%) rotate(45deg)}
.thread-hint .thread-hint-x{position:absolute;top:4px;right:4px;width:36px;height:36px;min-height:36px;padding:0;display:grid;place-items:center;border:0;border-radius:10px;
  background:none;color:inherit;cursor:pointer}
.thread-hint .thread-hint-x:hover,.thread-hint .thread-hint-x:focus-visible{background:color-mix(in srgb,var(--bg) 18%,transparent)}
.thread-hint .thread-hint-x .tico{width:18px;height:18px}

/* rough-draft rail */
.rd-head{display:flex;align-items:center;justify-content:space-between;width:100%;padding:4px 0;border:0;background:none;color:var(--ink);font:700 13px/1.2 var(--font-display);
  letter-spacing:.06em;text-transform:uppercase;cursor:pointer}
.rd-caret{transition:transform .15s}
.rd.collapsed .rd-caret{transform:rotate(-90deg)}
.rd.collapsed .rd-body{display:none}
.rd-body{display:grid;gap:8px;margin-top:8px}
.rd-body input{min-height:38px !important;padding:6px 10px !important;font-size:14px !important}
.rd-list{list-style:none;margin:0;padding:0;display:grid;gap:6px;max-height:min(52vh,480px);overflow:auto}
.rd-list li{display:flex;gap:4px;align-items:flex-start}
.rd-jot{flex:1;min-width:0;text-align:left;padding:7px 10px;border-radius:10px;border:1px solid var(--line);background:var(--surface-2);color:var(--ink);
  font:13.5px/1.35 var(--font-body);cursor:pointer;overflow-wrap:anywhere}
.rd-jot:hover{border-color:var(--acc)}
.rd-x{flex:none;width:28px;height:28px;border-radius:8px;border:1px solid transparent;background:none;color:var(--mut);cursor:pointer}
.rd-x:hover{border-color:var(--line)}
.rd-empty{margin:0;color:var(--mut);font-size:13px;line-height:1.4}
#outlineSheet .rd-body input{font-size:16px !important}
#outlineSheet .rd-x{width:40px;height:40px}
#outlineSheet .rd-list{max-height:50vh}
`;

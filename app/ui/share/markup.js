// Markup and styles of the Share screens: Compose, Review with its tools, and the announce bar.
import { ACCENTS, CARD_SIZES, TEMPLATES } from './cardDraw.js';
import { CAPTION, PLATFORMS, PLATFORM_LABEL } from './text.js';

const seg = (id, label, items, on) => '<div class="seg sh-seg" id="' + id + '" role="group" aria-label="' + label + '">'
  + items.map(([v, l]) => '<button type="button" data-v="' + v + '" aria-pressed="' + (v === on) + '"' + (v === on ? ' class="on"' : '') + '>' + l + '</button>').join('')
  + '</div>';
const platformSeg = (id) => seg(id, 'Platform', PLATFORMS.map((p) => [p, PLATFORM_LABEL[p]]), 'linkedin');

export const COMPOSE_MARKUP = `
<div class="stack sh" id="composeBody">
  <p class="sub">Drafts a social post in your voice. Nothing posts automatically — you share it yourself. Blog posts are written under Write.</p>
  <div class="card">
    <label for="composeIdea">Your idea, topic, or a few rough words</label>
    <textarea id="composeIdea" rows="4" placeholder="What do you want to say?"></textarea>
    <div class="sh-row"><span class="sh-cap" id="composePlatformLabel">Platform</span>${platformSeg('composePlatform')}</div>
    <div class="sh-row">
      <label class="btn ghost sm sh-file" tabindex="0" role="button" id="composeImageLabel"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg> Image<input type="file" accept="image/*" id="composeImage" hidden></label>
      <span class="sub" id="composeImageName"></span>
    </div>
    <div class="btn-row">
      <button type="button" class="btn" id="draftBtn">✦ Draft it</button>
      <button type="button" class="btn ghost goblin-open" id="composeGoblin"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-mood-crazy-happy"></use></svg> Goblin mode</button>
    </div>
    <p class="msg" id="composeMsg" role="status" aria-live="polite"></p>
  </div>
</div>`;

export const REVIEW_MARKUP = `
<div class="stack sh" id="reviewBody">
  <div class="card">
    <label for="reviewText">Your post</label>
    <textarea id="reviewText" rows="7" placeholder="Draft on Compose, or write here."></textarea>
    <div class="sh-row sh-between"><span class="sub sh-count" id="reviewCount" aria-live="polite">0 chars · ${CAPTION.linkedin}</span>${platformSeg('reviewPlatform')}</div>
    <div id="hooksRow" class="sh-hooks" hidden><span class="sh-cap">Try a different opening</span><div id="hooksList" class="sh-hook-list"></div></div>
  </div>
  <div class="card">
    <label for="shareLink">Link — attached to Share and the social pack</label>
    <input type="text" id="shareLink" inputmode="url" autocomplete="off" spellcheck="false" placeholder="yourblog.example/blog/…">
    <label for="sharePick" class="sr-only">Pick a published post</label>
    <select id="sharePick"><option value="">Pick a post…</option></select>
    <p class="sub" id="shareHint" hidden>Set your site URL in Settings to enable sharing.</p>
  </div>
  <div class="card">
    <span class="sh-cap" id="shareImagesLabel">Images — a phone attaches them; on a desktop the link's preview image shows</span>
    <div class="sh-grid" id="shareImages" role="group" aria-labelledby="shareImagesLabel"></div>
    <div class="sh-row">
      <label class="btn ghost sm sh-file" tabindex="0" role="button" id="shareAddLabel">+ Add image<input type="file" accept="image/*" id="shareAddImage" hidden></label>
    </div>
    <div class="sh-parked" id="parkedRow" hidden><span id="parkedName"></span>
      <button type="button" class="btn ghost sm" id="parkedAttach"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg> Attach</button>
      <button type="button" class="x-btn" id="parkedDismiss" aria-label="Dismiss the parked file">✕</button></div>
  </div>
  <div class="card">
    <div class="btn-row">
      <button type="button" class="btn" id="shareNowBtn">Share →</button>
      <button type="button" class="btn ghost" id="saveDraftBtn">Save to Planner</button>
    </div>
    <p class="msg" id="reviewMsg" role="status" aria-live="polite"></p>
    <div id="desktopIntents" class="sh-intents" hidden>
      <p class="sub">Web composers can't attach image files — they use the link's preview image. Use a phone to attach images directly.</p>
      <div id="intentButtons" class="sh-intent-list"></div>
    </div>
    <div class="btn-row sh-tools">
      <button type="button" class="btn ghost sm" id="regenBtn">↻ Redraft</button>
      <button type="button" class="btn ghost sm" id="expandBtn">✎ Expand into blog post</button>
    </div>
  </div>
  <div class="card">
    <h2 class="card-h">Make more of it</h2>
    <div class="btn-row sh-tools">
      <button type="button" class="btn ghost sm" id="packBtn">✦ Social pack</button>
      <button type="button" class="btn ghost sm" id="threadBtn">✦ Thread</button>
      <button type="button" class="btn ghost sm" id="carouselBtn">✦ Carousel</button>
    </div>
    <p class="msg" id="packMsg" role="status" aria-live="polite"></p>
    <div id="packCards" class="sh-cards"></div>
    <div id="repurposeCards" class="sh-cards"></div>
  </div>
  <div class="card" id="cardMaker">
    <h2 class="card-h">Share card</h2>
    <label for="cardMain">Card line</label>
    <input type="text" id="cardMain" placeholder="A quote, a number or a title (else the draft's first line)">
    <label for="cardSub">Attribution, label or kicker (optional)</label>
    <input type="text" id="cardSub">
    <div class="sh-row"><span class="sh-cap">Template</span>${seg('cardTemplate', 'Template', TEMPLATES, 'quote')}</div>
    <div class="sh-row"><span class="sh-cap">Size</span>${seg('cardSize', 'Size', Object.entries(CARD_SIZES).map(([k, s]) => [k, s.label]), 'square')}</div>
    <div class="sh-row"><span class="sh-cap">Accent</span><div class="sh-swatches" id="cardAccent" role="group" aria-label="Accent">
      ${ACCENTS.map(([c, n], i) => '<button type="button" class="sh-sw' + (i ? '' : ' on') + '" data-v="' + c + '" style="--sw:' + c + '" aria-label="' + n + '" aria-pressed="' + !i + '"></button>').join('')}</div></div>
    <div class="btn-row sh-tools">
      <button type="button" class="btn sm" id="cardMakeBtn">Generate card</button>
      <button type="button" class="btn ghost sm" id="cardQuoteBtn">❝ From quotes</button>
    </div>
    <p class="msg" id="cardMsg" role="status" aria-live="polite"></p>
    <div id="cardOut" hidden>
      <img id="cardPreview" alt="The share card">
      <div class="btn-row sh-tools">
        <button type="button" class="btn ghost sm" id="cardAttachBtn"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg> Attach to draft</button>
        <button type="button" class="btn ghost sm" id="cardSaveBtn">⬇ Save</button>
      </div>
    </div>
  </div>
</div>`;

export const SHARE_CSS = `
.sh .card{display:flex;flex-direction:column;gap:8px}
.sh label:not(.btn),.sh .sh-cap{font:600 12px/1.3 var(--font-display);letter-spacing:.04em;text-transform:uppercase;color:var(--mut)}
.sh textarea,.sh input[type=text],.sh select{width:100%;box-sizing:border-box}
.sh-row{display:flex;flex-wrap:wrap;align-items:center;gap:8px 12px}
.sh-between{justify-content:space-between}
.sh-seg{flex-wrap:wrap}
.sh-seg button{min-height:36px}
@media (max-width:520px){.sh-between{flex-direction:column;align-items:flex-start}.sh-seg{flex-wrap:nowrap;max-width:100%;overflow-x:auto}.sh-seg button{padding:6px 11px}}
.sh-count.over{color:var(--warn-ink);font-weight:600}
.sh-hooks{display:flex;flex-direction:column;gap:6px}
.sh-hook-list{display:flex;flex-direction:column;gap:6px}
.sh-hook{text-align:left;border:1.5px dashed var(--line-2);background:var(--bg-1);color:var(--ink);border-radius:12px;padding:8px 12px;font:inherit;cursor:pointer}
.sh-hook:hover{border-color:var(--acc)}
.sh-file{cursor:pointer;text-transform:none;letter-spacing:0}
.sh-file:focus-visible{outline:2px solid var(--acc);outline-offset:2px}
.sh-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(96px,1fr));gap:8px}
.sh-grid .sub{grid-column:1/-1;margin:0}
.sh-img{position:relative;border:2px solid var(--line);border-radius:12px;overflow:hidden;background:var(--bg-1);padding:0;cursor:pointer;aspect-ratio:1;color:var(--ink)}
.sh-img img{width:100%;height:100%;object-fit:cover;display:block;opacity:.5}
.sh-img[aria-pressed=true]{border-color:var(--acc)}
.sh-img[aria-pressed=true] img{opacity:1}
.sh-img .sh-tick{position:absolute;top:6px;right:6px;width:24px;height:24px;border-radius:50%;display:grid;place-items:center;background:var(--surface);border:1.5px solid var(--line-2);font-size:13px}
.sh-img[aria-pressed=true] .sh-tick{background:var(--acc);border-color:var(--acc);color:var(--on-grad)}
.sh-img .sh-lbl{position:absolute;left:0;right:0;bottom:0;padding:3px 6px;font-size:12px;background:color-mix(in srgb,var(--surface) 82%,transparent)}
.sh-img.bad{cursor:not-allowed;opacity:.5}
.sh-img.bad img{visibility:hidden}
.sh-parked{display:flex;align-items:center;gap:8px;flex-wrap:wrap}
.sh-parked span{flex:1 1 160px}
.sh-intents{display:flex;flex-direction:column;gap:8px}
.sh-intent-list{display:grid;grid-template-columns:repeat(auto-fill,minmax(200px,1fr));gap:8px}
.sh-intent{text-align:left;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);border-radius:14px;padding:10px 12px;font:inherit;cursor:pointer;display:flex;flex-direction:column;gap:2px}
.sh-intent:hover{border-color:var(--acc)}
.sh-intent small{color:var(--mut);font-size:13px;line-height:1.4}
.sh-tools{flex-wrap:wrap}
.sh-tools .btn{flex:1 1 auto;width:auto}
.sh-cards{display:flex;flex-direction:column;gap:10px}
.sh-cards:empty{display:none}
.pk-card{border:1.5px solid var(--line);border-radius:14px;padding:10px 12px;background:var(--bg-1);display:flex;flex-direction:column;gap:8px}
.pk-head{display:flex;justify-content:space-between;gap:8px;font:600 14px var(--font-display)}
.pk-head small{color:var(--mut);font:500 13px var(--font-body)}
.pk-count{font-size:13px;color:var(--mut)}
.pk-count.over{color:var(--warn-ink);font-weight:600}
.pk-card .btn-row{flex-wrap:wrap}
.pk-card .btn-row .btn,.sh .btn-row .btn{flex:1 1 auto;width:auto;white-space:nowrap}
.sh .btn-row{flex-wrap:wrap}
.pk-bar{display:flex;justify-content:space-between;align-items:center;gap:8px;font:600 15px var(--font-display)}
.sh-swatches{display:flex;gap:8px}
.sh-sw{width:34px;height:34px;border-radius:50%;border:2px solid var(--line);background:var(--sw);cursor:pointer}
.sh-sw.on{box-shadow:0 0 0 3px var(--bg),0 0 0 5px var(--sw)}
#cardPreview{max-width:100%;max-height:420px;border-radius:12px;border:1px solid var(--line);display:block;margin:0 auto}
.sr-only{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
#pubBar{position:fixed;z-index:10020;left:50%;bottom:calc(86px + env(safe-area-inset-bottom));transform:translateX(-50%);width:min(600px,94vw);box-sizing:border-box;
  display:flex;align-items:center;gap:10px;flex-wrap:wrap;padding:10px 8px 10px 14px;border-radius:14px;background:var(--surface);border:1.5px solid var(--line-2);
  box-shadow:var(--shadow),var(--glow);animation:pubIn .18s ease-out;color:var(--ink)}
#pubBar .pb-ok{display:inline-flex;align-items:center;gap:6px;font:600 15px var(--font-display);margin-right:auto}
#pubBar .pb-ok .tico{color:var(--teal);width:18px;height:18px}
#pubBar a{display:inline-flex;align-items:center;gap:4px;color:var(--acc);font-weight:600;text-decoration:none}
#pubBar a .tico{width:16px;height:16px}
#pubBar .btn{width:auto}
#pubBar .x-btn{width:40px;height:40px}
@keyframes pubIn{from{opacity:0;transform:translate(-50%,12px)}to{opacity:1;transform:translate(-50%,0)}}
@media (min-width:900px){#pubBar{left:calc(50% + 44px);bottom:24px;width:min(600px,calc(94vw - 88px))}}
/* in the editor: no rail, and the bar sits clear above the compose bar, its camera button included */
body.editor-open #pubBar{left:50%;bottom:calc(var(--chat-bar-h,0px) + var(--kb,0px) + 12px);width:min(600px,94vw)}
@media (max-width:520px){#pubBar .x-btn{order:2}#pubBar .btn{order:3;flex:1 1 100%}}
@media (prefers-reduced-motion:reduce){#pubBar{animation:none}}
`;

// The sticker composer's markup and styles, drawn into the figure sheet's #figStickerBox.
import { T } from './model.js';

export const STICKER_STYLE_ID = 'figStickerStyle';

export const STICKER_MARKUP = `
<h3 class="fsk-title" id="figStickerTitle">Slap a sticker</h3>
<div class="fsk-ai">
  <div class="fig-field-row">
    <textarea id="figStickerDesc" rows="2" placeholder="${T.describe}" aria-label="Describe a sticker for AI to draw" enterkeyhint="go"></textarea>
    <button type="button" class="btn sm" id="figStickerGen">${T.generate}</button>
  </div>
  <p class="fig-note" id="figStickerNote" role="status"></p>
</div>
<input type="search" id="figStickerSearch" class="fsk-search" placeholder="${T.search}" aria-label="Search stickers" autocomplete="off" spellcheck="false">
<p class="fig-note fsk-status" id="figStickerStatus" role="status"></p>
<div class="fsk-list" id="figStickerList" aria-labelledby="figStickerTitle"></div>`;

export const STICKER_CSS = `
.fig-sticker-box{display:grid;gap:10px;margin:0 0 14px;padding:12px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2)}
.fig-sticker-box[hidden]{display:none}
.fsk-title{margin:0;font:650 14px/1.3 var(--font-display);color:var(--ink)}
.fsk-ai{display:grid;gap:6px}
.fsk-ai .btn{margin:0;flex:none;min-height:44px}
#figStickerDesc{resize:vertical}
#figLib input.fsk-search{min-height:44px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);padding:10px 12px;font:inherit;width:100%}
.fsk-list{max-height:min(52vh,440px);overflow:auto;overscroll-behavior:contain;margin:0 -4px;padding:0 4px 4px}
.fsk-group h4{position:sticky;top:0;z-index:1;margin:0;padding:10px 0 6px;background:var(--surface-2);font:650 12px/1.2 var(--font-display);letter-spacing:.06em;text-transform:uppercase;color:var(--acc)}
.fsk-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(92px,1fr));gap:8px}
.fsk-item{display:grid;grid-template-rows:64px auto;gap:6px;align-items:center;justify-items:center;min-height:44px;padding:8px 6px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);cursor:pointer;font:600 12px/1.25 var(--font-display);text-align:center}
.fsk-item:hover,.fsk-item:focus-visible{border-color:var(--acc)}
.fsk-item:focus-visible{outline:3px solid var(--acc);outline-offset:1px}
.fsk-thumb{display:flex;width:100%;height:64px;align-items:center;justify-content:center;pointer-events:none}
.fsk-thumb svg{display:block;max-width:100%;max-height:100%;width:64px;height:64px}
.fsk-name{overflow-wrap:anywhere}
@media (max-width:760px){
  .fsk-grid{grid-template-columns:repeat(auto-fill,minmax(84px,1fr))}
  .fsk-ai .fig-field-row{flex-direction:column;align-items:stretch}
  .fsk-ai .btn{align-self:flex-start}
}
`;

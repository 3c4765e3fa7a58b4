// The figure sheet's markup and styles. The two empty hosts (#figDrawBox after the catalogue and
// #figStickerBox among the entry composers) are filled by the Draw step and the sticker composer.
export const FIG_STYLE_ID = 'figPanelStyle';
export const FIG_SHEET_ID = 'figLib';

// tico: the shell's icon markup.
export const figMarkup = (tico) => `
<p class="fig-err" id="figErr" role="alert" hidden></p>
<div class="fig-browse" id="figBrowse">
  <div class="fig-tiles" id="figTiles" role="group" aria-label="Start a figure">
    <button type="button" class="fig-tile" id="figTileDescribe" aria-expanded="false" aria-controls="figDescribeBox"><span class="fig-tile-ico">${tico('sparkles')}</span><span>Describe a figure</span></button>
    <button type="button" class="fig-tile" id="figTilePhoto" aria-expanded="false" aria-controls="figPhotoBox"><span class="fig-tile-ico">${tico('camera')}</span><span>Upload / snap a photo</span></button>
    <button type="button" class="fig-tile" id="figTileDraw"><span class="fig-tile-ico">${tico('pencil')}</span><span>Draw it</span></button>
    <button type="button" class="fig-tile" id="figTileSticker" aria-expanded="false" aria-controls="figStickerBox"><span class="fig-tile-ico">${tico('sticker')}</span><span>Slap a sticker</span></button>
  </div>
  <div class="fig-compose" id="figDescribeBox" hidden>
    <label for="figDescribeText">Describe the figure you want</label>
    <div class="fig-field-row">
      <textarea id="figDescribeText" rows="3" placeholder="e.g. the water cycle: evaporation, clouds, rain, rivers back to the sea"></textarea>
      <button type="button" class="fig-mic" id="figMicBtn" hidden>${tico('microphone')} Dictate</button>
    </div>
    <p class="fig-note" id="figDescribeNote" role="status"></p>
    <button type="button" class="btn sm" id="figInventBtn">Generate</button>
  </div>
  <div class="fig-compose" id="figPhotoBox" hidden>
    <p class="sub">Pick a sketch or a photo and the AI traces it into clean line art.</p>
    <input type="file" id="figPhotoInput" accept="image/*" hidden tabindex="-1">
    <button type="button" class="btn sm" id="figPhotoBtn">Choose image</button>
    <p class="fig-note" id="figPhotoNote" role="status"></p>
  </div>
  <div id="figStickerBox" class="fig-sticker-box" hidden></div>
  <div class="fig-cat" id="figCatalogue"></div>
  <div id="figDrawBox" class="fig-draw" hidden></div>
</div>
<div class="fig-build" id="figBuild" hidden>
  <div class="fig-build-head">
    <button type="button" class="btn ghost sm" id="figBack">‹ Figures</button>
    <div class="fig-build-titles"><h3 id="figBuildName"></h3><p class="sub" id="figBuildDesc"></p></div>
  </div>
  <div class="fig-build-grid">
    <div class="fig-stage">
      <div class="fig-preview" id="figPreview"></div>
      <p class="fig-hint" id="figLabelHint" hidden>Tap the figure where the label should point.</p>
    </div>
    <div class="fig-controls">
      <div class="fig-family-only" id="figPresetsRow"><span class="fig-lbl" id="figPresetsLbl">Presets</span><div class="fig-chips" id="figPresets" role="group" aria-labelledby="figPresetsLbl"></div></div>
      <div><span class="fig-lbl" id="figAnimLbl">Animation</span><div class="fig-chips" id="figAnim" role="group" aria-labelledby="figAnimLbl"></div></div>
      <div class="fig-family-only fig-form" id="figForm"></div>
      <div class="fig-refine">
        <label class="fig-lbl" for="figTweakText">Tweak in words</label>
        <div class="fig-field-row">
          <input type="text" id="figTweakText" placeholder="e.g. make the arrows thicker" autocomplete="off">
          <button type="button" class="fig-mic" id="figTweakMic" hidden>${tico('microphone')} Dictate</button>
          <button type="button" class="btn ghost sm" id="figTweakBtn">Apply</button>
        </div>
        <div class="fig-label-tools">
          <button type="button" class="btn ghost sm" id="figLabelsBtn">✦ Suggest labels</button>
          <button type="button" class="btn ghost sm" id="figAddLabel" aria-pressed="false">${tico('plus')} Add label</button>
        </div>
        <div class="fig-chips" id="figLabelChips" role="group" aria-label="Label suggestions"></div>
      </div>
      <div class="fig-base" id="figBaseBox" hidden>
        <input type="file" id="figBaseInput" accept="image/png,image/jpeg,image/gif,image/webp,image/avif" hidden tabindex="-1">
        <div class="fig-label-tools">
          <button type="button" class="btn ghost sm" id="figBaseBtn">${tico('photo')} Slap onto an image…</button>
          <button type="button" class="btn ghost sm" id="figBaseRemove" hidden>✕ Remove image</button>
        </div>
        <p class="fig-note" id="figBaseNote"></p>
      </div>
      <div class="fig-field"><label class="fig-lbl" for="figCaption">Caption</label><input type="text" id="figCaption" placeholder="Optional caption shown under the figure"></div>
      <div class="fig-field"><label class="fig-lbl" for="figAlt">Alt text</label><input type="text" id="figAlt" placeholder="Describe the figure for screen readers"></div>
      <div class="fig-field fig-place"><span class="fig-lbl">Placement</span><div id="figPlacement"></div></div>
    </div>
  </div>
  <div class="fig-actions">
    <button type="button" class="btn sm" id="figInsert" disabled>Insert</button>
    <button type="button" class="btn ghost sm" id="figSave" title="Save this figure to your Library to reuse in any post">${tico('device-floppy')} Save to Library</button>
    <button type="button" class="btn ghost sm" id="figRegen" hidden>Regenerate</button>
    <button type="button" class="btn ghost sm" id="figCancel">Cancel</button>
  </div>
</div>`;

export const FIG_CSS = `
#figLib .surface-head,#figLib .surface-body{padding-left:max(var(--surface-pad-x),calc((100% - 1040px) / 2));padding-right:max(var(--surface-pad-x),calc((100% - 1040px) / 2))}
#figLib .surface-head{padding-right:max(8px,calc((100% - 1040px) / 2 - 12px))}
.fig-err{margin:0 0 10px;padding:10px 12px;border-radius:12px;background:color-mix(in srgb,var(--pink) 12%,transparent);color:var(--ink);border:1.5px solid color-mix(in srgb,var(--pink) 55%,transparent);font-size:14px}
.fig-tiles{display:grid;grid-template-columns:repeat(auto-fit,minmax(150px,1fr));gap:8px;margin-bottom:12px}
.fig-tile{display:flex;flex-direction:column;align-items:flex-start;gap:6px;min-height:72px;padding:12px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);font:600 13.5px/1.25 var(--font-display);text-align:left;cursor:pointer}
.fig-tile:hover,.fig-tile[aria-expanded=true]{border-color:var(--acc)}
.fig-tile-ico{width:30px;height:30px;display:grid;place-items:center;border-radius:9px;background:color-mix(in srgb,var(--acc) 13%,transparent);color:var(--acc)}
.fig-tile-ico .tico{width:18px;height:18px}
.fig-compose{display:grid;gap:8px;margin:0 0 14px;padding:12px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2)}
.fig-compose[hidden],.fig-build[hidden],.fig-browse[hidden],.fig-tiles[hidden],.fig-cat[hidden]{display:none}
#figLib .fig-compose label,#figLib .fig-lbl{font:600 13px/1.3 var(--font-display);color:var(--mut);text-transform:none;letter-spacing:normal;margin:0}
.fig-compose .btn{justify-self:start}
.fig-field-row{display:flex;flex-wrap:wrap;gap:8px;align-items:flex-start}
.fig-field-row textarea{flex:1 1 280px;min-width:0}
.fig-field-row input{flex:1 1 200px;min-width:0}
#figLib textarea,#figLib input[type=text]{min-height:44px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);padding:10px 12px;font:inherit;width:100%}
.fig-mic{min-height:44px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);padding:0 12px;font:600 13px var(--font-display);cursor:pointer;white-space:nowrap}
.fig-note{margin:0;font-size:13px;color:var(--mut);min-height:0}
.fig-note:empty{display:none}
.fig-cat h3{margin:16px 0 8px;font:650 13px/1.2 var(--font-display);letter-spacing:.06em;text-transform:uppercase;color:var(--acc)}
.fig-cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(220px,1fr));gap:10px}
.fig-card{display:grid;gap:8px;align-content:start;padding:12px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2)}
.fig-card-main{display:grid;gap:4px;text-align:left;background:none;border:0;padding:0;color:var(--ink);cursor:pointer;font:inherit}
.fig-card-main b{font:650 15px/1.3 var(--font-display)}
.fig-card-main span{font-size:13px;color:var(--mut);line-height:1.4}
.fig-card:hover{border-color:var(--acc)}
.fig-chips{display:flex;flex-wrap:wrap;gap:6px}
.fig-chip{min-height:36px;padding:6px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--bg-1);color:var(--ink);font:600 12.5px/1.2 var(--font-display);cursor:pointer}
.fig-chip.on{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 16%,var(--bg-1))}
.fig-build-head{display:flex;gap:12px;align-items:flex-start;margin-bottom:12px}
.fig-build-head .btn{flex:none}
.fig-build-titles h3{margin:0;font:650 17px/1.3 var(--font-display);color:var(--ink)}
.fig-build-titles .sub{margin:2px 0 0}
.fig-build-grid{display:grid;gap:16px;grid-template-columns:minmax(0,1.1fr) minmax(0,1fr);align-items:start}
.fig-stage{position:sticky;top:0;display:grid;gap:8px}
.fig-preview{position:relative;border-radius:14px;overflow:hidden;background:#04060c;border:1px solid var(--line);min-height:120px}
.fig-preview iframe{display:block;width:100%;border:0;background:#04060c}
.fig-preview .fig-empty{color:#c0c9da;padding:24px;text-align:center;font-size:14px;margin:0}
.fig-preview.labelling{max-width:520px;margin:0 auto;width:100%}
.fig-tap{position:absolute;inset:0;cursor:crosshair;background:transparent;border:0;padding:0;touch-action:manipulation}
.fig-tap:focus-visible{outline:3px solid var(--acc);outline-offset:-3px}
.fig-hint{margin:0;font-size:13px;color:var(--ink)}
.fig-controls{display:grid;gap:14px;min-width:0}
.fig-family-only[hidden],.fig-base[hidden]{display:none}
.fig-refine,.fig-base{display:grid;gap:8px;padding:12px;border-radius:14px;border:1.5px solid var(--line)}
.fig-label-tools{display:flex;flex-wrap:wrap;gap:8px}
.fig-label-tools .btn,.fig-field-row .btn{margin:0}
.fig-field{display:grid;gap:6px}
.fig-form .tlf-field:last-child{margin-bottom:0}
.fig-actions{position:sticky;bottom:0;z-index:1;display:flex;flex-wrap:wrap;gap:8px;margin-top:16px;padding:12px 0;border-top:1px solid var(--line);background:var(--surface);box-shadow:0 28px 0 var(--surface)}
.fig-actions .btn{margin:0}
#figAddLabel[aria-pressed=true]{border-color:var(--acc);color:var(--acc)}
#figLib.maker-standalone #figInsert,#figLib.maker-standalone .fig-place{display:none}
@media (max-width:760px){
  .fig-build-grid{grid-template-columns:1fr}
  .fig-stage{position:static}
}
`;

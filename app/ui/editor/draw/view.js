// The Draw step's markup and styles. Nothing here holds author text: labels, names and notes are
// written as text by the step's code.

export const FIG_DRAW_STYLE_ID = 'fig-draw-style';

export const SWATCHES = Object.freeze([
  ['#1b2433', 'Ink (default)'], ['#9fb3c8', 'Grey'], ['#2dd4bf', 'Teal'], ['#22d3ee', 'Cyan'],
  ['#818cf8', 'Violet'], ['#f59e0b', 'Amber'], ['#fb7185', 'Rose'],
]);

export const NOTES = Object.freeze({
  idle: 'Sketch with your finger, an Apple Pencil or a mouse. Strokes are smoothed when you lift off.',
  snap: 'Snap on — wobbly lines, circles and boxes are tidied when you lift off.',
  mirror: 'Mirror on — each stroke is copied across the centre line.',
  maker: 'Draw a frame, tap “+ Frame” for the next, then use onion-skin and ▶ Play. With 2+ frames you can save it to the Library or export a GIF / video.',
});

const b = (id, label, title, extra = '') => '<button type="button" class="fd-b" id="' + id + '"' + (title ? ' title="' + title + '"' : '') + extra + '>' + label + '</button>';
const seg = (id, label, title, options) => '<div class="fd-seg" role="group" aria-label="' + label + '" id="' + id + '"' + (title ? ' title="' + title + '"' : '') + '><span class="fd-seg-l" aria-hidden="true">' + label + '</span>'
  + options.map(([v, t]) => '<button type="button" data-v="' + v + '" aria-pressed="false">' + t + '</button>').join('') + '</div>';

// tico: the shell's icon markup, for the controls whose symbols few fonts draw.
export function drawMarkup(tico = () => '') {
  const ic = (name) => tico(name, 'fd-ico');
  const swatches = SWATCHES.map(([c, t]) => '<button type="button" class="fd-sw" data-colour="' + c + '" title="' + t + '" aria-label="Card colour: ' + t + '" aria-pressed="false" style="--sw:' + c + '"></button>').join('');
  return `
<div class="fd-head">
  ${b('figDrawBack', '‹ Figures', '', ' data-keep-focus')}
  <h3 class="fd-title">Draw it</h3>
</div>
<div class="fd-tools" role="toolbar" aria-label="Drawing tools">
  ${b('figDrawUndo', '↺ Undo', 'Undo last stroke')}
  ${b('figDrawClear', ic('square-x') + 'Clear frame', 'Clear this frame — Undo brings it back')}
  <label class="fd-width">Width <input type="range" id="figDrawWidth" min="1" max="14" step="1" value="3"></label>
  <div class="fd-swatches" role="group" aria-label="Pen colour">${swatches}</div>
  ${b('figDrawFill', '◧ Fill', 'Fill: your next stroke closes into a filled shape', ' aria-pressed="false"')}
  ${b('figDrawText', 'T Text', 'Text: tap to place a label, tap a label to edit, drag to move', ' aria-pressed="false"')}
  ${b('figDrawErase', '⌫ Erase', 'Eraser: tap or drag over strokes and labels to remove them — one Undo restores a whole wipe', ' aria-pressed="false"')}
  ${b('figDrawAll', ic('clear-all') + 'Clear all frames', 'Clear every frame and start fresh (asks first)')}
  <label class="fd-check" title="Snap shapes: when you lift off, a wobbly line, circle or box is rounded to a clean one. Lines also snap to flat / vertical / 45°."><input type="checkbox" id="figDrawSnap"> ⤲ Snap shapes</label>
  <label class="fd-check" title="Mirror: draw one side and the other side is added automatically, mirrored across the centre line — ideal for symmetrical shapes (faces, leaves, logos)."><input type="checkbox" id="figDrawMirror"> ⇋ Mirror</label>
  ${b('figDrawStencils', '⬚ Stencils', 'Drop a clean pre-made shape onto the canvas, then tap to place it', ' aria-pressed="false"')}
  ${b('figDrawSaveShape', '★ Save as shape', 'Save the current drawing as a reusable shape you can re-place from the Stencils palette')}
  ${b('figDrawImg', '⊕ Add image', 'Add a photo to trace or keep as a backdrop')}
  <input type="file" id="figDrawImgFile" accept="image/*" hidden>
</div>
<div class="fd-imgrow" id="figDrawImgRow" hidden>
  ${seg('figDrawImgMode', 'Image', 'Trace = faint guide, not saved. Keep backdrop = the still image is kept as the figure&#39;s base, the drawing animates over it.', [['trace', 'Trace'], ['keep', 'Keep backdrop']])}
  ${b('figDrawImgRemove', '✕ Remove image', '')}
</div>
<div class="fd-stencils" id="figStencilPanel" hidden></div>
<div class="fd-surface" id="figDrawSurface">
  <canvas id="figDrawCanvas" role="img" aria-label="Drawing canvas"></canvas>
  <span class="fd-badge" id="figDrawBadge" hidden>Excluded from animation</span>
</div>
<p class="fd-note" id="figDrawNote" role="status"></p>
<div class="fd-frames" role="group" aria-label="Frames">
  ${b('figFramePrev', '◀', 'Previous frame', ' aria-label="Previous frame"')}
  <span class="fd-frame-l" id="figFrameLabel">Frame 1 / 1</span>
  ${b('figFrameNext', '▶', 'Next frame', ' aria-label="Next frame"')}
  ${b('figFrameEarlier', '«', 'Move this frame earlier', ' aria-label="Move frame earlier"')}
  ${b('figFrameLater', '»', 'Move this frame later', ' aria-label="Move frame later"')}
  ${b('figFrameAdd', '+ Frame', 'Add an empty frame after this one')}
  ${b('figFrameDup', ic('copy') + 'Duplicate', 'Copy this frame')}
  ${b('figFrameDel', ic('trash') + 'Delete', 'Delete this frame')}
  ${b('figFrameInc', '✓ In animation', '', ' aria-pressed="true"')}
  ${b('figDrawDur', ic('clock') + '<span class="fd-hold">×1</span>', 'How long this frame holds')}
</div>
<div class="fd-play">
  <label class="fd-check" title="Show the previous frame faintly as a tracing guide"><input type="checkbox" id="figDrawOnion" checked> Onion skin</label>
  ${b('figDrawPlay', '▶ Play', 'Play the frames')}
  <label class="fd-width">FPS <input type="range" id="figDrawFps" min="2" max="12" step="1" value="6"> <output id="figDrawFpsOut" for="figDrawFps">6</output></label>
</div>
<div class="fd-opts" id="figDrawOpts" hidden>
  ${seg('figDrawBlend', 'Blend', '', [['cut', 'Cut'], ['dissolve', 'Dissolve']])}
  ${seg('figDrawLoop', 'Loop', '', [['loop', 'Loop'], ['pingpong', 'Ping-pong']])}
  ${seg('figDrawAspect', 'Export', 'Shape of the exported GIF / video (square feed, portrait feed, story)', [['1:1', '1:1'], ['4:5', '4:5'], ['9:16', '9:16']])}
</div>
<div class="fd-actions">
  <button type="button" class="btn sm fd-post-only" id="figDrawUse">Use drawing</button>
  <button type="button" class="btn ghost sm fd-post-only" id="figDrawClean">✦ Clean up with AI</button>
  <button type="button" class="btn sm fd-post-only fd-flip" id="figDrawUseFlip" hidden>▷ Use flipbook</button>
  <button type="button" class="btn ghost sm fd-flip" id="figDrawSaveFlip" hidden>${ic('device-floppy')}Save flipbook</button>
  <button type="button" class="btn ghost sm fd-flip" id="figDrawGif" title="Export the animation as a GIF for social" hidden>⬇ GIF</button>
  <button type="button" class="btn ghost sm fd-flip" id="figDrawVideo" title="Export the animation as a short video for social" hidden>${ic('movie')}Video</button>
</div>`;
}

export const FIG_DRAW_CSS = `
.fig-draw{display:flex;flex-direction:column;gap:10px;min-width:0}
.fig-draw[hidden]{display:none}
.fd-head{display:flex;align-items:center;gap:10px}
.fd-title{margin:0;font:700 17px var(--font-display);color:var(--ink)}
.fd-head .fd-b{min-height:38px}
.fd-tools,.fd-frames,.fd-play,.fd-opts,.fd-actions,.fd-imgrow{display:flex;flex-wrap:wrap;gap:6px;align-items:center}
.fd-b{min-height:36px;padding:6px 10px;border-radius:10px;border:1.5px solid var(--line-2);background:var(--surface-2);color:var(--ink);font:600 13px var(--font-body);cursor:pointer;white-space:nowrap}
.fd-b[aria-pressed=true]{background:color-mix(in srgb,var(--acc) 16%,var(--surface-2));border-color:var(--acc);color:var(--ink);box-shadow:inset 0 0 0 1px var(--acc)}
.fd-b:disabled{opacity:.45;cursor:default}
.fd-b,.fd-actions .btn{gap:5px}
.fd-b{display:inline-flex;align-items:center}
.fd-ico{width:16px;height:16px}
.fd-b[aria-busy=true]{opacity:.7;cursor:progress}
.fd-width,.fd-check{display:inline-flex;align-items:center;gap:6px;min-height:36px;margin:0;font:600 13px var(--font-body);letter-spacing:normal;text-transform:none;color:var(--ink)}
.fd-width input[type=range]{width:92px;accent-color:var(--acc)}
.fd-check input{width:18px;height:18px;accent-color:var(--acc)}
.fd-swatches{display:inline-flex;gap:4px;flex-wrap:wrap}
.fd-sw{width:30px;height:30px;border-radius:50%;border:2px solid #fbfaf6;box-shadow:0 0 0 1px var(--line-2);background:var(--sw);cursor:pointer;padding:0}
.fd-sw[aria-pressed=true]{outline:3px solid var(--acc);outline-offset:2px}
.fd-seg{display:inline-flex;align-items:center;gap:2px;padding:3px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2)}
.fd-seg-l{padding:0 6px 0 8px;font:600 12px var(--font-body);color:var(--mut)}
.fd-seg button{border:0;background:none;border-radius:999px;padding:6px 11px;min-height:32px;font:600 13px var(--font-display);color:var(--mut);cursor:pointer}
.fd-seg button[aria-pressed=true]{background:var(--grad-pub);color:var(--on-grad)}
.fd-surface{position:relative;width:100%;max-width:640px;border-radius:12px;overflow:hidden;border:1.5px solid var(--line);
  background-color:#fbfaf6;background-image:radial-gradient(circle,rgba(27,36,51,.16) 1px,transparent 1.3px);background-size:22px 22px;background-position:11px 11px}
.fd-surface canvas{display:block;touch-action:none;cursor:crosshair;max-width:100%}
.fd-surface.dim canvas{opacity:.5}
.fd-surface.placing canvas{cursor:copy}
.fd-surface.erasing canvas{cursor:cell}
.fd-surface.texting canvas{cursor:text}
.fd-badge{position:absolute;top:8px;left:8px;padding:3px 10px;border-radius:999px;background:#1b2433;color:#fbfaf6;font:600 12px var(--font-body)}
.fd-label{position:absolute;z-index:2;min-width:120px;max-width:60%;padding:4px 8px;border:1.5px solid var(--acc);border-radius:8px;background:#fff;color:#1b2433;font:600 15px var(--font-body)}
.fd-note{margin:0;min-height:1.3em;font-size:13px;color:var(--mut)}
.fd-frame-l{min-width:9.5em;text-align:center;font:600 13px var(--font-display);color:var(--ink)}
.fd-actions .btn{flex:0 0 auto}
.maker-standalone .fd-post-only{display:none}
.fd-stencils{border:1.5px solid var(--line);border-radius:12px;padding:10px;background:var(--surface-2);display:flex;flex-direction:column;gap:8px}
.fd-stencils[hidden]{display:none}
.fd-st-head{display:flex;align-items:center;gap:8px;flex-wrap:wrap}
.fd-st-head h4{margin:0 auto 0 0;font:700 14px var(--font-display);color:var(--ink)}
.fd-st-group h5{margin:4px 0;font:600 12px var(--font-body);color:var(--mut);text-transform:uppercase;letter-spacing:.04em}
.fd-st-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(78px,1fr));gap:6px}
.fd-st-cell{position:relative;display:flex;flex-direction:column;align-items:center;gap:2px;padding:6px 4px;border-radius:10px;border:1.5px solid var(--line);background:var(--surface);color:var(--ink);font:600 12px var(--font-body);cursor:pointer;min-height:44px}
.fd-st-cell[aria-pressed=true]{border-color:var(--acc);box-shadow:0 0 0 2px var(--acc)}
.fd-st-cell svg{width:44px;height:36px}
.fd-st-cell span{max-width:100%;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.fd-st-wrap{position:relative}
.fd-st-del{position:absolute;top:-6px;right:-6px;width:24px;height:24px;border-radius:50%;border:1.5px solid var(--line-2);background:var(--surface-2);color:var(--ink);font-size:12px;cursor:pointer;padding:0}
.fd-st-hint{margin:0;font-size:13px;color:var(--mut)}
`;

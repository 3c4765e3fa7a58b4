// The Media section's styles: the Darkroom, the video library and the camera's sheet.
export const MEDIA_CSS = `
.dk{display:grid;gap:14px;padding-bottom:72px}
.dk-cam .tico,.cam-act .tico{width:18px;height:18px;vertical-align:-3px}
.dk-warn{margin:0;padding:12px 14px;border-radius:12px;border:1px solid var(--warn-line);background:var(--warn-bg);color:var(--warn-ink);font-size:14px}
.dk-pick{display:grid;gap:10px}
.dk-pick label,.dk-bulk label{font:600 14px var(--font-display)}
.dk-pick select{min-height:44px;width:100%}
.dk-drop{display:flex;flex-direction:column;align-items:center;gap:6px;padding:26px 16px;border:2px dashed var(--line-2);border-radius:14px;
  background:var(--surface-2);text-align:center;cursor:pointer;transition:border-color .15s,background .15s}
.dk-drop .tico{width:28px;height:28px;color:var(--acc)}
.dk-drop:hover,.dk-drop.over{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 8%,var(--surface-2))}
.dk-drop:focus-visible{outline:none;box-shadow:var(--ring);border-color:var(--acc)}
.dk-cam{justify-self:start}
.dk-bulk{display:grid;gap:10px}
.dk-bulk-row{display:grid;grid-template-columns:1fr 112px;gap:6px 8px;align-items:center}
.dk-bulk-row .btn{width:100%}
.dk-bulk-row label{grid-column:1/-1}
.dk-bulk-row input{min-height:40px;min-width:0}
.dk-summary{margin:0}
.dk-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(220px,1fr));gap:12px}
.dk-empty{grid-column:1/-1;text-align:center;padding:22px 12px;border:1.5px dashed var(--line);border-radius:14px}
.dk-cell{display:grid;gap:6px;padding:10px;border:1.5px solid var(--line);border-radius:14px;background:var(--surface);min-width:0}
.dk-thumb{position:relative}
.dk-thumb img{display:block;width:100%;aspect-ratio:4/3;object-fit:cover;border-radius:10px;background:var(--bg-1)}
.dk-x{position:absolute;top:6px;right:6px;width:32px;height:32px;border-radius:50%;border:0;background:rgba(0,0,0,.62);color:#fff;font-size:18px;line-height:1;cursor:pointer}
.dk-name{margin:0;font:600 13px var(--font-display);overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.dk-meta{font-size:12.5px}
.dk-cell input{min-height:36px;width:100%;min-width:0;font-size:14px}
.dk-tags{display:flex;flex-wrap:wrap;gap:4px;align-items:center}
.dk-chip{display:inline-flex;align-items:center;gap:2px;padding:2px 4px 2px 10px;border-radius:999px;background:var(--surface-2);border:1px solid var(--line);font-size:12.5px}
.dk-chip-x{width:24px;height:24px;border:0;background:transparent;color:var(--mut);cursor:pointer;font-size:15px;border-radius:50%}
.dk-tags .dk-tag-in{flex:1 1 90px;width:auto}
.dk-acts{display:flex;justify-content:flex-end}
.dk-acts .btn{width:auto;min-width:200px}
.dk-done{border-color:var(--acc)}
.dk-done p{margin:0 0 6px}
.dk-done a{color:var(--acc);font-weight:600}
@media (max-width:560px){.dk-acts .btn{width:100%}.dk-grid{grid-template-columns:1fr 1fr;gap:8px}.dk-cell{padding:8px}}
@media (max-width:360px){.dk-grid{grid-template-columns:1fr}}
.vl{display:grid;gap:12px;padding-bottom:72px}
.vl-intro{margin:0}
.vl-explain b{font-family:var(--font-display)}
.vl-explain .sub{display:inline-block;margin-top:4px}
.vl-note{margin:0 0 10px}
.vl-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(260px,1fr));gap:12px}
.vl-card{display:grid;gap:8px;padding:12px}
.vl-thumb,.vl-player{display:grid;place-items:center;width:100%;aspect-ratio:16/9;border:0;border-radius:10px;background:#000;color:#fff;cursor:pointer}
.vl-play{display:grid;place-items:center;width:52px;height:52px;border-radius:50%;background:rgba(255,255,255,.16);font-size:20px;padding-left:4px}
.vl-title{margin:0;font-size:15px;overflow-wrap:anywhere}
.vl-acts{display:flex;flex-wrap:wrap;gap:6px}
.vl-acts .tico{width:16px;height:16px;vertical-align:-3px}
.cam-scrim{position:fixed;inset:0;z-index:1000;background:var(--surface-scrim)}
.cam-sheet{position:fixed;left:50%;bottom:0;transform:translateX(-50%);z-index:1001;width:min(100vw,460px);max-height:92vh;overflow:auto;
  padding:16px 18px calc(18px + env(safe-area-inset-bottom));border-radius:18px 18px 0 0;background:var(--surface);border:1px solid var(--line-2);box-shadow:var(--surface-shadow)}
@media (min-width:700px){.cam-sheet{bottom:auto;top:50%;transform:translate(-50%,-50%);border-radius:18px}}
.cam-head{display:flex;align-items:center;justify-content:space-between;gap:8px}
.cam-head h2{margin:0;font-size:18px}
.cam-x{width:40px;height:40px;border-radius:50%;border:0;background:transparent;color:var(--mut);font-size:22px;cursor:pointer}
.cam-shot{display:block;width:100%;max-height:40vh;object-fit:contain;border-radius:12px;background:var(--bg-1);margin:8px 0}
.cam-q{margin:6px 0 10px;font-weight:600}
.cam-acts{display:grid;gap:8px}
.cam-act{display:grid;gap:2px;text-align:left;padding:12px 14px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);cursor:pointer;font:inherit}
.cam-act:hover{border-color:var(--acc)}
`;

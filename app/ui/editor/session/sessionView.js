// Styles of the session's surfaces: the Write landing's cards, the pre-publish, schedule and history panels.
export const SESSION_CSS = `
.np-card{display:grid;gap:10px;padding:16px;border-radius:16px;border:1.5px solid var(--line);background:var(--surface-2)}
.np-card p{margin:0;color:var(--mut);font-size:15px}
.np-partner{text-align:left;font:inherit;color:var(--ink);cursor:pointer}
.np-partner b{font:600 17px/1.3 var(--font-display)}
.np-partner span{color:var(--mut);font-size:15px;line-height:1.45}
.np-partner:hover,.np-partner:focus-visible{border-color:var(--acc)}
.np-card-head{display:flex;align-items:center;gap:10px;flex-wrap:wrap}
.np-chip{display:inline-flex;align-items:center;height:26px;padding:0 10px;border-radius:999px;background:color-mix(in srgb,#fbbf24 18%,transparent);
  color:var(--ink);font:700 12.5px/1 var(--font-display);border:1px solid color-mix(in srgb,#fbbf24 55%,transparent)}
.np-when{color:var(--mut);font-size:13.5px}
.np-card-acts{display:flex;gap:8px;flex-wrap:wrap}
.np-drafts{display:grid;gap:8px;margin-top:10px}
.np-drafts-head{font:700 13px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--mut);margin:0}
.np-drafts-list{list-style:none;margin:0;padding:0;display:grid;gap:8px}
.np-draft{width:100%;display:flex;align-items:baseline;justify-content:space-between;gap:12px;padding:14px 16px;border-radius:14px;border:1.5px solid var(--line);
  background:var(--surface);color:var(--ink);text-align:left;cursor:pointer;font:inherit}
.np-draft b{font:600 16px/1.3 var(--font-display);overflow-wrap:anywhere}
.np-draft .np-when{flex:none}
.np-draft:hover,.np-draft:focus-visible{border-color:var(--acc)}

.ed-panel .surface-body{display:grid;gap:14px;align-content:start}
.pp-list{list-style:none;margin:0;padding:0;display:grid;gap:8px}
.pp-list li{display:flex;gap:10px;align-items:flex-start;padding:10px 12px;border-radius:12px;background:var(--surface-2);border:1px solid var(--line);font-size:15px;line-height:1.45}
.pp-list .pp-err{border-color:color-mix(in srgb,var(--pink) 55%,var(--line))}
.pp-list .pp-warn{border-color:color-mix(in srgb,#fbbf24 55%,var(--line))}
.pp-list .pp-ok{color:var(--ink)}
.pp-mark{flex:none}
.pp-where{color:var(--mut)}
.pp-polish{display:grid;gap:10px;padding:12px 14px;border-radius:14px;border:1px solid var(--line)}
.pp-polish-head{display:flex;align-items:center;justify-content:space-between;gap:10px}
.pp-score{padding:3px 10px;border-radius:999px;font:700 13px/1.2 var(--font-display);border:1px solid var(--line)}
.pp-score.good{color:var(--ink);background:color-mix(in srgb,#34d399 22%,transparent);border-color:color-mix(in srgb,#34d399 60%,transparent)}
.pp-score.mid{color:var(--ink);background:color-mix(in srgb,#fbbf24 20%,transparent);border-color:color-mix(in srgb,#fbbf24 60%,transparent)}
.pp-group-head{display:flex;align-items:center;gap:8px;font-size:14.5px}
.pp-dot{width:9px;height:9px;border-radius:50%;flex:none}
.pp-dot.green{background:#34d399}
.pp-dot.amber{background:#fbbf24}
.pp-items{margin:4px 0 0 17px;padding:0;color:var(--mut);font-size:14px;line-height:1.45}
.pp-linkline,.pp-note{margin:0;color:var(--mut);font-size:13.5px;display:flex;align-items:center;gap:8px}
.pp-spin{width:12px;height:12px;border-radius:50%;border:2px solid var(--line-2);border-top-color:var(--acc);animation:ppSpin .8s linear infinite}
@keyframes ppSpin{to{transform:rotate(1turn)}}
.pp-hints h3{margin:0 0 6px}
.pp-hidden{margin:0;padding:10px 12px;border-radius:12px;border:1.5px solid color-mix(in srgb,#fbbf24 60%,var(--line));background:color-mix(in srgb,#fbbf24 12%,transparent);color:var(--ink);font-size:15px;line-height:1.45}
.pp-acts{display:flex;flex-wrap:wrap;gap:8px;justify-content:flex-end}
.pp-acts .btn{width:auto;min-height:44px;padding:10px 18px}
.sch-text{margin:0}
.sch-when{max-width:320px}
.sch-hint{min-height:1.3em;margin:0;color:var(--pink);font-size:14px}
.hist-top{display:flex;justify-content:flex-end}
.hist-rows{list-style:none;margin:0;padding:0;display:grid;gap:8px}
.hist-row{display:flex;align-items:center;gap:12px;padding:10px 12px;border-radius:12px;border:1px solid var(--line);background:var(--surface-2)}
.hist-main{flex:1;min-width:0;display:grid;gap:3px}
.hist-label{display:flex;align-items:center;gap:8px;flex-wrap:wrap}
.hist-label b{font:600 15px/1.3 var(--font-display);overflow-wrap:anywhere}
.hist-tag{padding:2px 8px;border-radius:999px;font:700 11.5px/1.3 var(--font-display);color:var(--ink);border:1px solid color-mix(in srgb,#34d399 60%,transparent);
  background:color-mix(in srgb,#34d399 18%,transparent)}
.hist-tag.pink{border-color:color-mix(in srgb,var(--pink) 60%,transparent);background:color-mix(in srgb,var(--pink) 16%,transparent)}
.hist-when{color:var(--mut);font-size:13.5px}
.hist-empty{margin:0;font-weight:600;color:var(--ink)}
#editorScheduleBtn{order:98}
.ed-lock{display:flex;align-items:center;gap:10px 14px;flex-wrap:wrap;width:min(700px,94%);margin:14px auto 0;padding:12px 16px;border-radius:14px;
  border:1.5px solid color-mix(in srgb,#fbbf24 60%,var(--line));background:color-mix(in srgb,#fbbf24 12%,var(--surface-2))}
.ed-lock[hidden]{display:none}
.ed-lock p{margin:0;flex:1 1 260px;color:var(--ink);font-size:15px;line-height:1.45}
.ed-lock .btn{width:auto;flex:none}
#v-editor[data-locked] .ed-tools,#v-editor[data-locked] #editorPublishBtn,#v-editor[data-locked] #editorActions,#v-editor[data-locked] #chatBar{opacity:.5}
.ed-status[data-save=unkept] .ed-dot{background:#fbbf24}
/* on a phone the save state has the room: the word count gives way */
@media (max-width:480px){#editorWords{display:none !important}}
@media (prefers-reduced-motion:reduce){.pp-spin{animation:none}}
`;

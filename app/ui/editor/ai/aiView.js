// Styles of the editor's AI tools: the rewrite bar, the sheets' parts, the editor-pass panel.
export const AI_STYLE_ID = 'editorAiStyle';

export const AI_CSS = `
.ai-inline-bar{position:fixed;z-index:10054;display:flex;flex-wrap:wrap;gap:4px;max-width:calc(100vw - 16px);padding:4px;border-radius:12px;border:1px solid var(--line);
  background:var(--surface);box-shadow:var(--shadow)}
.aib-btn{min-height:34px;padding:0 10px;border-radius:9px;border:1px solid var(--line);background:var(--surface);color:var(--ink);font:600 13px/1 var(--font-display);cursor:pointer}
.aib-btn:hover:not(:disabled){color:var(--acc);background:color-mix(in srgb,var(--acc) 12%,transparent)}
.aib-btn:disabled{opacity:.55;cursor:default}
.aib-msg{flex-basis:100%;margin:4px 2px 2px;font-size:13.5px}
.ai-msg{display:flex;flex-wrap:wrap;align-items:center;gap:8px}
.ai-msg[hidden]{display:none}
.ai-msg .ai-settings{min-height:32px}
.ai-gen{margin-top:10px;display:grid;gap:6px}
.ai-gen[hidden]{display:none}
.ai-gen .be-row input{min-width:0}
.ai-what{margin:0 0 10px}
.ai-seg{display:flex;gap:6px}
.ai-seg button{min-height:36px;padding:0 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);font:600 13.5px var(--font-display);cursor:pointer}
.ai-seg button[aria-pressed=true]{background:var(--acc);border-color:var(--acc);color:var(--bg)}
.ai-hooks{display:grid;gap:8px;margin-top:10px}
.ai-hooks .ai-hook{white-space:normal;text-align:left;border-radius:14px}
#aiStructureNotes{width:100%;min-height:180px}
.ai-drop{margin-bottom:10px}
.ai-pass-head{display:flex;align-items:flex-start;gap:14px;margin-bottom:12px}
.ai-pass-head p{margin:2px 0 0}
.ai-score{flex:none;width:56px;height:56px;display:grid;place-items:center;border-radius:50%;border:3px solid currentColor;font:700 19px/1 var(--font-display)}
.ai-score.good{color:var(--acc)}
.ai-score.mid{color:var(--warn-ink)}
.ai-score.low{color:var(--pink)}
.ai-clean{font:600 16px/1.3 var(--font-display)}
.ai-pass-acts{margin:0 0 6px}
.ai-pass-acts .btn{flex:none;width:auto}
.ai-group h3{margin:16px 0 8px;font:700 12px/1 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--mut)}
.ai-finding{display:grid;gap:6px;padding:12px;margin-bottom:8px;border-radius:12px;border:1px solid var(--line);background:var(--surface-2)}
.ai-sev{justify-self:start;padding:2px 9px;border-radius:999px;font:700 11.5px/1.5 var(--font-display);border:1px solid var(--line-2);color:var(--mut)}
.ai-sev.must-fix{border-color:var(--pink);color:var(--pink)}
.ai-quote{margin:0;padding-left:10px;border-left:3px solid var(--line-2);font-style:italic;color:var(--ink);overflow-wrap:anywhere}
.ai-issue,.ai-sugg{margin:0;overflow-wrap:anywhere}
.ai-sugg{color:var(--ink);font-weight:600}
.ai-missing{margin:0;font-size:.85em}
.ai-finding-acts{display:flex;flex-wrap:wrap;gap:8px;align-items:center}
.ai-accepted{color:var(--acc);font:600 13.5px var(--font-display)}
.ai-pass-foot{margin-top:12px}
`;

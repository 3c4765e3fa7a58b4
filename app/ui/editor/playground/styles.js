// The look of the interactive picker and the playground block's editor; the schema form's own
// rules come with it.
import { injectStyle } from '../../lib/draw.js';
import { SCHEMA_FORM_CSS } from '../../lib/schemaForm.js';

const PICKER_CSS = `
.tpllib-sheet .label{display:block;font:600 12.5px/1.3 var(--font-display);color:var(--mut);margin:0 0 6px}
.tpl-describe{border:1px solid var(--line);border-radius:14px;padding:12px;background:var(--bg-1);margin:0 0 14px}
.tpl-describe-row{display:flex;flex-wrap:wrap;gap:8px}
.tpl-describe-row input{flex:1 1 240px;min-width:0}
.tpl-describe-row .btn.sm{flex:0 0 auto}
.tpl-ai-msg .tpl-settings,.linkish{background:none;border:0;padding:0;color:var(--acc);font:inherit;text-decoration:underline;cursor:pointer;min-height:0}
.tpl-search{margin:0 0 10px}
.tpl-search input{width:100%}
.tpl-group{margin:0 0 14px}
.tpl-group-hd{margin:0 0 8px;font:650 13px/1.2 var(--font-display);color:var(--mut);text-transform:none}
.tpl-cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(210px,1fr));gap:10px}
.tpl-card{border:1.5px solid var(--line);border-radius:14px;background:var(--surface-2);display:flex;flex-direction:column;overflow:hidden}
.tpl-card:hover{border-color:var(--acc)}
.tpl-card-main{display:grid;gap:4px;padding:12px;cursor:pointer;flex:1}
.tpl-card-main b{font:650 15px/1.25 var(--font-display);color:var(--ink)}
.tpl-card-main .sub{font-size:13px;line-height:1.4}
.tpl-chips{display:flex;flex-wrap:wrap;gap:6px}
.tpl-card .tpl-chips{padding:0 12px 12px}
.tpl-chip{min-height:32px;padding:4px 10px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface);color:var(--ink);font:600 12.5px/1 var(--font-display);cursor:pointer}
.tpl-chip:hover,.tpl-chip.on{border-color:var(--acc);color:var(--acc)}
.tpl-back{padding-left:0}
.tpl-name{margin:4px 0 4px;font-size:18px}
.tpl-name:focus{outline:none}
.tpl-presets{margin:0 0 12px}
.tpl-cols{display:grid;gap:14px;margin:0 0 12px}
@media (min-width:900px){.tpl-cols{grid-template-columns:minmax(0,1.1fr) minmax(0,1fr);align-items:start}.tpl-preview-col{position:sticky;top:0}
  .invented .tpl-cols{grid-template-columns:minmax(0,1fr)}}
.tpl-preview{border-radius:14px;overflow:hidden;background:#04060c;min-height:180px;border:1px solid var(--line)}
.tpllib-frame,.be-pg-frame{display:block;width:100%;height:360px;border:0;background:#04060c}
.tpl-form{border:1px solid var(--line);border-radius:14px;padding:12px}
.tpl-form input[type=text],.tpl-form input[type=number],.tpl-form textarea,.tpl-form select{width:100%}
.tpl-invent{margin:0 0 12px}
.tpl-invent .msg.warn{display:block;color:var(--pink)}
.tpl-code summary{cursor:pointer;font:600 14px var(--font-display);color:var(--acc);min-height:36px;display:flex;align-items:center}
.tpl-code pre{max-height:260px;overflow:auto;font-size:12px;line-height:1.45;padding:10px;border-radius:10px;background:var(--bg-1);border:1px solid var(--line);white-space:pre-wrap;word-break:break-word}
.tpl-place{margin:0 0 12px}
.tpl-modify{display:grid;gap:8px;margin:0 0 12px}
.tpl-modify textarea{width:100%}
.tpl-acts{display:flex;flex-wrap:wrap;gap:8px;align-items:center;position:sticky;bottom:-24px;padding:10px 0;background:var(--surface);border-top:1px solid var(--line)}
.tpl-gap{flex:1}
.tpllib-sheet:not(.maker-standalone) .maker-only{display:none}
.tpllib-sheet.maker-standalone #tplLibInsert,.tpllib-sheet.maker-standalone .tpl-place{display:none}
`;

const BLOCK_CSS = `
.be-pg{display:grid;gap:8px}
.be-pg-inline{display:grid;gap:2px;border:1px solid var(--line);border-radius:12px;padding:10px;background:var(--bg-1)}
.be-pg-inline input[type=text],.be-pg-inline textarea{width:100%}
.be-pg-more{justify-self:start}
.be-pg-edit{display:flex;flex-wrap:wrap;gap:8px}
.be-pg-hint{font-size:13px}
.be-pg-codetoggle{justify-self:start}
.be-code{width:100%;font:13px/1.45 ui-monospace,SFMono-Regular,Menlo,monospace;tab-size:2}
.be-pg-bar{display:flex;flex-wrap:wrap;gap:8px}
.be-pg-toggle.on{border-color:var(--acc);color:var(--acc)}
.be-pg-preview{margin-top:8px;border-radius:12px;overflow:hidden;border:1px solid var(--line)}
.be-pg-note{font-size:12.5px;padding:6px 10px;margin:0}
.be-pg-loading{color:var(--mut);font-size:14px}
`;

export const installStyles = (doc) => injectStyle(doc, 'playgroundStyle', SCHEMA_FORM_CSS + PICKER_CSS + BLOCK_CSS);

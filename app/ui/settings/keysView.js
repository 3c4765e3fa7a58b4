// The Keys view: the AI provider cards and the voice profile, above the shell's own rows.
import { injectStyle } from '../lib/draw.js';
import { KIT_STYLE_ID, SETTINGS_KIT_CSS } from '../lib/settingsKit.js';
import { refreshConnectionRow } from '../lib/connectionRow.js';
import { makeAiSettings } from './aiSettings.js';
import { makeProfileCard, profileCardHtml } from './profileCard.js';

export const KEYS_STYLE_ID = 'keysStyle';

const aiCardHtml = () => `
<section class="card" id="aiCard" aria-labelledby="h-ai">
  <h2 class="card-h" id="h-ai">AI provider</h2>
  <p class="sub">Paste a key for one provider and tap “Save &amp; use”. Keys stay in this browser, go straight to the provider and are never shown again.</p>
  <p class="ai-active" id="aiActive" role="status"></p>
  <div class="ai-providers" id="aiProviders"></div>
  <p class="msg" id="settingsMsg" role="status" aria-live="polite"></p>
</section>`;

const CSS = `
#keysCards{display:grid;gap:14px}
.ai-active{margin:10px 0 12px;padding:10px 12px;border-radius:12px;background:color-mix(in srgb,var(--acc) 9%,transparent);
  border:1.5px solid color-mix(in srgb,var(--acc) 35%,transparent);font-size:14.5px}
.ai-active.warn{background:var(--warn-bg);border-color:var(--warn-line);color:var(--ink)}
.ai-active code,.ai-prov code{font:13px ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;overflow-wrap:anywhere}
.ai-providers{display:grid;gap:10px}
@media (min-width:900px){.ai-providers{grid-template-columns:1fr 1fr;align-items:start}}
.ai-prov{padding:12px 14px 14px;border-radius:14px;border:1.5px solid var(--line);background:var(--bg-1)}
.ai-prov.on{border-color:var(--acc);box-shadow:var(--ring)}
.ai-prov-h{display:flex;align-items:center;justify-content:space-between;gap:10px}
.ai-prov-h b{font:600 16px/1.3 var(--font-display)}
.ai-pill{flex:none;padding:3px 10px;border-radius:999px;border:1.5px solid var(--line);font:600 12px/1.3 var(--font-display);color:var(--mut)}
.ai-pill.on{border-color:transparent;background:var(--grad-pub);color:var(--on-grad)}
.ai-pill.warn{border-color:var(--warn-line);background:var(--warn-bg);color:var(--ink)}
.ai-prov label{margin-top:10px}
.ai-row{display:flex;gap:8px;align-items:center}
.ai-row input{flex:1;min-width:0}
.ai-row .btn.sm{flex:none;min-height:46px}
.ai-refresh{flex:none;width:46px;height:46px;font-size:18px;color:var(--ink)}
.ai-adv{margin-top:10px}
.ai-adv summary{cursor:pointer;color:var(--mut);font:600 13.5px/1.4 var(--font-display);padding:4px 0}
.ai-adv .sub{margin-top:6px}
.ai-test{display:flex;align-items:center;gap:12px;margin-top:12px;flex-wrap:wrap}
.ai-test .msg{margin:0}
.opt{text-transform:none;letter-spacing:0;color:var(--faint);font-weight:500}
.wrap-row{flex-wrap:wrap;margin-top:14px}
.wrap-row .btn{flex:1 1 150px}
#profileCard textarea{resize:vertical;line-height:1.45}
`;

export function makeKeysView(ctx) {
  const { doc, win } = ctx;
  const $ = (id) => doc.getElementById(id);
  const ai = makeAiSettings(ctx);
  const profile = makeProfileCard(ctx);

  // The cards take the place of the view's placeholder, before the shell's rows.
  function draw() {
    if ($('keysCards')) return true;
    const stack = doc.querySelector('#v-settings .stack');
    if (!stack) return false;
    injectStyle(doc, KIT_STYLE_ID, SETTINGS_KIT_CSS);
    injectStyle(doc, KEYS_STYLE_ID, CSS);
    const holder = doc.createElement('div');
    holder.id = 'keysCards';
    holder.innerHTML = aiCardHtml() + profileCardHtml(ctx.esc);
    const placeholder = stack.querySelector(':scope > .empty-state');
    if (placeholder) placeholder.replaceWith(holder);
    else stack.prepend(holder);
    ai.wire();
    profile.wire();
    return true;
  }

  const refreshConnStatus = () => { refreshConnectionRow(doc, win); };

  async function loadSettings() {
    if (!draw()) return;
    refreshConnStatus();
    await Promise.all([profile.loadProfile(), ai.loadAi()]);
  }

  return { draw, loadSettings, refreshConnStatus, ai, profile };
}

// The dictation controls' styles, added to the page once by whichever control mounts first.

const CSS = `
.voice{position:relative;display:inline-flex;align-items:center;gap:6px}
.voice[hidden]{display:none}
.voice-mic{position:relative;width:44px;height:44px;flex:none;border-radius:50%;border:1px solid var(--line-2);background:var(--surface-2);
  color:var(--ink);display:grid;place-items:center;cursor:pointer;padding:0}
.voice-mic svg{width:20px;height:20px}
.voice-mic:hover{border-color:var(--acc)}
.voice-mic:focus-visible,.voice-mode:focus-visible,.voice-opt:focus-visible,.voice-held button:focus-visible,.fig-dictate:focus-visible{outline:2px solid var(--acc);outline-offset:2px}
.voice-mic.on{background:#c62f3a;border-color:#c62f3a;color:#fff;box-shadow:0 0 0 0 rgba(198,47,58,.5);animation:voice-pulse 1.6s ease-out infinite}
.voice-mic.busy{border-color:var(--acc);color:var(--acc)}
.voice-mic.busy::after{content:"";position:absolute;inset:-3px;border-radius:50%;border:2px solid transparent;border-top-color:var(--acc);animation:voice-spin 1s linear infinite}
.voice-pct{position:absolute;top:-8px;right:-10px;min-width:30px;padding:0 5px;border-radius:999px;background:var(--acc);color:var(--bg);
  font:700 10px/16px var(--font-body);text-align:center;box-shadow:0 0 0 2px var(--bg)}
.voice-pct:empty{display:none}
.voice-mode{height:32px;border-radius:999px;padding:0 10px 0 12px;border:1px solid var(--line);background:transparent;color:var(--mut);
  font:600 12.5px var(--font-body);display:inline-flex;align-items:center;gap:4px;cursor:pointer;white-space:nowrap}
.voice-mode[aria-expanded=true]{border-color:var(--acc);color:var(--ink)}
.voice-mode svg{width:12px;height:12px}
.voice-menu{position:absolute;right:0;bottom:calc(100% + 10px);z-index:70;width:min(330px,calc(100vw - 24px));padding:8px;
  background:var(--surface);border:1px solid var(--line-2);border-radius:14px;box-shadow:var(--shadow)}
.voice-menu[hidden]{display:none}
.voice-menu h3{margin:4px 10px 6px;font:700 12px var(--font-body);letter-spacing:.04em;text-transform:uppercase;color:var(--mut)}
.voice-opt{display:grid;grid-template-columns:18px 1fr;gap:8px;width:100%;margin:0;padding:10px;border:0;border-radius:10px;background:transparent;
  color:var(--ink);text-align:left;font:600 14.5px/1.35 var(--font-body);cursor:pointer}
.voice-opt:hover:not(:disabled){background:var(--surface-2)}
.voice-opt small{display:block;margin-top:2px;color:var(--mut);font:430 12.5px/1.45 var(--font-body)}
.voice-check{color:var(--acc);font-weight:800;visibility:hidden}
.voice-opt[aria-checked=true] .voice-check{visibility:visible}
.voice-opt[aria-checked=true]{background:color-mix(in srgb,var(--acc) 10%,transparent)}
.voice-opt:disabled{cursor:not-allowed;color:var(--mut)}
.voice-held{position:absolute;right:0;bottom:calc(100% + 10px);z-index:69;width:min(360px,calc(100vw - 24px));padding:12px 14px;
  background:var(--surface);border:1px solid var(--acc);border-radius:14px;box-shadow:var(--shadow);font:430 14px/1.45 var(--font-body);color:var(--ink)}
.voice-held[hidden]{display:none}
.voice-held p{margin:0 0 6px;color:var(--mut);font-size:13px}
.voice-held blockquote{margin:0 0 10px;max-height:7.5em;overflow:auto;font-style:italic}
.voice-held div{display:flex;gap:8px;justify-content:flex-end}
.fig-dictate{min-width:10em;white-space:nowrap}
.voice-held button,.fig-dictate{min-height:36px;padding:0 14px;border-radius:999px;border:1px solid var(--line-2);background:var(--surface-2);color:var(--ink);
  font:600 13.5px var(--font-body);cursor:pointer}
.voice-held button.primary{background:var(--grad-pub);border-color:transparent;color:var(--on-grad)}
/* busy here still takes a press (it cancels), unlike the page's busy buttons */
.fig-dictate[aria-busy=true]{border-color:var(--acc);color:var(--acc) !important;pointer-events:auto}
.fig-dictate[aria-busy=true]::after{content:none;display:none}
.fig-dictate.rec{background:#c62f3a;border-color:#c62f3a;color:#fff}
.fig-dictate[hidden]{display:none}
@keyframes voice-pulse{70%{box-shadow:0 0 0 10px rgba(198,47,58,0)}100%{box-shadow:0 0 0 0 rgba(198,47,58,0)}}
@keyframes voice-spin{to{transform:rotate(360deg)}}
@media (prefers-reduced-motion:reduce){.voice-mic.on,.voice-mic.busy::after{animation:none}}
`;

export function addVoiceStyles(doc) {
  if (doc.getElementById('voice-css')) return;
  const style = doc.createElement('style');
  style.id = 'voice-css';
  style.textContent = CSS;
  doc.head.appendChild(style);
}

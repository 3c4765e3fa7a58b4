// The features page's live widget: a built gradient-maker instance as a whole document, for a
// frame that may only run scripts. The widget script runs as an inline script, so no eval is needed.
import { serialiseBlock } from '../src/lib/blocks.js';
import { buildInstance, getFamily } from '../src/lib/playgrounds/index.js';

const STYLE = `:root{--ink:#e6edf7;--ink-dim:#a9b4c6;--ink-faint:#7b879c;--line:#23304a;--cyan:#22d0ee;--teal:#2dd4bf;--pg-bg:#0b1120}
body{margin:0;background:var(--pg-bg);color:var(--ink);font:15px/1.55 system-ui,sans-serif}
.playground{background:var(--pg-bg);padding:.9rem 1rem;color:var(--ink)}
.playground .pg-row{display:flex;flex-wrap:wrap;gap:1rem;align-items:center;margin-top:.6rem}
.playground button{background:#1e2a3e;color:var(--ink);border:1px solid #2a3a52;border-radius:8px;padding:.4rem .7rem;font:inherit}
.playground label{color:var(--ink-dim)}`;

const RUN = `document.querySelectorAll('script[type="application/pg"]').forEach(function(s){
var el=document.createElement('script');el.textContent=s.textContent;document.body.appendChild(el);});`;

export function liveWidgetDoc() {
  const family = getFamily('gradient-maker');
  // the section heading names it: no title or caption, which frame and family would both draw
  const { title: _title, caption: _caption, ...params } = family.presets[0].params;
  const inst = buildInstance('gradient-maker', params, 'live-gradient');
  const island = serialiseBlock({ type: 'playground', ...inst });
  return '<!doctype html><html lang="en-GB"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">'
    + '<title>Gradient maker</title><style>' + STYLE + '</style></head><body>' + island
    + '<script>' + RUN + '</script></body></html>';
}

const attr = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The page's placeholder becomes the frame, its document given inline.
export const withLiveWidget = (html) => html.replace('<!-- LIVE WIDGET -->', () =>
  `<iframe class="live-widget" sandbox="allow-scripts" title="A live gradient maker widget" srcdoc="${attr(liveWidgetDoc())}"></iframe>`);

// Preview documents for sandboxed frames: a playground under the preview policy, and a figure
// centred on the dark page (its frame runs no script).

export const PG_PREVIEW_POLICY = "default-src 'none'; script-src 'unsafe-inline' 'unsafe-eval'; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; font-src data:";
export const PG_PREVIEW_CSP = '<meta http-equiv="Content-Security-Policy" content="' + PG_PREVIEW_POLICY + '">';

const BASE_CSS = 'html,body{margin:0}body{background:#04060c;color:#e2e8f0;font:15px/1.55 system-ui,sans-serif;padding:.6rem}'
  + '.playground{background:#0d1322;border:1px solid #1e2a3e;border-radius:12px;padding:1rem;color:#e2e8f0}'
  + '.pg-row{display:flex;flex-wrap:wrap;gap:1rem;align-items:center;margin-top:.6rem}'
  + '.pg-readout{color:#22d3ee;font-variant-numeric:tabular-nums}'
  + '.pg-field{display:flex;flex-direction:column;gap:.3rem;margin-top:.6rem}'
  + '.pg-controls{display:grid;gap:.9rem;margin-top:1rem}.pg-stage{display:block}'
  + '.playground button{background:#1e2a3e;color:#e2e8f0;border:1px solid #2a3a52;border-radius:8px;padding:.4rem .7rem}'
  + '.playground input[type=range]{accent-color:#22d3ee;width:100%}.playground svg{max-width:100%}'
  + '.playground label{color:#9fb3c8}.playground label b{color:#fff}';

// A closing tag inside script or style text would end the element early (and let the rest run as
// markup), so it is written with an escaped slash, as the post body does.
const CLOSERS = /<\/(script|style|pre|textarea)/gi;
export const guardClosers = (s) => String(s ?? '').replace(CLOSERS, '<\\/$1');

const escAttr = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

export function tplLibSrcdoc(block) {
  const b = block || {};
  const css = b.css ? '<style>' + guardClosers(b.css) + '</style>' : '';
  return '<!doctype html><html><head>' + PG_PREVIEW_CSP + '<meta charset="utf-8"><style>' + BASE_CSS + '</style>' + css
    + '</head><body><div class="playground" id="' + escAttr(b.domId) + '">' + String(b.html ?? '') + '</div>'
    + '<script>' + guardClosers(b.js) + '</script></body></html>';
}

// Theme variables a figure reads, for the dark preview page.
const FIGURE_VARS = ':root{--ink:#e9eef8;--ink-dim:#9fb3c8;--teal:#2dd4bf;--cyan:#22d3ee;--violet:#818cf8;--font-display:system-ui}';

export function figureSrcdoc(svg) {
  return '<!doctype html><html><head><meta http-equiv="Content-Security-Policy" content="default-src \'none\'; style-src \'unsafe-inline\'; img-src data:">'
    + '<meta charset="utf-8"><style>' + FIGURE_VARS
    + 'html,body{margin:0;height:100%;background:#04060c}body{display:flex;align-items:center;justify-content:center}'
    + 'svg{max-width:92%;max-height:92%;width:100%;height:100%}</style></head><body>' + String(svg ?? '') + '</body></html>';
}

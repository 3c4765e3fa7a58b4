// The standard frame around a widget: heading, height cap with its Show-all button, caption.
import { esc } from './esc.js';

export const CLIP_HEIGHTS = Object.freeze({ short: 240, medium: 400, tall: 560 });

const str = (v) => (v === null || v === undefined ? '' : String(v));
const orDefault = (v, d) => (v === null || v === undefined || v === '' ? d : String(v));

// The frame's own parameters out of a widget's params.
export function frameParams(params = {}) {
  const p = params || {};
  return {
    title: str(p.title),
    subtitle: str(p.subtitle),
    caption: str(p.caption),
    accent: orDefault(p.accent, 'default'),
    accentCustom: str(p.accentCustom),
    maxHeight: orDefault(p.maxHeight, 'auto'),
  };
}

function frameCss(domId, clipPx) {
  const r = (sel, body) => '#' + domId + ' ' + sel + '{' + body + '}';
  const rules = [
    r('.pg-frame-head', 'margin:0 0 .8rem'),
    r('.pg-frame-title', 'font-weight:650;font-size:1.12rem;line-height:1.25;font-family:var(--font-display,system-ui);color:#fff;letter-spacing:-.01em'),
    r('.pg-frame-sub', 'margin-top:.15rem;font-size:.86rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-frame-cap', 'margin-top:.85rem;font-size:.8rem;color:var(--ink-faint,#717d99);line-height:1.5'),
  ];
  if (clipPx) {
    rules.push(
      r('.pg-frame-clip', 'max-height:' + clipPx + 'px;overflow:hidden;position:relative'),
      r('.pg-frame-clip.is-open', 'max-height:none'),
      r('.pg-frame-clip:not(.is-open)::after', 'content:"";position:absolute;left:0;right:0;bottom:0;height:56px;pointer-events:none;'
        + 'background:linear-gradient(to bottom,transparent,var(--pg-bg,#0d1322))'),
      r('.pg-frame-more', 'display:block;margin:.6rem auto 0;min-height:40px;border:1px solid var(--line,#23304a);background:transparent;'
        + 'color:var(--cyan,#22d3ee);border-radius:999px;padding:.45rem 1.1rem;font:600 .8rem system-ui;cursor:pointer'),
      r('.pg-frame-more:hover', 'border-color:var(--cyan,#22d3ee)'),
    );
  }
  return rules.join('\n');
}

// Runs inside the widget wrapper (root in scope); its own function, so its names stay its own and it
// never returns from the wrapper. The button is hidden through its style: the frame CSS makes it a block.
const CLIP_SCRIPT = [
  '(function(){',
  'var clip=root.querySelector(\'[data-role="pg-clip"]\'),more=root.querySelector(\'[data-role="pg-more"]\');',
  'if(!clip||!more)return;',
  'function open(){clip.classList.add(\'is-open\');more.style.display=\'none\';}',
  'more.addEventListener(\'click\',open);',
  'var later=window.requestAnimationFrame||function(f){return setTimeout(f,16);};',
  'later(function(){if(clip.scrollHeight<=clip.clientHeight+24)open();});',
  '})();',
].join('\n');

// {html, css, js} of the framed widget; with nothing to add, the html as it came and no CSS or script.
export function frameWrap({ html, domId, title, subtitle, caption, maxHeight }) {
  const body = str(html);
  const hasHead = Boolean(title || subtitle);
  const hasCap = Boolean(caption);
  const clipPx = Object.hasOwn(CLIP_HEIGHTS, maxHeight) ? CLIP_HEIGHTS[maxHeight] : 0;
  if (!hasHead && !hasCap && !clipPx) return { html: body, css: '', js: '' };
  let out = '<div class="pg-frame">';
  if (hasHead) {
    out += '<div class="pg-frame-head">'
      + (title ? '<div class="pg-frame-title">' + esc(title) + '</div>' : '')
      + (subtitle ? '<div class="pg-frame-sub">' + esc(subtitle) + '</div>' : '')
      + '</div>';
  }
  const inner = '<div class="pg-frame-body">' + body + '</div>';
  out += clipPx
    ? '<div class="pg-frame-clip" data-role="pg-clip">' + inner + '</div>'
      + '<button type="button" class="pg-frame-more" data-role="pg-more">Show all ▾</button>'
    : inner;
  if (hasCap) out += '<div class="pg-frame-cap">' + esc(caption) + '</div>';
  out += '</div>';
  return { html: out, css: frameCss(domId, clipPx), js: clipPx ? CLIP_SCRIPT : '' };
}

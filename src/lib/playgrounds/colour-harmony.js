// Colour harmony: a base hue and the colours that go with it, complementary, analogous and triadic.
import { RERUN_SCRIPT } from './rerun.js';
import { textDiv } from './helpers.js';

// Not a finite number gives 190; rounded and clamped to 0..360.
export function hueOf(v) {
  return typeof v === 'number' && Number.isFinite(v) ? Math.min(360, Math.max(0, Math.round(v))) : 190;
}

const presets = [
  { name: 'Find a palette', params: { title: 'Find colours that go together', hue: 190, caption: 'Slide the hue: every colour here shares the same saturation and lightness.' } },
  { name: 'Warm start', params: { title: 'Starting from a warm orange', hue: 24, caption: 'Oranges pair with blues across the wheel.' } },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['hue'],
  properties: { title: { type: 'string' }, hue: { type: 'number', minimum: 0, maximum: 360, default: 190 }, caption: { type: 'string' } },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-ch-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-ch-controls', 'display:flex;align-items:center;gap:.8rem'),
    r('.pg-ch-controls label', 'flex:1;display:flex;align-items:center;gap:.8rem;font-weight:700;color:var(--ink,#e9eef8)'),
    r('.pg-ch-controls input', 'flex:1;accent-color:#22d3ee'),
    r('.pg-ch-hue', 'color:#22d3ee;font-variant-numeric:tabular-nums;min-width:3.5ch;text-align:right'),
    r('.pg-ch-base', 'display:flex;align-items:center;gap:.8rem;margin-top:.8rem'),
    r('.pg-ch-baseswatch', 'width:64px;height:64px;border-radius:14px;border:1px solid rgba(255,255,255,.14)'),
    r('.pg-ch-tag', 'font-size:.7rem;text-transform:uppercase;letter-spacing:.08em;color:var(--ink-faint,#717d99)'),
    r('.pg-ch-hex', 'font-family:ui-monospace,SFMono-Regular,Menlo,monospace;color:var(--ink,#e9eef8)'),
    r('.pg-ch-rows', 'display:grid;gap:.7rem;margin-top:.9rem'),
    r('.pg-ch-rowlabel', 'font-size:.8rem;color:var(--ink-dim,#cdd6e6);margin-bottom:.3rem;font-weight:600'),
    r('.pg-ch-chips', 'display:flex;gap:.5rem'),
    r('.pg-ch-chip', 'flex:1 1 96px;min-width:96px;display:grid;gap:.25rem'),
    r('.pg-ch-sw', 'height:54px;border-radius:10px;border:1px solid rgba(255,255,255,.14)'),
    r('.pg-ch-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

const SCRIPT = [
  "var range=$('[data-role=\"hue\"]'),out=$('[data-role=\"hue-out\"]'),base=$('[data-role=\"base-swatch\"]'),baseHex=$('[data-role=\"base-hex\"]'),rows=$('[data-role=\"rows\"]');",
  'if(!range||!rows)return;',
  // HSL to RGB at saturation 70 % and lightness 55 %, the hue taken round the wheel.
  'function hex(h){h=((h%360)+360)%360;var s=0.7,l=0.55,c=(1-Math.abs(2*l-1))*s,x=c*(1-Math.abs((h/60)%2-1)),m=l-c/2,r=0,g=0,b=0;',
  'if(h<60){r=c;g=x;}else if(h<120){r=x;g=c;}else if(h<180){g=c;b=x;}else if(h<240){g=x;b=c;}else if(h<300){r=x;b=c;}else{r=c;b=x;}',
  "function ch(v){var n=Math.max(0,Math.min(255,Math.round((v+m)*255)));return (n<16?'0':'')+n.toString(16);}",
  "return '#'+ch(r)+ch(g)+ch(b);}",
  "var ROWS=[['Complementary',[180]],['Analogous',[-30,30]],['Triadic',[-120,120]]];",
  "function el(tag,cls,txt){var e=document.createElement(tag);e.className=cls;if(txt!==undefined)e.textContent=txt;return e;}",
  'function show(){var h=Math.round(Number(range.value));if(!isFinite(h))h=190;',
  "if(out)out.textContent=h+'°';var c=hex(h);if(base)base.style.background=c;if(baseHex)baseHex.textContent=c;",
  "rows.textContent='';ROWS.forEach(function(row){var wrap=el('div','pg-ch-row');wrap.setAttribute('data-row',row[0]);",
  "wrap.appendChild(el('div','pg-ch-rowlabel',row[0]));var chips=el('div','pg-ch-chips');",
  "row[1].forEach(function(d){var v=hex(h+d),chip=el('div','pg-ch-chip'),sw=el('div','pg-ch-sw');sw.style.background=v;",
  "chip.appendChild(sw);chip.appendChild(el('span','pg-ch-hex',v));chips.appendChild(chip);});",
  'wrap.appendChild(chips);rows.appendChild(wrap);});}',
  "range.addEventListener('input',show);range.addEventListener('change',show);",
  'show();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const hue = hueOf(p.hue);
  const html = '<div class="pg-stage">'
    + textDiv('pg-ch-title', p.title)
    + '<div class="pg-controls pg-ch-controls"><label>Hue <input type="range" data-role="hue" min="0" max="360" step="1" value="' + hue + '"'
    + ' aria-label="Base hue"></label><span class="pg-readout pg-ch-hue" data-role="hue-out">' + hue + '°</span></div>'
    + '<div class="pg-ch-base"><div class="pg-ch-baseswatch" data-role="base-swatch"></div>'
    + '<div><div class="pg-ch-tag">Base</div><div class="pg-ch-hex" data-role="base-hex">#000000</div></div></div>'
    + '<div class="pg-ch-rows" data-role="rows" aria-live="polite"></div>'
    + textDiv('pg-ch-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + SCRIPT };
}

export default Object.freeze({
  id: 'colour-harmony',
  name: 'Colour harmony',
  category: 'art',
  description: 'Pick a hue and see colours that go with it — complementary, analogous and triadic.',
  paramsSchema,
  presets,
  build,
});

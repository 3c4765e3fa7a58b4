// Tap tempo: tap along with a beat; the average of the last gaps gives beats per minute.
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { objectOf, rules, rootRule, titleHtml, titleRule, reduceJs } from './helpers.js';

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the tap button', 'x-inline': true },
});

const presets = [
  { name: 'Find the tempo', params: { title: 'Tap along to find the tempo' } },
  { name: 'Is it really 120 BPM?', params: { title: 'Is it really 120 BPM? Tap and see' } },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'bt'),
    r('.pg-bt-wrap', 'display:flex;flex-wrap:wrap;align-items:center;justify-content:center;gap:1.4rem'),
    r('.pg-bt-tap', 'position:relative;width:150px;height:150px;border-radius:50%;border:2px solid #2dd4bf;background:rgba(45,212,191,.08);'
      + 'color:var(--ink,#e9eef8);font:700 1.3rem system-ui;cursor:pointer;touch-action:manipulation;user-select:none;-webkit-user-select:none'),
    r('.pg-bt-tap:focus-visible', 'outline:3px solid #22d3ee;outline-offset:3px'),
    r('.pg-bt-dot', 'position:absolute;top:22px;left:50%;width:12px;height:12px;margin-left:-6px;border-radius:50%;background:#2dd4bf;transition:transform .18s ease-out'),
    r('.pg-bt-dot.is-pulse', 'transform:scale(1.28)'),
    r('.pg-bt-readout', 'text-align:center;min-width:9rem'),
    r('.pg-bt-bpm', 'display:block;font-size:2.6rem;font-weight:800;line-height:1.1;font-variant-numeric:tabular-nums'),
    r('.pg-bt-unit', 'font-size:.8rem;letter-spacing:.08em;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-bt-meta', 'margin-top:.3rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-bt-reset', 'margin-top:.6rem;cursor:pointer'),
    rootRule(id, 'pg-bt-reduce', '.pg-bt-dot', 'transition:none'),
  ].join('\n');
}

// A pointer press or Enter/Space counts at once; a click within a second of one is the same tap, while
// a click alone (assistive technology) counts by itself.
const SCRIPT = [
  LIFECYCLE_SCRIPT,
  "var tap=$('[data-role=\"tap\"]'),bpm=$('[data-role=\"bpm\"]'),meta=$('[data-role=\"meta\"]'),reset=$('[data-role=\"reset\"]'),dot=$('.pg-bt-dot');",
  'if(!tap||!bpm||!meta)return;',
  reduceJs('bt'),
  'var last=null,gaps=[],pulse=null,direct=-1e9;',
  "function now(){return window.performance&&typeof performance.now==='function'?performance.now():new Date().getTime();}",
  'function paint(){',
  "if(!gaps.length){bpm.textContent='—';meta.textContent='Keep tapping…';return;}",
  'var sum=0;for(var i=0;i<gaps.length;i++)sum+=gaps[i];',
  "bpm.textContent=String(Math.round(60000/(sum/gaps.length)));meta.textContent='Averaging '+(gaps.length+1)+' taps';}",
  'function beat(){var t=now();',
  'if(last!==null&&t-last<=2000){gaps.push(t-last);if(gaps.length>8)gaps.shift();}else gaps=[];',
  'last=t;paint();',
  "if(dot&&!reduced){life.cancel(pulse);dot.classList.add('is-pulse');pulse=life.later(function(){dot.classList.remove('is-pulse');pulse=null;},360);}}",
  "function press(){direct=now();beat();}",
  "tap.addEventListener('pointerdown',function(e){if(e.button>0)return;press();});",
  "tap.addEventListener('keydown',function(e){var k=e.key;if(k!=='Enter'&&k!==' '&&k!=='Spacebar')return;e.preventDefault();if(!e.repeat)press();});",
  "tap.addEventListener('keyup',function(e){if(e.key===' '||e.key==='Spacebar')e.preventDefault();});",
  "tap.addEventListener('click',function(){if(now()-direct>1000)beat();});",
  "if(reset)reset.addEventListener('click',function(){last=null;gaps=[];paint();});",
  'paint();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + titleHtml('bt', p.title)
    + '<div class="pg-bt-wrap">'
    + '<button type="button" class="pg-bt-tap" data-role="tap" aria-label="Tap in time with the beat"><span class="pg-bt-dot" aria-hidden="true"></span>Tap</button>'
    + '<div class="pg-readout pg-bt-readout" aria-live="polite"><b class="pg-bt-bpm" data-role="bpm">—</b><span class="pg-bt-unit">BPM</span>'
    + '<div class="pg-bt-meta" data-role="meta">Keep tapping…</div>'
    + '<button type="button" class="pg-bt-reset" data-role="reset">Reset</button></div>'
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'bpm-tap',
  name: 'Tap tempo',
  category: 'tool',
  description: 'Tap in time with a beat to estimate its tempo in beats per minute (BPM).',
  paramsSchema,
  presets,
  build,
});

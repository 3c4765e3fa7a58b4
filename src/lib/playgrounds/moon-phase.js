// Moon phases: drag through a lunar month; the lit shape waxes and wanes and the phase is named.
import { objectOf, rowSlider, rowSliderRules, str, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs } from './helpers.js';

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the moon', 'x-inline': true },
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'A month of moons',
    params: { title: 'A month of moons', caption: 'One cycle, new moon to new moon, takes about 29.5 days.' },
  },
  {
    name: 'Where\'s the moon tonight?',
    params: {
      title: 'Where’s the moon tonight?',
      caption: 'As seen from the Northern Hemisphere: a waxing moon is lit on the right. From the south it is the other way round.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'mp'),
    r('.pg-mp-svg', 'display:block;width:100%;max-width:240px;height:auto;margin:0 auto'),
    r('.pg-mp-lit', 'transition:d .2s ease-out'),
    r('.pg-mp-out', 'text-align:center;font-size:1.15rem;font-weight:700;margin-top:.4rem'),
    r('.pg-mp-day', 'display:block;margin-top:.1rem;font-size:.8rem;font-weight:400;color:var(--ink-dim,#9fb3c8)'),
    ...rowSliderRules(r, 'mp', '#818cf8'),
    r('.pg-mp-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-mp-reduce', '.pg-mp-lit', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  "var slider=$('[data-role=\"slider\"]'),lit=$('[data-role=\"lit\"]'),name=$('[data-role=\"phase\"]'),day=$('[data-role=\"day\"]');",
  'if(!slider||!lit||!name||!day)return;',
  reduceJs('mp'),
  'var FULL=\'M100,10 A90,90 0 1 1 100,190 A90,90 0 1 1 100,10 Z\';',
  'function r2(v){return String(Math.round(v*100)/100);}',
  // Waxing lights the right limb, waning the left; the terminator is a half-ellipse of width 90|cos 2πp|.
  'function shape(p){',
  "if(p<=0.001||p>=0.999)return '';",
  'if(Math.abs(p-0.5)<0.002)return FULL;',
  'var k=Math.cos(2*Math.PI*p),rx=r2(90*Math.abs(k)),wax=p<0.5,crescent=k>=0;',
  "var limb=wax?'1':'0',term=wax?(crescent?'0':'1'):(crescent?'1':'0');",
  "return 'M100,10 A90,90 0 0 '+limb+' 100,190 A'+rx+',90 0 0 '+term+' 100,10 Z';}",
  'function phase(f){',
  "if(f<0.03||f>0.97)return 'New moon';if(f<0.22)return 'Waxing crescent';if(f<0.28)return 'First quarter';",
  "if(f<0.47)return 'Waxing gibbous';if(f<0.53)return 'Full moon';if(f<0.72)return 'Waning gibbous';",
  "if(f<0.78)return 'Last quarter';return 'Waning crescent';}",
  'function show(){var p=Number(slider.value)/100;if(!isFinite(p))p=0.5;p=Math.max(0,Math.min(1,p));',
  "lit.setAttribute('d',shape(p));name.textContent=phase(p);",
  "day.textContent='Day '+(Math.round(p*29.5*10)/10).toFixed(1)+' of 29.5';}",
  "slider.addEventListener('input',show);",
  'show();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const clip = id + '-clip';
  const svg = '<svg class="pg-mp-svg" viewBox="0 0 200 200" role="img" aria-label="The moon’s lit part">'
    + '<defs><clipPath id="' + clip + '"><circle cx="100" cy="100" r="90"/></clipPath></defs>'
    + '<circle cx="100" cy="100" r="90" fill="#0a0f1c" stroke="rgba(140,160,200,.25)" stroke-width="1.5"/>'
    + '<path class="pg-mp-lit" data-role="lit" d="" fill="#e9eef8" clip-path="url(#' + clip + ')"/>'
    + '<circle cx="100" cy="100" r="90" fill="none" stroke="rgba(140,160,200,.25)" stroke-width="1.5"/>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + titleHtml('mp', p.title)
    + svg
    + '<div class="pg-readout pg-mp-out" aria-live="polite"><span data-role="phase"></span><span class="pg-mp-day" data-role="day"></span></div>'
    + rowSlider('mp', 'Cycle progress', { min: 0, max: 100, step: 'any', value: 50 })
    + captionHtml('mp', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'moon-phase',
  name: 'Moon phases',
  category: 'explorer',
  description: 'Drag through a lunar month and watch the moon wax and wane, with the phase named as you go.',
  paramsSchema,
  presets,
  build,
});

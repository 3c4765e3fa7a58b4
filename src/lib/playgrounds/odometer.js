// Counter reveal: one big number that counts up to its value, eased, per animation frame.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { objectOf, str, numOr, clampRound, rules, rootRule, titleHtml, titleRule, reduceJs, GROUP_WHOLE_JS } from './helpers.js';

const paramsSchema = objectOf(['target'], {
  title: { type: 'string', title: 'Optional label above the number', 'x-inline': true },
  target: { type: 'number', title: 'The number to count up to' },
  prefix: { type: 'string', title: 'Text before the number (e.g. £)', default: '' },
  suffix: { type: 'string', title: 'Text after the number (e.g. %)', default: '' },
  duration: { type: 'number', title: 'Count-up time (ms)', default: 1500, minimum: 200, maximum: 10000 },
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'Seconds in a day',
    params: { title: 'Seconds in a day', target: 86400, prefix: '', suffix: ' s', duration: 1500, caption: '24 hours × 60 minutes × 60 seconds.' },
  },
  {
    name: 'Heartbeats in a year',
    params: {
      title: 'Heartbeats in a year', target: 36792000, prefix: '≈ ', suffix: '', duration: 2500,
      caption: 'At a resting 70 beats a minute: 70 × 60 × 24 × 365.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'od', ';font-size:.95rem;text-align:center'),
    r('.pg-od-num', 'text-align:center;font-size:clamp(2.6rem,11vw,4.6rem);font-weight:800;line-height:1.05;font-variant-numeric:tabular-nums;'
      + 'background:linear-gradient(90deg,#2dd4bf,#22d3ee,#818cf8);-webkit-background-clip:text;background-clip:text;color:transparent;'
      + '-webkit-text-fill-color:transparent'),
    r('.pg-od-fix', 'font-size:.5em'),
    r('.pg-od-caption', 'text-align:center;margin-top:.4rem;font-size:.85rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-controls', 'display:flex;justify-content:center'),
    r('.pg-od-again', 'cursor:pointer'),
    rootRule(id, 'pg-od-reduce', '.pg-od-num', 'transition:none'),
  ].join('\n');
}

function script(target, duration) {
  return [
    LIFECYCLE_SCRIPT,
    GROUP_WHOLE_JS,
    'var TARGET=' + scriptJson(target) + ',DURATION=' + duration + ';',
    "var val=$('.pg-od-val'),again=$('[data-role=\"again\"]');",
    'if(!val)return;',
    reduceJs('od'),
    'var anim=null;',
    'function show(v){val.textContent=group(v);}',
    'function run(){',
    'life.cancel(anim);anim=null;',
    'if(reduced){show(TARGET);return;}',
    'var start=null;',
    'function step(ts){',
    'if(typeof ts!==\'number\')ts=new Date().getTime();',
    'if(start===null)start=ts;',
    'var t=Math.min(1,(ts-start)/DURATION);',
    'show(t>=1?TARGET:TARGET*(1-Math.pow(1-t,3)));',
    'anim=t<1?life.frame(step):null;}',
    'anim=life.frame(step);}',
    "if(again)again.addEventListener('click',run);",
    'run();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const target = numOr(p.target, 0);
  const duration = clampRound(p.duration, 200, 10000, 1500);
  const fix = (t) => (str(t) ? '<span class="pg-od-fix">' + esc(t) + '</span>' : '');
  const html = '<div class="pg-stage">'
    + titleHtml('od', p.title)
    + '<div class="pg-od-num" data-role="num" aria-live="polite">' + fix(p.prefix) + '<span class="pg-od-val">0</span>' + fix(p.suffix) + '</div>'
    + (str(p.caption) ? '<div class="pg-od-caption">' + esc(p.caption) + '</div>' : '')
    + '<div class="pg-controls"><button type="button" class="pg-od-again" data-role="again">Reveal again</button></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(target, duration) };
}

export default Object.freeze({
  id: 'odometer',
  name: 'Counter reveal',
  category: 'data',
  description: 'A big number that animates up to its value — a striking way to land a single stat.',
  paramsSchema,
  presets,
  build,
});

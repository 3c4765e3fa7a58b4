// Compound growth: a monthly saving, an annual return and a number of years; the pot, what was paid
// in, the interest, and a small line of the balance year by year.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, str, clampNum, clampRound, stepFor, fieldSlider, fieldSliderRules, rules, titleHtml, titleRule, GROUP_WHOLE_JS } from './helpers.js';

// The starting values: text falls back to the defaults, others are clamped.
export function savingsOf(p = {}) {
  const currency = str(p.currency).trim().slice(0, 3);
  return {
    monthly: clampNum(p.monthly, 0, 500, 20),
    ratePct: clampNum(p.ratePct, 0, 12, 5),
    years: clampRound(p.years, 1, 40, 30),
    currency: currency || '£',
  };
}

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the calculator', 'x-inline': true },
  monthly: { type: 'number', title: 'Monthly saving', default: 20, minimum: 0, maximum: 500 },
  ratePct: { type: 'number', title: 'Annual return (%)', default: 5, minimum: 0, maximum: 12 },
  years: { type: 'integer', title: 'Years', default: 30, minimum: 1, maximum: 40 },
  currency: { type: 'string', title: 'Currency symbol', default: '£' },
});

const presets = [
  { name: 'A coffee a week, invested', params: { title: 'A coffee a week, invested instead', monthly: 12, ratePct: 6, years: 30, currency: '£' } },
  { name: 'Tenner a month from age 20', params: { title: 'A tenner a month from age 20 to 60', monthly: 10, ratePct: 5, years: 40, currency: '£' } },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'cg'),
    ...fieldSliderRules(r, 'cg'),
    r('.pg-cg-stats', 'display:grid;grid-template-columns:repeat(3,1fr);gap:.6rem;margin-top:1rem'),
    r('.pg-cg-stat', 'border:1px solid var(--line,#23304a);border-radius:12px;padding:.55rem .7rem;background:rgba(140,160,200,.05)'),
    r('.pg-cg-stat span', 'display:block;font-size:.72rem;letter-spacing:.05em;text-transform:uppercase;color:var(--ink-faint,#717d99)'),
    r('.pg-cg-stat b', 'display:block;margin-top:.15rem;font-size:1.2rem;font-variant-numeric:tabular-nums;color:var(--ink,#e9eef8)'),
    r('.pg-cg-stat.is-main', 'border-color:rgba(34,211,238,.5);background:rgba(34,211,238,.08)'),
    r('.pg-cg-stat.is-main b', 'color:#22d3ee'),
    r('.pg-cg-chart', 'display:block;width:100%;height:80px;margin-top:.8rem'),
    '@media (max-width:460px){',
    r('.pg-cg-stats', 'grid-template-columns:1fr'),
    '}',
  ].join('\n');
}

function script(currency) {
  return [
    GROUP_WHOLE_JS,
    'var CUR=' + scriptJson(currency) + ';',
    "var ins={monthly:$('[data-key=\"monthly\"]'),rate:$('[data-key=\"rate\"]'),years:$('[data-key=\"years\"]')};",
    "var outs={final:$('[data-role=\"final\"]'),paid:$('[data-role=\"paid\"]'),interest:$('[data-role=\"interest\"]'),line:$('[data-role=\"line\"]')};",
    'if(!ins.monthly||!ins.rate||!ins.years||!outs.final||!outs.paid||!outs.interest||!outs.line)return;',
    'function val(k){return $(\'[data-val="\'+k+\'"]\');}',
    'function num(el){var v=Number(el.value);return isFinite(v)?v:0;}',
    'function money(v){return CUR+group(v);}',
    'function r1(v){return String(Math.round(v*10)/10);}',
    'function show(){',
    'var m=num(ins.monthly),rate=num(ins.rate),years=Math.max(1,Math.round(num(ins.years))),mr=rate/100/12,bal=0,pts=[];',
    'for(var i=1;i<=years*12;i++){bal=(bal+m)*(1+mr);if(i%12===0)pts.push(bal);}',
    'var paid=m*years*12;',
    "val('monthly').textContent=money(m);val('rate').textContent=rate.toFixed(1)+'%';val('years').textContent=years+(years===1?' yr':' yrs');",
    'outs.final.textContent=money(bal);outs.paid.textContent=money(paid);outs.interest.textContent=money(bal-paid);',
    // Nothing saved draws a flat line along the bottom instead of dividing by a zero pot.
    'var n=pts.length,line=pts.map(function(b,i){var x=n>1?2+i*296/(n-1):300,y=bal>0?78-76*b/bal:78;return r1(x)+\',\'+r1(y);});',
    "outs.line.setAttribute('points',line.join(' '));}",
    "[ins.monthly,ins.rate,ins.years].forEach(function(el){el.addEventListener('input',show);});",
    'show();',
  ].join('\n');
}

const stat = (role, label, main) => '<div class="pg-cg-stat' + (main ? ' is-main' : '') + '"><span>' + label + '</span><b data-role="' + role + '">–</b></div>';

function build(params, id) {
  const p = params || {};
  const s = savingsOf(p);
  // A starting value off the usual steps takes a finer step, so the slider can hold it.
  const html = '<div class="pg-stage">'
    + titleHtml('cg', p.title)
    + '<div class="pg-controls">'
    + fieldSlider(id, 'cg', 'monthly', 'Monthly saving', { min: 0, max: 500, step: stepFor(s.monthly, 5), value: scriptJson(s.monthly) }, true)
    + fieldSlider(id, 'cg', 'rate', 'Annual return', { min: 0, max: 12, step: stepFor(s.ratePct, 0.5), value: scriptJson(s.ratePct) }, true)
    + fieldSlider(id, 'cg', 'years', 'Years', { min: 1, max: 40, step: 1, value: s.years }, true)
    + '</div>'
    + '<div class="pg-cg-stats">' + stat('final', 'Final pot', true) + stat('paid', 'Total paid in') + stat('interest', 'Interest earned') + '</div>'
    + '<svg class="pg-cg-chart" viewBox="0 0 300 80" preserveAspectRatio="none" role="img" aria-label="' + esc('Balance year by year') + '">'
    + '<polyline data-role="line" points="" fill="none" stroke="#22d3ee" stroke-width="1.5" vector-effect="non-scaling-stroke"/></svg>'
    + '</div>';
  return { html, css: css(id), jsBody: script(s.currency) };
}

export default Object.freeze({
  id: 'compound-growth',
  name: 'Compound growth',
  category: 'explorer',
  description: 'See how small regular savings compound over time — drag the sliders to watch the pot grow.',
  paramsSchema,
  presets,
  build,
});

// Tip & split: a bill, a tip and a number of people; the tip, the total and the cost per person.
import { scriptJson } from './build.js';
import { objectOf, str, clampNum, clampRound, stepFor, fieldSlider, fieldSliderRules, rules, titleHtml, titleRule } from './helpers.js';

// The starting values: text and other non-numbers take the defaults, the rest is clamped.
export function billOf(p = {}) {
  return {
    bill: clampNum(p.bill, 0, 300, 60),
    tipPct: clampNum(p.tipPct, 0, 30, 12.5),
    people: clampRound(p.people, 1, 12, 2),
    currency: str(p.currency).trim().slice(0, 3) || '£',
  };
}

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the calculator', 'x-inline': true },
  bill: { type: 'number', title: 'Bill', default: 60, minimum: 0, maximum: 300 },
  tipPct: { type: 'number', title: 'Tip (%)', default: 12.5, minimum: 0, maximum: 30 },
  people: { type: 'integer', title: 'People', default: 2, minimum: 1, maximum: 12 },
  currency: { type: 'string', title: 'Currency symbol', default: '£' },
});

const presets = [
  { name: 'Splitting dinner', params: { title: 'Splitting dinner for four', bill: 84, tipPct: 12.5, people: 4, currency: '£' } },
  { name: 'Coffee round', params: { title: 'Whose round is it?', bill: 18.5, tipPct: 0, people: 5, currency: '£' } },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'ts'),
    ...fieldSliderRules(r, 'ts'),
    r('.pg-ts-out', 'margin-top:1rem;border:1px solid var(--line,#23304a);border-radius:12px;padding:.7rem .9rem;color:var(--ink,#e9eef8)'),
    r('.pg-ts-line', 'display:flex;justify-content:space-between;gap:1rem;padding:.2rem 0'),
    r('.pg-ts-line b', 'font-variant-numeric:tabular-nums'),
    r('.pg-ts-per', 'margin-top:.35rem;padding-top:.5rem;border-top:1px solid var(--line,#23304a);font-size:1.2rem;color:#818cf8'),
  ].join('\n');
}

function script(currency) {
  return [
    'var CUR=' + scriptJson(currency) + ';',
    "var bill=$('[data-key=\"bill\"]'),tip=$('[data-key=\"tip\"]'),people=$('[data-key=\"people\"]');",
    "var outTip=$('[data-role=\"tip\"]'),outTotal=$('[data-role=\"total\"]'),outPer=$('[data-role=\"per\"]');",
    'if(!bill||!tip||!people||!outTip||!outTotal||!outPer)return;',
    'function num(el){var v=Number(el.value);return isFinite(v)?v:0;}',
    'function money(v){return CUR+(Math.round(v*100)/100).toFixed(2);}',
    'function val(k){return $(\'[data-val="\'+k+\'"]\');}',
    'function show(){var b=num(bill),t=num(tip),n=Math.max(1,Math.round(num(people))),amount=b*t/100,total=b+amount;',
    "val('bill').textContent=money(b);val('tip').textContent=String(Math.round(t*10)/10)+'%';val('people').textContent=String(n);",
    'outTip.textContent=money(amount);outTotal.textContent=money(total);outPer.textContent=money(total/n);}',
    "[bill,tip,people].forEach(function(el){el.addEventListener('input',show);});",
    'show();',
  ].join('\n');
}

const line = (label, role, cls = '') => '<div class="pg-ts-line' + cls + '"><span>' + label + '</span><b data-role="' + role + '">–</b></div>';

function build(params, id) {
  const p = params || {};
  const b = billOf(p);
  const html = '<div class="pg-stage">'
    + titleHtml('ts', p.title)
    + '<div class="pg-controls">'
    + fieldSlider(id, 'ts', 'bill', 'Bill', { min: 0, max: 300, step: stepFor(b.bill, 1), value: scriptJson(b.bill) })
    + fieldSlider(id, 'ts', 'tip', 'Tip', { min: 0, max: 30, step: stepFor(b.tipPct, 0.5), value: scriptJson(b.tipPct) })
    + fieldSlider(id, 'ts', 'people', 'People', { min: 1, max: 12, step: 1, value: b.people })
    + '</div>'
    + '<div class="pg-readout pg-ts-out" aria-live="polite">' + line('Tip amount', 'tip') + line('Total', 'total') + line('Per person', 'per', ' pg-ts-per') + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(b.currency) };
}

export default Object.freeze({
  id: 'tip-split',
  name: 'Tip & split',
  category: 'tool',
  description: 'Split a bill with a tip across a group and see the cost per person live.',
  paramsSchema,
  presets,
  build,
});

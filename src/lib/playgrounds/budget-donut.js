// Budget split: an income shared across categories by sliders, drawn as a donut with cash amounts.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, listOf, str, isRecord, list, clampNum, clampRound, trimmedHexOr, fieldSlider, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs, GROUP_WHOLE_JS } from './helpers.js';

const MAX_CATEGORIES = 6;
const PALETTE = ['#2dd4bf', '#22d3ee', '#818cf8', '#f472b6', '#fbbf24', '#34d399'];
const RADIUS = 42;

// Income at least 0 (text: 2000), the currency, and the first six categories with names, whole
// percentages and colours (a missing or unusable colour takes its position's palette colour).
export function budgetOf(p = {}) {
  return {
    income: clampNum(p.income, 0, Infinity, 2000),
    currency: str(p.currency).trim().slice(0, 3) || '£',
    categories: list(p.categories).slice(0, MAX_CATEGORIES).map((c, i) => {
      const rec = isRecord(c) ? c : {};
      return { name: str(rec.name) || 'Category ' + (i + 1), pct: clampRound(rec.pct, 0, 100, 0), colour: trimmedHexOr(rec.colour, PALETTE[i]) };
    }),
  };
}

const paramsSchema = objectOf(['categories'], {
  title: { type: 'string', title: 'Optional label above the budget', 'x-inline': true },
  income: { type: 'number', title: 'Income', default: 2000, minimum: 0 },
  currency: { type: 'string', title: 'Currency symbol', default: '£' },
  categories: listOf(objectOf(['name', 'pct'], {
    name: { type: 'string', title: 'Name' },
    pct: { type: 'number', title: 'Share (%)', minimum: 0, maximum: 100 },
    colour: { type: 'string', title: 'Colour', 'x-control': 'color' },
  }), 2, MAX_CATEGORIES, { title: 'Categories' }),
  caption: { type: 'string', title: 'One-line caption' },
});

const cat = (name, pct, colour) => ({ name, pct, colour });

const presets = [
  {
    name: 'The 50/30/20 rule',
    params: {
      title: 'The 50/30/20 rule', income: 2000, currency: '£',
      categories: [cat('Needs', 50, '#2dd4bf'), cat('Wants', 30, '#818cf8'), cat('Savings', 20, '#fbbf24')],
      caption: 'Half of take-home pay for needs, under a third for wants and a fifth put aside: a simple place to start.',
    },
  },
  {
    name: 'Where the salary goes',
    params: {
      title: 'Where the salary goes', income: 2500, currency: '£',
      categories: [cat('Rent', 35), cat('Bills and food', 25), cat('Transport', 10), cat('Going out', 15), cat('Savings', 15)],
      caption: 'Drag the sliders until the note says fully allocated.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'bd'),
    r('.pg-bd-grid', 'display:grid;grid-template-columns:160px 1fr;gap:1.2rem;align-items:center'),
    '@media (max-width:520px){',
    r('.pg-bd-grid', 'grid-template-columns:1fr'),
    r('.pg-bd-donut', 'margin:0 auto'),
    '}',
    r('.pg-bd-donut', 'display:block;width:160px;height:160px'),
    r('.pg-bd-seg', 'transition:stroke-dasharray .35s ease-out,stroke-dashoffset .35s ease-out'),
    r('.pg-bd-field label', 'display:flex;align-items:center;gap:.5rem'),
    r('.pg-bd-sw', 'width:.8rem;height:.8rem;border-radius:3px;flex:none'),
    r('.pg-bd-field b', 'margin-left:auto;font-weight:600;font-variant-numeric:tabular-nums;color:var(--ink,#e9eef8)'),
    r('.pg-bd-slider', 'width:100%'),
    r('.pg-bd-foot', 'display:flex;flex-wrap:wrap;justify-content:space-between;gap:.6rem;margin-top:.9rem;padding-top:.6rem;'
      + 'border-top:1px solid var(--line,#23304a);font-size:.9rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-bd-note.is-over', 'color:#fbbf24'),
    r('.pg-bd-note.is-full', 'color:#2dd4bf'),
    r('.pg-bd-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-bd-reduce', '.pg-bd-seg', 'transition:none'),
  ].join('\n');
}

function script(b) {
  return [
    GROUP_WHOLE_JS,
    'var INCOME=' + scriptJson(b.income) + ',CUR=' + scriptJson(b.currency) + ',C=2*Math.PI*' + RADIUS + ';',
    "var sliders=$$('[data-key]'),segs=$$('.pg-bd-seg'),total=$('[data-role=\"total\"]'),note=$('[data-role=\"note\"]');",
    'if(!total||!note||sliders.length!==segs.length)return;',
    reduceJs('bd'),
    'function money(v){return CUR+group(v);}',
    'function r2(v){return String(Math.round(v*100)/100);}',
    'function show(){var sum=0,at=0;',
    'sliders.forEach(function(s,i){var pct=Math.max(0,Math.min(100,Math.round(Number(s.value)||0))),len=C*pct/100;sum+=pct;',
    "segs[i].setAttribute('stroke-dasharray',r2(len)+' '+r2(C));segs[i].setAttribute('stroke-dashoffset',r2(-at));at+=len;",
    "var out=$('[data-val=\"'+s.getAttribute('data-key')+'\"]');if(out)out.textContent=pct+'% · '+money(INCOME*pct/100);});",
    "total.textContent=sum+'%';",
    "note.className='pg-bd-note'+(sum>100?' is-over':sum===100?' is-full':'');",
    "note.textContent=sum<100?(100-sum)+'% unallocated':sum>100?'over by '+(sum-100)+'%':'fully allocated';}",
    "sliders.forEach(function(s){s.addEventListener('input',show);});",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const b = budgetOf(p);
  const segs = b.categories.map((c) => '<circle class="pg-bd-seg" cx="60" cy="60" r="' + RADIUS + '" fill="none" stroke="' + c.colour
    + '" stroke-width="14" stroke-dasharray="0 264" stroke-dashoffset="0"/>').join('');
  const donut = '<svg class="pg-bd-donut" viewBox="0 0 120 120" role="img" aria-label="' + esc(b.categories.map((c) => c.name).join(', ') || 'Budget') + '">'
    + '<circle cx="60" cy="60" r="' + RADIUS + '" fill="none" stroke="rgba(140,160,200,.14)" stroke-width="14"/>'
    + '<g transform="rotate(-90 60 60)">' + segs + '</g>'
    + '<text x="60" y="62" text-anchor="middle" font-size="15" font-weight="700" fill="#e9eef8" data-role="total">100%</text>'
    + '<text x="60" y="76" text-anchor="middle" font-size="8" fill="#9fb3c8">allocated</text>'
    + '</svg>';
  const rows = b.categories.map((c, i) => fieldSlider(id, 'bd', 'c' + i, c.name, { min: 0, max: 100, step: 1, value: c.pct, style: 'accent-color:' + c.colour },
    false, '<span class="pg-bd-sw" style="background:' + c.colour + '"></span>')).join('');
  const html = '<div class="pg-stage">'
    + titleHtml('bd', p.title)
    + '<div class="pg-bd-grid">' + donut + '<div class="pg-controls">' + rows + '</div></div>'
    + '<div class="pg-bd-foot"><span>Income <b>' + esc(b.currency + Math.round(b.income).toLocaleString('en-GB')) + '</b></span>'
    + '<span class="pg-bd-note" data-role="note" aria-live="polite"></span></div>'
    + captionHtml('bd', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(b) };
}

export default Object.freeze({
  id: 'budget-donut',
  name: 'Budget split',
  category: 'tool',
  description: 'Split an income across categories with sliders and watch the donut and the cash amounts update live.',
  paramsSchema,
  presets,
  build,
});

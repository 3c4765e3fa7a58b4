// Recipe scaler: drag the servings and every quantity scales with them.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, listOf, str, isRecord, list, toNum, clampRound, fieldSlider, fieldSliderRules, rules, titleHtml, titleRule, captionHtml } from './helpers.js';

const MAX_INGREDIENTS = 14;

// Base servings at least 1 (missing or 0: 4); the first fourteen ingredients with a finite quantity.
export function recipeOf(p = {}) {
  const base = clampRound(p.baseServings, 1, Infinity, 4, true);
  const ingredients = list(p.ingredients).slice(0, MAX_INGREDIENTS).filter(isRecord)
    .map((i) => ({ name: str(i.name), qty: toNum(i.qty), unit: str(i.unit) }))
    .filter((i) => Number.isFinite(i.qty));
  return { base, ingredients };
}

const paramsSchema = objectOf(['ingredients'], {
  title: { type: 'string', title: 'Optional label above the recipe', 'x-inline': true },
  baseServings: { type: 'integer', title: 'Servings the quantities are for', default: 4, minimum: 1 },
  caption: { type: 'string', title: 'One-line caption' },
  ingredients: listOf(objectOf(['name', 'qty', 'unit'], {
    name: { type: 'string', title: 'Ingredient' },
    qty: { type: 'number', title: 'Quantity' },
    unit: { type: 'string', title: 'Unit (e.g. g, ml, tsp)' },
  }), 1, MAX_INGREDIENTS, { title: 'Ingredients' }),
});

const ing = (name, qty, unit) => ({ name, qty, unit });

const presets = [
  {
    name: 'American pancakes',
    params: {
      title: 'American pancakes', baseServings: 4,
      ingredients: [
        ing('Plain flour', 200, 'g'), ing('Baking powder', 2, 'tsp'), ing('Caster sugar', 1, 'tbsp'), ing('Salt', 0.5, 'tsp'),
        ing('Eggs', 2, ''), ing('Milk', 300, 'ml'), ing('Melted butter', 25, 'g'),
      ],
      caption: 'Makes about three pancakes a serving; rest the batter for ten minutes before cooking.',
    },
  },
  {
    name: 'Negroni',
    params: {
      title: 'Negroni', baseServings: 1,
      ingredients: [ing('Gin', 25, 'ml'), ing('Campari', 25, 'ml'), ing('Sweet vermouth', 25, 'ml'), ing('Orange slice', 1, '')],
      caption: 'Equal parts, stirred over ice and served in a tumbler.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'rs'),
    ...fieldSliderRules(r, 'rs'),
    r('.pg-rs-list', 'list-style:none;margin:.8rem 0 0;padding:0;border-top:1px solid var(--line,#23304a)'),
    r('.pg-rs-item', 'display:flex;justify-content:space-between;gap:1rem;padding:.4rem 0;border-bottom:1px solid var(--line,#23304a);color:var(--ink,#e9eef8)'),
    r('.pg-rs-qty', 'color:#fbbf24;font-variant-numeric:tabular-nums'),
    r('.pg-rs-unit', 'margin-left:.25rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-rs-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script(r) {
  return [
    'var BASE=' + r.base + ',QTY=' + scriptJson(r.ingredients.map((i) => i.qty)) + ';',
    "var slider=$('[data-key=\"servings\"]'),label=$('[data-val=\"servings\"]'),qs=$$('.pg-rs-qty');",
    'if(!slider||!label)return;',
    "function fmt(v){if(!isFinite(v))return '0';var r=Math.round(v*10)/10;if(r===0)r=0;return r%1===0?String(r):r.toFixed(1);}",
    'function show(){var n=Math.max(1,Math.round(Number(slider.value))||1);',
    "label.textContent='for '+n+' serving'+(n===1?'':'s');",
    'for(var i=0;i<qs.length;i++)qs[i].textContent=fmt(QTY[i]*n/BASE);}',
    "slider.addEventListener('input',show);",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const r = recipeOf(p);
  const items = r.ingredients.map((i) => '<li class="pg-rs-item"><span>' + esc(i.name) + '</span><span><b class="pg-rs-qty">'
    + esc(String(i.qty)) + '</b>' + (i.unit ? '<span class="pg-rs-unit">' + esc(i.unit) + '</span>' : '') + '</span></li>').join('');
  const html = '<div class="pg-stage">'
    + titleHtml('rs', p.title)
    + '<div class="pg-controls">' + fieldSlider(id, 'rs', 'servings', 'Servings', { min: 1, max: 24, step: 1, value: Math.min(24, r.base) }) + '</div>'
    + '<ul class="pg-rs-list">' + items + '</ul>'
    + captionHtml('rs', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(r) };
}

export default Object.freeze({
  id: 'recipe-scaler',
  name: 'Recipe scaler',
  category: 'tool',
  description: 'Scale a recipe’s ingredients up or down by dragging the servings slider.',
  paramsSchema,
  presets,
  build,
});

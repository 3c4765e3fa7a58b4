// Formula calculator: inputs (a slider and a number box each) feed author formulas shown as results.
// Formulas compile in the reader's browser; one that does not compile, or cannot be evaluated, shows "–".
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { FORMULA_SCRIPT, sliderSchema } from './formula.js';
import { objectOf, listOf, str, isRecord, list, numOr, clamp, clampRound, rules } from './helpers.js';

const MAX_INPUTS = 5;
const MAX_OUTPUTS = 4;
const STATUS = 'One formula could not be calculated with these values.';

// The first five inputs: keys made of letters, digits, "_" and "$" (missing: "v" + position, a repeat
// gains a suffix so ids stay unique); bounds 0 to 100 when missing, in order; step 1; value 0, kept inside.
export function inputsOf(inputs) {
  const seen = new Set();
  return list(inputs).filter(isRecord).slice(0, MAX_INPUTS).map((inp, i) => {
    let key = typeof inp.key === 'string' && inp.key !== '' ? inp.key.replace(/[^A-Za-z0-9_$]/g, '_') : 'v' + i;
    for (let n = 2; seen.has(key); n++) key = key.replace(/_\d+$/, '') + '_' + n;
    seen.add(key);
    const a = numOr(inp.min, 0);
    const b = numOr(inp.max, 100);
    const [min, max] = a <= b ? [a, b] : [b, a];
    const step = numOr(inp.step, 1) > 0 ? numOr(inp.step, 1) : 1;
    return { key, label: str(inp.label), min, max, step, value: clamp(numOr(inp.value, 0), min, max), unit: str(inp.unit) };
  });
}

// The first four outputs; decimals clamped to 0..6, anything else counting as 0.
export function outputsOf(outputs) {
  return list(outputs).filter(isRecord).slice(0, MAX_OUTPUTS).map((o) => ({
    label: str(o.label), expr: str(o.expr), prefix: str(o.prefix), unit: str(o.unit), decimals: clampRound(o.decimals, 0, 6, 0),
  }));
}

const paramsSchema = objectOf(['inputs', 'outputs'], {
  prompt: { type: 'string', title: 'Instruction line' },
  inputs: listOf({
    ...sliderSchema,
    properties: { ...sliderSchema.properties, key: { type: 'string', title: 'Variable name (letters/numbers/underscore)' } },
  }, 1, MAX_INPUTS, { title: 'Inputs' }),
  outputs: listOf(objectOf(['label', 'expr'], {
    label: { type: 'string', title: 'Label' },
    expr: { type: 'string', title: 'Formula using the variable names and Math.*' },
    prefix: { type: 'string', title: 'Prefix', default: '' },
    unit: { type: 'string', title: 'Unit', default: '' },
    decimals: { type: 'integer', title: 'Decimals', default: 2, minimum: 0, maximum: 6 },
  }), 1, MAX_OUTPUTS, { title: 'Calculated outputs' }),
  note: { type: 'string', title: 'Optional explanation or caveat', 'x-control': 'textarea' },
});

const presets = [
  {
    name: 'Freelance project estimate',
    params: {
      title: 'What should I quote?',
      prompt: 'Set the size of the job and your day rate.',
      inputs: [
        { key: 'days', label: 'Days of work', min: 1, max: 60, value: 10, step: 1, unit: 'days' },
        { key: 'rate', label: 'Day rate', min: 100, max: 1000, value: 350, step: 25, unit: '£ a day' },
        { key: 'buffer', label: 'Buffer for revisions', min: 0, max: 50, value: 15, step: 5, unit: '%' },
      ],
      outputs: [
        { label: 'Base fee', expr: 'days * rate', prefix: '£', unit: '', decimals: 0 },
        { label: 'Quote with buffer', expr: 'days * rate * (1 + buffer/100)', prefix: '£', unit: '', decimals: 0 },
      ],
      note: 'The buffer covers the revisions, calls and admin that every project brings.',
      caption: 'A starting point for a quote, before expenses and tax.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-fc-prompt', 'margin:0 0 .8rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-fc-grid', 'display:grid;grid-template-columns:1fr 1fr;gap:1.2rem;align-items:start'),
    '@media (max-width:620px){',
    r('.pg-fc-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-fc-field', 'margin-top:0'),
    r('.pg-fc-field + .pg-fc-field', 'margin-top:.8rem'),
    r('.pg-fc-pair', 'display:flex;align-items:center;gap:.5rem'),
    r('.pg-fc-range', 'flex:1;min-width:0;accent-color:#2dd4bf'),
    r('.pg-fc-num', 'width:5.5rem;min-height:40px;font-size:16px;padding:.2rem .4rem;border-radius:8px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.06);color:var(--ink,#e9eef8)'),
    r('.pg-fc-unit', 'min-width:3.2rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-fc-results', 'display:grid;gap:.6rem'),
    r('.pg-fc-card', 'border:1px solid var(--line,#23304a);border-radius:12px;padding:.6rem .8rem;background:rgba(34,211,238,.06)'),
    r('.pg-fc-card span', 'display:block;font-size:.75rem;letter-spacing:.04em;text-transform:uppercase;color:var(--ink-faint,#717d99)'),
    r('.pg-fc-card b', 'display:block;margin-top:.15rem;font-size:1.35rem;font-variant-numeric:tabular-nums;color:#22d3ee'),
    r('.pg-fc-note', 'margin:.8rem 0 0;font-size:.85rem;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-fc-status', 'margin-top:.5rem;min-height:1.2em;font-size:.85rem;color:#fb7185'),
  ].join('\n');
}

// Typing below the minimum (or a half-typed number) counts as the minimum at once and is written
// back when the box is left, so a reader can still type a larger number digit by digit.
function script(inputs, outputs) {
  return [
    FORMULA_SCRIPT,
    'var INS=' + scriptJson(inputs) + ',OUTS=' + scriptJson(outputs) + ',STATUS=' + scriptJson(STATUS) + ';',
    "var status=$('[data-role=\"status\"]'),cards=$$('[data-out]');",
    'if(!status)return;',
    'var keys=INS.map(function(d){return d.key;}),V={};',
    "var fns=OUTS.map(function(o){return compile(o.expr,keys,['V','Math'],'',NaN);});",
    "var pairs=INS.map(function(d){return {d:d,range:$('[data-key=\"'+d.key+'\"]'),num:$('[data-num=\"'+d.key+'\"]')};});",
    'function cl(d,v){return Math.max(d.min,Math.min(d.max,v));}',
    'function compute(){var bad=false;',
    'OUTS.forEach(function(o,i){var v=fns[i](V,Math),n=typeof v===\'number\'?v:NaN,el=cards[i];',
    "if(!isFinite(n))bad=true;if(el)el.textContent=isFinite(n)?o.prefix+n.toFixed(o.decimals)+o.unit:'–';});",
    "status.textContent=bad?STATUS:'';}",
    'pairs.forEach(function(p){var d=p.d;V[d.key]=d.value;',
    "if(p.range)p.range.addEventListener('input',function(){var v=cl(d,Number(p.range.value)||0);V[d.key]=v;if(p.num)p.num.value=String(v);compute();});",
    'if(!p.num)return;',
    "p.num.addEventListener('input',function(){var raw=p.num.value,n=Number(raw),v=raw===''||!isFinite(n)?d.min:cl(d,n);",
    'V[d.key]=v;if(p.range)p.range.value=String(v);if(raw!==\'\'&&isFinite(n)&&n>d.max)p.num.value=String(v);compute();});',
    "p.num.addEventListener('change',function(){p.num.value=String(V[d.key]);});",
    '});',
    'compute();',
  ].join('\n');
}

function field(id, d) {
  const attrs = ' min="' + scriptJson(d.min) + '" max="' + scriptJson(d.max) + '" step="' + scriptJson(d.step) + '" value="' + scriptJson(d.value) + '"';
  const nid = id + '-' + d.key + '-num';
  return '<div class="pg-field pg-fc-field"><label for="' + esc(nid) + '">' + esc(d.label) + '</label><div class="pg-fc-pair">'
    + '<input type="range" class="pg-fc-range" data-key="' + esc(d.key) + '"' + attrs + ' aria-label="' + esc(d.label) + '">'
    + '<input type="number" class="pg-fc-num" id="' + esc(nid) + '" data-num="' + esc(d.key) + '"' + attrs + '>'
    + (d.unit ? '<span class="pg-fc-unit">' + esc(d.unit) + '</span>' : '')
    + '</div></div>';
}

function build(params, id) {
  const p = params || {};
  const inputs = inputsOf(p.inputs);
  const outputs = outputsOf(p.outputs);
  const cards = outputs.map((o, i) => '<div class="pg-fc-card"><span>' + esc(o.label) + '</span><b class="pg-readout" data-out="' + i + '">–</b></div>').join('');
  const html = '<div class="pg-stage">'
    + (str(p.prompt) ? '<p class="pg-fc-prompt">' + esc(p.prompt) + '</p>' : '')
    + '<div class="pg-fc-grid"><div class="pg-controls pg-fc-inputs">' + inputs.map((d) => field(id, d)).join('') + '</div>'
    + '<div class="pg-fc-results">' + cards + '</div></div>'
    + (str(p.note) ? '<p class="pg-fc-note">' + esc(p.note) + '</p>' : '')
    + '<div class="pg-fc-status" data-role="status" aria-live="polite"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(inputs, outputs) };
}

export default Object.freeze({
  id: 'formula-calculator',
  name: 'Formula calculator',
  category: 'tool',
  description: 'Configurable inputs and calculated outputs — turn a post into an estimator, planner or comparison tool.',
  paramsSchema,
  presets,
  build,
});

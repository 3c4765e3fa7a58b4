// Poll: a question with tappable options; the pick is marked and, in bars mode, an author-set split shown.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { toNum, isRecord, textOr as text } from './helpers.js';

const MAX_OPTIONS = 8;

export function cleanOptions(options) {
  return (Array.isArray(options) ? options : []).slice(0, MAX_OPTIONS).map((o) => {
    if (typeof o === 'string') return { label: o, weight: 0 };
    const r = isRecord(o) ? o : {};
    return { label: r.label == null ? '' : String(r.label), weight: toNum(r.weight, 0) };
  }).filter((o) => o.label !== '');
}

// Each weight's share of the positive total, in whole percent; all 0 when nothing is positive.
export function shares(options) {
  const sum = options.reduce((s, o) => s + Math.max(0, o.weight), 0);
  return options.map((o) => (sum > 0 ? Math.round((Math.max(0, o.weight) / sum) * 100) : 0));
}

const presets = [
  {
    name: 'Reader opinion (pick only)',
    params: {
      question: 'How do you read long articles?',
      options: [
        { label: 'In one sitting' },
        { label: 'In short bursts over a day or two' },
        { label: 'I save them and rarely go back' },
        { label: 'I skim the headings and the end' },
      ],
      note: 'There is no right answer, and nothing is recorded.',
    },
  },
  {
    name: 'Survey result (bars)',
    params: {
      question: 'How do you mostly get to work?',
      showResults: 'bars',
      options: [
        { label: 'Car or van', weight: 46 },
        { label: 'Working from home', weight: 31 },
        { label: 'Bus, train or tram', weight: 18 },
        { label: 'Walking or cycling', weight: 5 },
      ],
      note: 'Illustrative split for an imagined town, not live results.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['question', 'options'],
  properties: {
    question: { type: 'string', title: 'The question shown above the options' },
    options: {
      type: 'array', title: 'The options', minItems: 2, maxItems: MAX_OPTIONS,
      items: {
        type: 'object', additionalProperties: false, required: ['label'],
        properties: {
          label: { type: 'string', title: 'Option text' },
          weight: { type: 'number', title: 'Illustrative share for the bars (0–100), author-set', minimum: 0, maximum: 100 },
        },
      },
    },
    showResults: {
      type: 'string', enum: ['none', 'bars'], default: 'none',
      title: 'After a tap: highlight the pick only (none) or also reveal author-set bars',
    },
    note: { type: 'string', title: 'Optional caption under the poll (e.g. where the figures came from)' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-poll-q', 'font-weight:600;color:var(--ink,#e9eef8);font-size:1.05rem;margin:0 0 .7rem'),
    r('.pg-poll-list', 'display:grid;gap:.45rem'),
    r('.pg-poll-opt', 'position:relative;overflow:hidden;display:flex;align-items:center;gap:.7rem;min-height:48px;width:100%;text-align:left;'
      + 'padding:.5rem .8rem;border-radius:12px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);'
      + 'color:var(--ink,#e9eef8);font:inherit;cursor:pointer'),
    r('.pg-poll-opt:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-poll-opt > span', 'position:relative'),
    r('.pg-poll-opt > .pg-poll-bar', 'position:absolute;left:0;top:0;bottom:0;width:0;'
      + 'background:linear-gradient(90deg,rgba(45,212,191,.14),rgba(129,140,248,.2));transition:width .6s cubic-bezier(.2,.7,.2,1)'),
    r('.pg-poll-mark', 'flex:none;width:18px;height:18px;border-radius:50%;border:2px solid var(--ink-faint,#717d99);box-sizing:border-box'),
    r('.pg-poll-label', 'flex:1'),
    r('.pg-poll-you', 'display:none;color:#2dd4bf;font-weight:600'),
    r('.pg-poll-pct', 'color:#22d3ee;font-weight:700;font-variant-numeric:tabular-nums;opacity:0;transition:opacity .3s'),
    r('.pg-poll-opt.is-picked', 'border-color:#22d3ee;background:rgba(34,211,238,.08)'),
    r('.pg-poll-opt.is-picked .pg-poll-mark', 'border-color:#22d3ee;background:radial-gradient(circle,#22d3ee 0 4px,transparent 5px)'),
    r('.pg-poll-opt.is-picked .pg-poll-you', 'display:inline'),
    '#' + id + '.pg-poll-shown .pg-poll-pct{opacity:1}',
    '#' + id + '.pg-poll-shown .pg-poll-bar{border-right:2px solid #22d3ee}',
    r('.pg-poll-readout', 'margin-top:.8rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-poll-readout b', 'color:var(--ink,#e9eef8)'),
    r('.pg-poll-note', 'margin-top:.5rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-poll-reduce .pg-poll-bar,#' + id + '.pg-poll-reduce .pg-poll-pct{transition:none}',
  ].join('\n');
}

function script(options, bars) {
  return [
    'var OPTS=' + scriptJson(options) + ',BARS=' + scriptJson(bars) + ';',
    "var opts=$$('[data-role=\"opt\"]'),readout=$('[data-role=\"readout\"]');",
    'if(!opts.length||!readout)return;',
    "if(reduced)root.classList.add('pg-poll-reduce');",
    'var picked=-1,shown=false;',
    'function reveal(){shown=true;root.classList.add(\'pg-poll-shown\');',
    "opts.forEach(function(o,i){var bar=o.querySelector('[data-role=\"bar\"]');if(bar)bar.style.width=OPTS[i].share+'%';});}",
    'function choose(i){picked=i;',
    "opts.forEach(function(o,j){o.classList.toggle('is-picked',j===i);o.setAttribute('aria-checked',j===i?'true':'false');o.setAttribute('tabindex',j===i?'0':'-1');});",
    'if(BARS&&!shown)reveal();',
    "readout.textContent='You chose ';var b=document.createElement('b');b.textContent=OPTS[i].label;readout.appendChild(b);",
    "readout.appendChild(document.createTextNode(BARS?' ('+OPTS[i].share+'% of the illustrative split).':'.'));}",
    'opts.forEach(function(o,i){',
    "o.addEventListener('click',function(){choose(i);});",
    "o.addEventListener('keydown',function(e){var k=e.key,n=opts.length,to=-1;",
    "if(k==='Enter'||k===' '||k==='Spacebar')to=i;else if(k==='ArrowDown'||k==='ArrowRight'||k==='Down'||k==='Right')to=(i+1)%n;",
    "else if(k==='ArrowUp'||k==='ArrowLeft'||k==='Up'||k==='Left')to=(i-1+n)%n;",
    'if(to<0)return;e.preventDefault();choose(to);opts[to].focus();});',
    '});',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const question = text(p.question);
  const bars = p.showResults === 'bars';
  const note = text(p.note);
  const list = cleanOptions(p.options);
  const split = shares(list);
  const options = list.map((o, i) => ({ label: o.label, share: split[i] }));
  const named = question ? ' aria-labelledby="' + id + '-q"' : ' aria-label="Poll"';
  const buttons = options.map((o, i) => '<button type="button" class="pg-poll-opt" data-role="opt" role="radio" aria-checked="false"'
    + ' tabindex="' + (i ? '-1' : '0') + '">'
    + '<span class="pg-poll-bar" data-role="bar"></span><span class="pg-poll-mark"></span>'
    + '<span class="pg-poll-label">' + esc(o.label) + '<span class="pg-poll-you"> — you chose</span></span>'
    + (bars ? '<span class="pg-poll-pct" data-role="pct">' + o.share + '%</span>' : '')
    + '</button>').join('');
  const html = '<div class="pg-stage">'
    + (question ? '<div class="pg-poll-q" id="' + id + '-q">' + esc(question) + '</div>' : '')
    + '<div class="pg-poll-list" data-role="list" role="radiogroup"' + named + '>' + buttons + '</div>'
    + '<div class="pg-readout pg-poll-readout" data-role="readout" aria-live="polite">Tap an option to choose.</div>'
    + (note ? '<div class="pg-poll-note">' + esc(note) + '</div>' : '')
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(options, bars) };
}

export default Object.freeze({
  id: 'poll',
  name: 'Poll',
  category: 'interactive',
  description: 'A question with tappable options. Tapping marks the reader\'s pick; optionally reveals an author-supplied distribution as bars (no live voting — there is no backend).',
  paramsSchema,
  presets,
  build,
});

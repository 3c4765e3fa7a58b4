// A / B toggle: two states behind a pill switch, each with its own readouts, caption and accent.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { str, list, isRecord, objectOf, listOf, TEXT, rules, textDiv } from './helpers.js';

const CYAN = '#22d3ee';

// A state as the script shows it; a missing one is empty, with the cyan accent.
export function abState(s) {
  const r = isRecord(s) ? s : {};
  return {
    label: str(r.label),
    accent: typeof r.accent === 'string' && r.accent.trim() !== '' ? r.accent : CYAN,
    readouts: list(r.readouts).filter(isRecord).slice(0, 6).map((x) => ({ label: str(x.label), value: str(x.value) })),
    caption: str(r.caption),
  };
}

const stateSchema = objectOf(['label', 'readouts', 'caption'], {
  label: { type: 'string', title: 'Button label' },
  accent: { type: 'string', title: 'Accent colour (hex)', default: CYAN, 'x-control': 'color' },
  readouts: listOf(objectOf(['label', 'value'], { label: TEXT, value: TEXT }), 0, 6, { title: 'Readout rows' }),
  caption: { type: 'string', title: 'One-line caption' },
});

const paramsSchema = objectOf(['stateA', 'stateB'], {
  title: { type: 'string', title: 'Optional label above the toggle' },
  stateA: stateSchema,
  stateB: stateSchema,
});

const row = (label, value) => ({ label, value });

const presets = [
  {
    name: 'Cloud vs on-device',
    params: {
      title: 'Where does the model run?',
      stateA: {
        label: 'Cloud', accent: '#22d3ee',
        readouts: [row('Model size', 'As large as the provider can serve'), row('Needs a connection', 'Yes'),
          row('Your text leaves the device', 'Yes'), row('Cost', 'Per request, paid by someone')],
        caption: 'Bigger models and no download, at the price of sending your data away.',
      },
      stateB: {
        label: 'On-device', accent: '#2dd4bf',
        readouts: [row('Model size', 'Limited by memory and battery'), row('Needs a connection', 'No'),
          row('Your text leaves the device', 'No'), row('Cost', 'The download, then nothing')],
        caption: 'Private and offline, but the model has to fit in your pocket.',
      },
    },
  },
  {
    name: 'Film vs digital',
    params: {
      title: 'Shooting on film or digital',
      stateA: {
        label: 'Film', accent: '#fbbf24',
        readouts: [row('Shots per roll', '36 on a standard 35 mm roll'), row('See the picture', 'After developing'),
          row('Cost per shot', 'Film and processing'), row('Highlights', 'Colour negative holds them well')],
        caption: 'Every frame costs something, so you take fewer and think about each.',
      },
      stateB: {
        label: 'Digital', accent: '#818cf8',
        readouts: [row('Shots per card', 'Thousands'), row('See the picture', 'At once'),
          row('Cost per shot', 'Next to nothing'), row('Highlights', 'Clip suddenly when overexposed')],
        caption: 'Free to experiment, and you know at once whether you got it.',
      },
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-ab-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .6rem'),
    r('.pg-ab-toggle', 'display:inline-flex;padding:3px;gap:3px;border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06)'),
    r('.pg-ab-toggle button', 'min-height:38px;min-width:6rem;padding:.35rem 1.1rem;border-radius:999px;border:1px solid transparent;background:transparent;'
      + 'color:var(--ink-dim,#cdd6e6);font:600 .88rem system-ui;cursor:pointer'),
    r('.pg-ab-toggle button:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-ab-toggle .is-active', 'border-color:var(--pg-ab-accent,#22d3ee);color:var(--pg-ab-accent,#22d3ee);background:rgba(140,160,200,.1)'),
    r('.pg-ab-panel', 'margin-top:.9rem;padding:.8rem 1rem;border:1px solid var(--line,#23304a);border-radius:14px;background:rgba(140,160,200,.04)'),
    r('.pg-ab-list', 'margin:0'),
    r('.pg-ab-row', 'display:flex;justify-content:space-between;gap:1rem;padding:.4rem 0;border-bottom:1px dashed var(--line,#23304a)'),
    r('.pg-ab-row dt', 'color:var(--ink-faint,#717d99)'),
    r('.pg-ab-row dd', 'margin:0;text-align:right;font-weight:600;color:var(--pg-ab-accent,#22d3ee)'),
    r('.pg-ab-caption', 'margin:.7rem 0 0;color:var(--ink-dim,#cdd6e6);font-size:.9rem'),
  ].join('\n');
}

function script(states) {
  return [
    'var STATES=' + scriptJson(states) + ';',
    "var btns=[$('[data-role=\"a\"]'),$('[data-role=\"b\"]')],list=$('[data-role=\"readouts\"]'),cap=$('[data-role=\"caption\"]');",
    'if(!btns[0]||!btns[1]||!list||!cap)return;',
    'function pick(k){',
    'var s=STATES[k];',
    "btns.forEach(function(b,i){b.classList[i===k?'add':'remove']('is-active');b.setAttribute('aria-pressed',i===k?'true':'false');});",
    "root.style.setProperty('--pg-ab-accent',s.accent);",
    "list.innerHTML='';",
    "s.readouts.forEach(function(r){var d=document.createElement('div');d.className='pg-ab-row';",
    "var t=document.createElement('dt');t.textContent=r.label;var v=document.createElement('dd');v.textContent=r.value;",
    'd.appendChild(t);d.appendChild(v);list.appendChild(d);});',
    'cap.textContent=s.caption;',
    '}',
    "btns.forEach(function(b,i){b.addEventListener('click',function(){pick(i);});});",
    'pick(0);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const states = [abState(p.stateA), abState(p.stateB)];
  const html = '<div class="pg-stage">'
    + textDiv('pg-ab-title', str(p.title))
    + '<div class="pg-ab-toggle" role="group" aria-label="Choose a state">'
    + '<button type="button" class="is-active" data-role="a" aria-pressed="true">' + esc(states[0].label) + '</button>'
    + '<button type="button" data-role="b" aria-pressed="false">' + esc(states[1].label) + '</button></div>'
    + '<div class="pg-ab-panel" data-role="panel" aria-live="polite"><dl class="pg-ab-list" data-role="readouts"></dl>'
    + '<p class="pg-ab-caption" data-role="caption"></p></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(states) };
}

export default Object.freeze({
  id: 'toggle-ab',
  name: 'A / B toggle',
  category: 'comparison',
  description: 'Two-state switch with readouts and a caption. For "this vs that" comparisons.',
  paramsSchema,
  presets,
  build,
});

// Image annotator: numbered pins over an image; tapping one shows its caption and counts it as seen.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { toNum, isRecord, textOr as text } from './helpers.js';

const MAX_PINS = 12;
const PROMPT = 'Tap a pin to explore.';
const pct = (v) => Math.min(100, Math.max(0, toNum(v, 50)));

export function cleanPins(pins) {
  return (Array.isArray(pins) ? pins : []).slice(0, MAX_PINS).map((p) => (isRecord(p) ? p : {}))
    .filter((p) => typeof p.label === 'string' && p.label !== '')
    .map((p) => ({ x: pct(p.x), y: pct(p.y), label: p.label, note: text(p.note) }));
}

// A side-on acoustic guitar, drawn for the first preset so that it shows without a file.
const GUITAR = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 240">'
  + '<rect width="400" height="240" fill="#0b1220"/>'
  + '<ellipse cx="95" cy="120" rx="75" ry="85" fill="#b45309" stroke="#78350f" stroke-width="3"/>'
  + '<ellipse cx="185" cy="120" rx="55" ry="65" fill="#b45309" stroke="#78350f" stroke-width="3"/>'
  + '<ellipse cx="120" cy="120" rx="60" ry="70" fill="#b45309"/>'
  + '<circle cx="170" cy="120" r="22" fill="#1c1917" stroke="#fde68a" stroke-width="3"/>'
  + '<rect x="75" y="98" width="14" height="44" rx="3" fill="#292524"/>'
  + '<rect x="235" y="108" width="122" height="24" fill="#44403c"/>'
  + [250, 264, 278, 292, 306, 320, 334, 348].map((x) => '<line x1="' + x + '" y1="108" x2="' + x + '" y2="132" stroke="#d6d3d1" stroke-width="1.5"/>').join('')
  + '<polygon points="355,102 396,94 396,146 355,138" fill="#292524"/>'
  + [[364, 92, 148], [377, 89, 151], [390, 86, 154]].map(([x, a, b]) => '<circle cx="' + x + '" cy="' + a + '" r="4" fill="#d6d3d1"/>'
    + '<circle cx="' + x + '" cy="' + b + '" r="4" fill="#d6d3d1"/>').join('')
  + [0, 1, 2, 3, 4, 5].map((i) => '<line x1="82" y1="' + (111 + i * 3.6) + '" x2="362" y2="' + (111 + i * 3.6) + '" stroke="#e7e5e4" stroke-width=".7"/>').join('')
  + '</svg>';

const pin = (x, y, label, note) => ({ x, y, label, note });

const presets = [
  {
    name: 'Parts of a guitar',
    params: {
      image: 'data:image/svg+xml,' + encodeURIComponent(GUITAR),
      alt: 'An acoustic guitar drawn side on, its neck pointing right',
      prompt: 'Tap a pin to learn that part of the guitar.',
      pins: [
        pin(93, 50, 'Headstock', 'Holds the tuning machines at the far end of the neck.'),
        pin(94, 37, 'Tuning pegs', 'Turning a peg tightens or slackens its string, raising or lowering the note.'),
        pin(72, 50, 'Frets', 'Metal strips across the neck: pressing behind one shortens the string by a semitone step.'),
        pin(42.5, 50, 'Sound hole', 'Lets the sound from the hollow body out towards the listener.'),
        pin(20.5, 50, 'Bridge', 'Anchors the strings and passes their vibration into the top of the body.'),
        pin(24, 82, 'Body', 'The hollow wooden box that makes the strings loud enough to hear.'),
      ],
    },
  },
  {
    name: 'Annotated photo',
    params: {
      image: '/images/posts/a-morning-at-the-harbour/harbour.jpg',
      alt: 'The harbour at low tide, with boats on the mud and the lighthouse behind',
      pins: [
        pin(78, 22, 'Lighthouse', 'Built in 1870; the lamp is now automatic.'),
        pin(35, 64, 'Fishing boats', 'They sit on the mud until the tide comes back in the afternoon.'),
        pin(12, 40, 'Harbour wall', 'Granite blocks, rebuilt after the storm of 1953.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['pins'],
  properties: {
    image: { type: 'string', title: 'Image URL (e.g. /images/posts/<slug>/photo.jpg)' },
    alt: { type: 'string', title: 'Alt text for the image' },
    pins: {
      type: 'array', title: 'The pins', minItems: 1, maxItems: MAX_PINS,
      items: {
        type: 'object', additionalProperties: false, required: ['label'],
        properties: {
          x: { type: 'number', title: 'X position (% from left)', minimum: 0, maximum: 100, default: 50 },
          y: { type: 'number', title: 'Y position (% from top)', minimum: 0, maximum: 100, default: 50 },
          label: { type: 'string', title: 'Name (shown bold in the panel)' },
          note: { type: 'string', title: 'One-line note revealed with it' },
        },
      },
    },
    prompt: { type: 'string', title: 'Prompt shown before the first tap', default: PROMPT },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  const ring = 'pg-anno-ring-' + id;
  return [
    r('.pg-anno-stage', 'position:relative;border-radius:14px;overflow:hidden;border:1px solid var(--line,#23304a);background:#0b1220'),
    r('.pg-anno-stage.is-blank', 'min-height:220px;background-image:linear-gradient(rgba(140,160,200,.08) 1px,transparent 1px),'
      + 'linear-gradient(90deg,rgba(140,160,200,.08) 1px,transparent 1px);background-size:24px 24px'),
    r('.pg-anno-img', 'display:block;width:100%;height:auto'),
    r('.pg-anno-pin', 'position:absolute;width:30px;height:30px;margin:0;padding:0;border-radius:50%;transform:translate(-50%,-50%);'
      + 'border:2px solid #22d3ee;background:rgba(4,6,12,.72);color:#22d3ee;font:700 .8rem system-ui;cursor:pointer;display:grid;place-items:center'),
    r('.pg-anno-pin:focus-visible', 'outline:2px solid #fbbf24;outline-offset:2px'),
    r('.pg-anno-pin.is-seen', 'border-color:#2dd4bf;color:#2dd4bf'),
    r('.pg-anno-pin.is-on', 'background:#22d3ee;border-color:#22d3ee;color:#04121a'),
    r('.pg-anno-pin.ring', 'animation:' + ring + ' 1.6s ease-out'),
    '@keyframes ' + ring + '{0%{box-shadow:0 0 0 0 rgba(34,211,238,.7)}100%{box-shadow:0 0 0 14px rgba(34,211,238,0)}}',
    '#' + id + '.pg-anno-reduce .pg-anno-pin{animation:none}',
    r('.pg-anno-panel', 'margin-top:.7rem;min-height:2.6em;color:var(--ink-dim,#cdd6e6);line-height:1.45'),
    r('.pg-anno-panel b', 'color:var(--ink,#e9eef8)'),
    r('.pg-anno-tally', 'margin-top:.3rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script(pins) {
  return [
    'var PINS=' + scriptJson(pins) + ';',
    "var pins=$$('[data-role=\"pin\"]'),panel=$('[data-role=\"panel\"]'),tally=$('[data-role=\"tally\"]');",
    'if(!pins.length||!panel||!tally)return;',
    "if(reduced)root.classList.add('pg-anno-reduce');",
    'var seen=0;',
    "function count(){tally.textContent=seen+' of '+pins.length+' explored'+(seen===pins.length?' — all found.':'');}",
    'function show(i){var p=pins[i],d=PINS[i],was=p.classList.contains(\'is-on\');',
    "pins.forEach(function(o){o.classList.remove('is-on');o.setAttribute('aria-pressed','false');});",
    "p.classList.add('is-on');p.setAttribute('aria-pressed','true');",
    "if(!p.classList.contains('is-seen')){p.classList.add('is-seen');seen++;count();}",
    "if(!was&&!reduced){p.classList.remove('ring');void p.offsetWidth;p.classList.add('ring');}",
    "panel.textContent='';var b=document.createElement('b');b.textContent=d.label;panel.appendChild(b);",
    "if(d.note)panel.appendChild(document.createTextNode(' — '+d.note));}",
    "pins.forEach(function(p,i){p.addEventListener('click',function(){show(i);});",
    "p.addEventListener('animationend',function(){p.classList.remove('ring');});});",
    'count();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const image = text(p.image);
  const pins = cleanPins(p.pins);
  const buttons = pins.map((d, i) => '<button type="button" class="pg-anno-pin" data-role="pin" aria-pressed="false" aria-label="' + esc(d.label) + '"'
    + ' style="left:' + d.x + '%;top:' + d.y + '%">' + (i + 1) + '</button>').join('');
  const html = '<div class="pg-stage">'
    + '<div class="pg-anno-stage' + (image ? '' : ' is-blank') + '" data-role="stage">'
    + (image ? '<img class="pg-anno-img" src="' + esc(image) + '" alt="' + esc(text(p.alt)) + '" loading="lazy">' : '')
    + buttons + '</div>'
    + '<div class="pg-readout pg-anno-panel" data-role="panel" aria-live="polite">' + esc(text(p.prompt, PROMPT)) + '</div>'
    + '<div class="pg-anno-tally" data-role="tally"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(pins) };
}

export default Object.freeze({
  id: 'image-annotator',
  name: 'Image annotator',
  category: 'diagram',
  description: 'Numbered pins over an image — tap a pin to reveal its caption. For anatomy, kit photos, maps and annotated screenshots.',
  paramsSchema,
  presets,
  build,
});

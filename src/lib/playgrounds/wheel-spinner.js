// Decision wheel: a wheel of up to eight options that spins forwards and stops with the winner under the pointer.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { str, cleanStrings, rules, rootRule, buttonRules, textDiv } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const PALETTE = ['#2dd4bf', '#22d3ee', '#818cf8', '#f472b6', '#fbbf24', '#34d399', '#60a5fa', '#c084fc'];
const R = 90;

// Options as text, trimmed, blanks dropped, at most eight, padded to two with "Option n".
export function wheelOptions(list) {
  const out = cleanStrings(list, 8);
  while (out.length < 2) out.push('Option ' + (out.length + 1));
  return out;
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['options'],
  properties: {
    title: { type: 'string' },
    options: { type: 'array', title: 'Options on the wheel', minItems: 2, maxItems: 8, items: { type: 'string', title: 'Option' } },
  },
};

const presets = [
  { name: 'What\'s for dinner?', params: { title: 'What\'s for dinner tonight?', options: ['Pizza', 'Curry', 'Tacos', 'Stir-fry', 'Pasta', 'Soup and bread'] } },
  { name: 'Yes / No / Ask again', params: { title: 'Should I?', options: ['Yes', 'No', 'Ask again later', 'Definitely', 'Not today'] } },
];

const at = (deg, radius) => {
  const a = (deg * Math.PI) / 180;
  return [100 + radius * Math.sin(a), 100 - radius * Math.cos(a)];
};
const xy = ([x, y]) => x.toFixed(2) + ',' + y.toFixed(2);

// The wedges and labels: angle 0 at twelve o'clock, clockwise; labels never upside down.
export function wheelSvg(options) {
  const n = options.length;
  const span = 360 / n;
  return options.map((label, i) => {
    const a0 = i * span;
    const a1 = (i + 1) * span;
    const mid = a0 + span / 2;
    const d = 'M100,100 L' + xy(at(a0, R)) + ' A' + R + ',' + R + ' 0 ' + (span > 180 ? 1 : 0) + ',1 ' + xy(at(a1, R)) + ' Z';
    const [lx, ly] = at(mid, R * 0.62);
    const turn = mid > 90 && mid < 270 ? mid + 180 : mid;
    const shown = label.length > 14 ? label.slice(0, 13) + '…' : label;
    return '<path d="' + d + '" fill="' + PALETTE[i % PALETTE.length] + '" stroke="#0b1220" stroke-width="1"/>'
      + '<text x="' + lx.toFixed(2) + '" y="' + ly.toFixed(2) + '" text-anchor="middle" dominant-baseline="central" font-size="9" font-weight="700"'
      + ' fill="#0b1220" transform="rotate(' + Number(turn.toFixed(2)) + ' ' + lx.toFixed(2) + ' ' + ly.toFixed(2) + ')">' + esc(shown) + '</text>';
  }).join('');
}

function css(id) {
  const r = rules(id);
  return [
    r('.pg-ws-title', 'font-weight:650;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-ws-svg', 'display:block;width:100%;max-width:260px;height:auto;margin:0 auto'),
    r('.pg-ws-wheel', 'transform-box:view-box;transform-origin:100px 100px;transition:transform 4s cubic-bezier(.17,.67,.18,1)'),
    r('.pg-ws-controls', 'display:flex;justify-content:center;margin-top:.8rem'),
    ...buttonRules(r, '.pg-ws-controls button', '.pg-ws-controls .pg-ws-spin'),
    r('.pg-readout', 'margin-top:.6rem;text-align:center;color:var(--ink-dim,#cdd6e6);min-height:1.5em'),
    r('.pg-readout b', 'color:var(--ink,#e9eef8)'),
    rootRule(id, 'pg-ws-reduce', '.pg-ws-wheel', 'transition:none'),
  ].join('\n');
}

// The target keeps the current angle and adds whole turns plus the step that brings the winner's
// centre under the pointer, so the wheel only ever turns forwards and stops on the wedge announced.
function script(options) {
  return [
    'var OPTS=' + scriptJson(options) + ';',
    'var wheel=$(\'[data-role="wheel"]\'),spin=$(\'[data-role="spin"]\'),out=$(\'[data-role="out"]\');',
    'if(!wheel||!spin||!out)return;',
    "if(reduced)root.classList.add('pg-ws-reduce');",
    LIFECYCLE_SCRIPT,
    'var N=OPTS.length,angle=0,spinning=false,fallback=null;',
    "function turn(a){wheel.style.transform='rotate('+a+'deg)';}",
    "function announce(i){out.textContent='→ ';var b=document.createElement('b');b.textContent=OPTS[i];out.appendChild(b);}",
    'function restFor(i){var m=(i+0.5)*360/N;return ((360-m)%360+360)%360;}',
    "turn(0);",
    'function go(){',
    'if(spinning)return;',
    'var win=Math.min(N-1,Math.floor(Math.random()*N)),rest=restFor(win);',
    'if(reduced){angle=rest;turn(angle);announce(win);return;}',
    "spinning=true;spin.disabled=true;out.textContent='Spinning…';",
    'var turns=5+Math.min(2,Math.floor(Math.random()*3));',
    'angle=angle+turns*360+((rest-angle%360)%360+360)%360;',
    'turn(angle);',
    'var done=false;',
    'function finish(){if(done)return;done=true;spinning=false;life.cancel(fallback);fallback=null;',
    "wheel.removeEventListener('transitionend',onEnd);spin.disabled=false;announce(win);}",
    'function onEnd(e){if(e.target===wheel)finish();}',
    "wheel.addEventListener('transitionend',onEnd);",
    'fallback=life.later(finish,4300);',
    '}',
    "spin.addEventListener('click',go);",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const options = wheelOptions(p.options);
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-ws-title', title)
    + '<svg class="pg-ws-svg" viewBox="0 0 200 200" role="img" aria-label="Decision wheel">'
    + '<g class="pg-ws-wheel" data-role="wheel">' + wheelSvg(options) + '</g>'
    + '<polygon points="100,6 92,24 108,24" fill="#fbbf24" stroke="#0b1220" stroke-width="1.5"/>'
    + '<circle cx="100" cy="100" r="10" fill="#0b1220" stroke="#e9eef8" stroke-width="2"/>'
    + '</svg>'
    + '<div class="pg-controls pg-row pg-ws-controls"><button type="button" class="pg-ws-spin" data-role="spin">Spin</button></div>'
    + '<div class="pg-readout" data-role="out" aria-live="polite">Give it a spin.</div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(options) };
}

export default Object.freeze({
  id: 'wheel-spinner',
  name: 'Decision wheel',
  category: 'game',
  description: 'Spin a wheel of options and let it pick one at random, for when you genuinely cannot decide.',
  paramsSchema,
  presets,
  build,
});

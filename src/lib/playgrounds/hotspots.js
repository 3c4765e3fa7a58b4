// Hotspots: tappable markers over a diagram; each reveals its label and note, with an explored tally.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { sanitise } from '../figures/svg.js';
import { toNum, isRecord, textOr as text } from './helpers.js';

const MAX_SPOTS = 12;
const VIEW_BOX = '0 0 400 300';

export const DEFAULT_BACKDROP = '<rect x="40" y="40" width="320" height="220" rx="24" fill="#0d1626" stroke="#23304a" stroke-width="2"/>'
  + '<circle cx="200" cy="150" r="70" fill="none" stroke="#1c4f4a" stroke-width="2" stroke-dasharray="5 6"/>'
  + '<line x1="40" y1="150" x2="360" y2="150" stroke="#23304a" stroke-width="1"/>'
  + '<line x1="200" y1="40" x2="200" y2="260" stroke="#23304a" stroke-width="1"/>';

// The author's markup comes from a form or an AI answer and is published into the page: it passes
// the figure sanitiser. Absent means the default drawing; an empty string means none.
export function backdrop(svg) {
  if (svg === undefined || svg === null) return DEFAULT_BACKDROP;
  return sanitise(svg);
}

export function cleanSpots(spots) {
  return (Array.isArray(spots) ? spots : []).slice(0, MAX_SPOTS).map((s) => {
    const r = isRecord(s) ? s : {};
    return { x: toNum(r.x, 0), y: toNum(r.y, 0), label: text(r.label), note: text(r.note) };
  });
}

const spot = (x, y, label, note) => ({ x, y, label, note });

const FLOWER = '<path d="M200 290 C200 230 196 200 200 170" stroke="#2dd4bf" stroke-width="6" fill="none" stroke-linecap="round"/>'
  + '<path d="M200 240 C170 232 150 214 146 196 C172 198 192 214 200 240 Z" fill="#1c4f4a"/>'
  + '<ellipse cx="200" cy="70" rx="26" ry="46" fill="#f472b6" opacity=".8"/>'
  + '<ellipse cx="148" cy="116" rx="46" ry="26" fill="#f472b6" opacity=".8"/>'
  + '<ellipse cx="252" cy="116" rx="46" ry="26" fill="#f472b6" opacity=".8"/>'
  + '<ellipse cx="170" cy="160" rx="30" ry="20" fill="#fb7185" opacity=".7"/>'
  + '<ellipse cx="230" cy="160" rx="30" ry="20" fill="#fb7185" opacity=".7"/>'
  + '<circle cx="200" cy="122" r="24" fill="#fbbf24"/>'
  + '<line x1="200" y1="122" x2="186" y2="88" stroke="#fde68a" stroke-width="2"/>'
  + '<line x1="200" y1="122" x2="216" y2="88" stroke="#fde68a" stroke-width="2"/>'
  + '<circle cx="186" cy="86" r="4" fill="#fde68a"/><circle cx="216" cy="86" r="4" fill="#fde68a"/>';

const presets = [
  {
    name: 'Labelled diagram',
    params: {
      title: 'How a cup of coffee is extracted',
      spots: [
        spot(120, 90, 'Grind size', 'Finer grounds expose more surface, so water pulls flavour out faster.'),
        spot(280, 90, 'Water temperature', 'Around 90–96 °C: cooler tastes sour and thin, hotter turns bitter.'),
        spot(200, 150, 'Brew ratio', 'About 60 g of coffee per litre of water is a common starting point.'),
        spot(120, 215, 'Contact time', 'Longer contact extracts more; a pour-over takes three to four minutes.'),
        spot(280, 215, 'Agitation', 'Stirring or swirling evens out extraction across the bed of grounds.'),
      ],
    },
  },
  {
    name: 'Parts of a flower',
    params: {
      title: 'Parts of a flower',
      svg: FLOWER,
      viewBox: '0 0 400 300',
      spots: [
        spot(200, 40, 'Petal', 'Coloured and often scented, petals draw in pollinating insects.'),
        spot(200, 122, 'Stigma and style', 'The sticky stigma catches pollen, which grows down the style to the ovary.'),
        spot(186, 86, 'Stamen', 'The anthers at the tips of the stamens make the pollen.'),
        spot(170, 160, 'Sepal', 'Sepals protected the bud before it opened.'),
        spot(200, 262, 'Stem', 'Carries water up from the roots and sugars from the leaves.'),
        spot(172, 214, 'Leaf', 'Makes food for the plant by photosynthesis.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['spots'],
  properties: {
    title: { type: 'string', title: 'Optional label above the diagram' },
    svg: { type: 'string', title: 'Inline SVG markup for the backdrop (optional)', 'x-control': 'textarea' },
    viewBox: { type: 'string', title: 'SVG viewBox', default: VIEW_BOX },
    spots: {
      type: 'array', minItems: 1, maxItems: MAX_SPOTS,
      items: {
        type: 'object', additionalProperties: false, required: ['x', 'y', 'label'],
        properties: {
          x: { type: 'number', title: 'X in viewBox coordinates' },
          y: { type: 'number', title: 'Y in viewBox coordinates' },
          label: { type: 'string', title: 'Marker label' },
          note: { type: 'string', title: 'Note shown when tapped' },
        },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  const pulse = 'pg-hs-pulse-' + id;
  return [
    r('.pg-hs-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-hs-grid', 'display:grid;grid-template-columns:1.4fr 1fr;gap:1rem;align-items:start'),
    '@media (max-width:620px){',
    r('.pg-hs-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-hs-svg', 'width:100%;height:auto;display:block;background:#04060c;border-radius:12px;border:1px solid var(--line,#23304a)'),
    r('.pg-hs-spot', 'cursor:pointer;outline:none'),
    r('.pg-hs-pulse', 'fill:#22d3ee;opacity:.35;transform-box:fill-box;transform-origin:center;animation:' + pulse + ' 2s ease-out infinite'),
    r('.pg-hs-dot', 'fill:#0b1220;stroke:#22d3ee;stroke-width:2.5;transition:fill .2s,stroke .2s'),
    r('.pg-hs-spot:focus-visible .pg-hs-dot', 'stroke:#fbbf24'),
    r('.pg-hs-spot.seen .pg-hs-pulse', 'animation:none;opacity:0'),
    r('.pg-hs-spot.seen .pg-hs-dot', 'stroke:#2dd4bf'),
    r('.pg-hs-spot.active .pg-hs-dot', 'fill:#22d3ee;stroke:#fff'),
    '@keyframes ' + pulse + '{0%{transform:scale(1);opacity:.45}70%{transform:scale(2.6);opacity:0}100%{transform:scale(2.6);opacity:0}}',
    '@media (prefers-reduced-motion: reduce){',
    r('.pg-hs-pulse', 'animation:none'),
    '}',
    r('.pg-hs-tally', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem;margin-bottom:.6rem'),
    r('.pg-hs-tally b', 'color:#22d3ee'),
    r('.pg-hs-readout', 'border-left:3px solid #22d3ee;padding:.3rem 0 .3rem .8rem;min-height:4.5em'),
    r('.pg-hs-label', 'font-weight:600;color:var(--ink,#e9eef8)'),
    r('.pg-hs-note', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem;margin-top:.25rem;line-height:1.45'),
  ].join('\n');
}

function script(spots) {
  return [
    'var SPOTS=' + scriptJson(spots) + ',NS=\'http://www.w3.org/2000/svg\';',
    "var markers=$('[data-role=\"markers\"]'),explored=$('[data-role=\"explored\"]'),total=$('[data-role=\"total\"]'),",
    "labelEl=$('[data-role=\"label\"]'),noteEl=$('[data-role=\"note\"]');",
    'if(!markers||!explored||!total||!labelEl||!noteEl)return;',
    'total.textContent=String(SPOTS.length);',
    "while(markers.firstChild)markers.removeChild(markers.firstChild);",
    'var seen=0,groups=[];',
    "function circle(r,cls){var c=document.createElementNS(NS,'circle');c.setAttribute('r',String(r));c.setAttribute('class',cls);return c;}",
    'function activate(i){var g=groups[i],s=SPOTS[i];',
    "groups.forEach(function(o){o.classList.remove('active');});g.classList.add('active');",
    "if(!g.classList.contains('seen')){g.classList.add('seen');seen++;explored.textContent=String(seen);}",
    "labelEl.textContent=s.label||('Point '+(i+1));noteEl.textContent=s.note;}",
    'SPOTS.forEach(function(s,i){',
    "var g=document.createElementNS(NS,'g');g.setAttribute('class','pg-hs-spot');g.setAttribute('tabindex','0');g.setAttribute('role','button');",
    "g.setAttribute('aria-label',s.label||('Point '+(i+1)));g.setAttribute('transform','translate('+s.x+' '+s.y+')');",
    "g.appendChild(circle(10,'pg-hs-pulse'));g.appendChild(circle(9,'pg-hs-dot'));",
    "g.addEventListener('click',function(){activate(i);});",
    "g.addEventListener('keydown',function(e){if(e.key==='Enter'||e.key===' '||e.key==='Spacebar'){e.preventDefault();activate(i);}});",
    'markers.appendChild(g);groups.push(g);',
    '});',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const spots = cleanSpots(p.spots);
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-hs-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-hs-grid">'
    + '<svg class="pg-hs-svg" data-role="svg" viewBox="' + esc(text(p.viewBox, VIEW_BOX)) + '" role="group" aria-label="A diagram with tappable hotspots">'
    + '<g data-role="backdrop">' + backdrop(p.svg) + '</g><g data-role="markers"></g></svg>'
    + '<div class="pg-hs-side">'
    + '<div class="pg-hs-tally"><b data-role="explored">0</b> of <span data-role="total">0</span> explored</div>'
    + '<div class="pg-readout pg-hs-readout" data-role="readout" aria-live="polite">'
    + '<div class="pg-hs-label" data-role="label">Tap a marker</div>'
    + '<div class="pg-hs-note" data-role="note">Each point reveals a short note here.</div></div>'
    + '</div></div></div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(spots) };
}

export default Object.freeze({
  id: 'hotspots',
  name: 'Hotspots',
  category: 'interactive',
  description: 'A diagram with tappable markers; tap to highlight and reveal a label + note, with an "x of n explored" tally. Default backdrop replaceable.',
  paramsSchema,
  presets,
  build,
});

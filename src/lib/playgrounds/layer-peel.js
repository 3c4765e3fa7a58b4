// Layer peel: nested rectangles toggled from a legend; the readout names the deepest layer still shown.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textOr as text, textDiv } from './helpers.js';

export function cleanLayers(layers) {
  return (Array.isArray(layers) ? layers : []).map((l, i) => {
    const r = isRecord(l) ? l : {};
    return { name: text(r.name, 'Layer ' + (i + 1)), colour: typeof r.colour === 'string' ? r.colour.trim() : '', note: text(r.note) };
  });
}

const layer = (name, colour, note) => ({ name, colour, note });

const presets = [
  {
    name: 'Forest layers',
    params: {
      title: 'The layers of a rainforest',
      caption: 'Tap a layer in the key to peel it away.',
      layers: [
        layer('Emergent', '#2dd4bf', 'The tallest trees break through the canopy, up to 60 m, in full sun and wind.'),
        layer('Canopy', '#22c55e', 'A dense roof of leaves 30–45 m up, home to most of the forest’s animals.'),
        layer('Understorey', '#15803d', 'Dim and humid: young trees, shrubs and broad-leaved plants wait for a gap in the light.'),
        layer('Forest floor', '#a16207', 'Less than 2 % of the sunlight arrives here; fungi and insects break the leaf litter down fast.'),
      ],
    },
  },
  {
    name: 'Software stack',
    params: {
      title: 'What runs when you open a web page',
      caption: 'Each layer builds on the one inside it.',
      layers: [
        layer('Web page', '#818cf8', 'HTML, CSS and script: what the site’s authors wrote.'),
        layer('Browser engine', '#22d3ee', 'Parses the page, lays it out, paints it and runs its script.'),
        layer('Operating system', '#2dd4bf', 'Shares the processor, memory, network and screen between programs.'),
        layer('Hardware', '#fbbf24', 'The processor, memory and chips that do the actual work.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['layers'],
  properties: {
    title: { type: 'string', title: 'Optional label above the figure' },
    layers: {
      type: 'array', title: 'Layers (outer → inner)', minItems: 2, maxItems: 6,
      items: {
        type: 'object', additionalProperties: false, required: ['name', 'colour'],
        properties: {
          name: { type: 'string' },
          colour: { type: 'string', 'x-control': 'color' },
          note: { type: 'string', title: 'Shown when this is the deepest visible layer' },
        },
      },
    },
    caption: { type: 'string', title: 'One-line caption' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-lp-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-lp-svg', 'display:block;width:100%;max-width:380px;height:auto;margin:0 auto'),
    r('.pg-lp-rect', 'fill:#22d3ee;transition:opacity .25s'),
    r('.pg-lp-name', 'fill:#04121a;font-size:9px;font-weight:700;transition:opacity .25s'),
    r('.pg-lp-rect.off,#' + id + ' .pg-lp-name.off', 'opacity:0'),
    r('.pg-lp-out', 'text-align:center;min-height:2.8em;margin:.6rem auto 0;max-width:34rem;color:var(--ink-dim,#cdd6e6);line-height:1.45'),
    r('.pg-lp-legend', 'display:flex;flex-wrap:wrap;gap:.4rem;justify-content:center;margin-top:.6rem'),
    r('.pg-lp-chip', 'display:inline-flex;align-items:center;gap:.4rem;border-radius:999px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);padding:.3rem .75rem;font:inherit;font-size:.82rem;cursor:pointer;transition:opacity .25s'),
    r('.pg-lp-chip[aria-pressed="false"]', 'opacity:.45;text-decoration:line-through'),
    r('.pg-lp-sw', 'width:12px;height:12px;border-radius:3px;background:#22d3ee;flex:none'),
    r('.pg-lp-cap', 'text-align:center;margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-lp-reduce .pg-lp-rect,#' + id + '.pg-lp-reduce .pg-lp-name,#' + id + '.pg-lp-reduce .pg-lp-chip{transition:none}',
  ].join('\n');
}

function script(layers) {
  return [
    'var LAYERS=' + scriptJson(layers) + ',NS=\'http://www.w3.org/2000/svg\';',
    "var svg=$('[data-role=\"svg\"]'),out=$('[data-role=\"out\"]'),legend=$('[data-role=\"legend\"]');",
    'if(!svg||!out||!legend)return;',
    "if(reduced)root.classList.add('pg-lp-reduce');",
    'var n=LAYERS.length,shown=[],parts=[],chips=[];',
    "while(svg.firstChild)svg.removeChild(svg.firstChild);while(legend.firstChild)legend.removeChild(legend.firstChild);",
    'function r1(v){return Math.round(v*10)/10;}',
    'function readout(){for(var i=n-1;i>=0;i--){if(shown[i]){var l=LAYERS[i];out.textContent=l.note||(\'Down to: \'+l.name);return;}}',
    "out.textContent='All layers peeled away.';}",
    'LAYERS.forEach(function(l,i){',
    'var dx=110/n,dy=66/n,x=r1(15+i*dx),y=r1(15+i*dy);',
    "var rect=document.createElementNS(NS,'rect');rect.setAttribute('class','pg-lp-rect');",
    "rect.setAttribute('x',String(x));rect.setAttribute('y',String(y));rect.setAttribute('width',String(r1(230-2*i*dx)));",
    "rect.setAttribute('height',String(r1(140-2*i*dy)));rect.setAttribute('rx','14');rect.setAttribute('fill-opacity',i===n-1?'0.92':'0.8');",
    'if(l.colour)rect.style.fill=l.colour;',
    "var label=document.createElementNS(NS,'text');label.setAttribute('class','pg-lp-name');",
    "label.setAttribute('x',String(r1(x+10)));label.setAttribute('y',String(r1(y+15)));label.textContent=l.name;",
    'svg.appendChild(rect);svg.appendChild(label);parts.push([rect,label]);shown.push(true);',
    "var chip=document.createElement('button');chip.type='button';chip.className='pg-lp-chip';chip.setAttribute('aria-pressed','true');",
    "var sw=document.createElement('span');sw.className='pg-lp-sw';if(l.colour)sw.style.background=l.colour;",
    'chip.appendChild(sw);chip.appendChild(document.createTextNode(l.name));legend.appendChild(chip);chips.push(chip);',
    "chip.addEventListener('click',function(){shown[i]=!shown[i];",
    "parts[i][0].classList.toggle('off',!shown[i]);parts[i][1].classList.toggle('off',!shown[i]);",
    "chip.setAttribute('aria-pressed',shown[i]?'true':'false');readout();});",
    '});',
    'readout();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-lp-title', p.title)
    + '<svg class="pg-lp-svg" data-role="svg" viewBox="0 0 260 170" role="img" aria-label="layered figure"></svg>'
    + '<div class="pg-lp-out" data-role="out" aria-live="polite"></div>'
    + '<div class="pg-lp-legend" data-role="legend" role="group" aria-label="Toggle layers"></div>'
    + textDiv('pg-lp-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(cleanLayers(p.layers)) };
}

export default Object.freeze({
  id: 'layer-peel',
  name: 'Layer peel',
  category: 'diagram',
  description: 'Concentric layers you toggle to peel down to the core (a forest canopy, map layers, a stack of abstractions).',
  paramsSchema,
  presets,
  build,
});

// Journey: numbered stops on a dashed route; tap a stop, or play the traveller along the whole way.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { toNum, isRecord, textOr as text, textDiv } from './helpers.js';

const MAX_STOPS = 8;
const pct = (v) => Math.min(100, Math.max(0, toNum(v, 0)));

export function cleanStops(stops) {
  return (Array.isArray(stops) ? stops : []).slice(0, MAX_STOPS).map((s) => {
    const r = isRecord(s) ? s : {};
    return { name: r.name == null ? '' : String(r.name), x: pct(r.x), y: pct(r.y), note: text(r.note) };
  });
}

const stop = (name, x, y, note) => ({ name, x, y, note });

const presets = [
  {
    name: 'A weekend in Rome',
    params: {
      title: 'A weekend in Rome, on foot',
      caption: 'Positions are sketched, not to scale.',
      stops: [
        stop('Termini station', 88, 30, 'Drop the bags and pick up a travel card.'),
        stop('Trevi Fountain', 58, 28, 'A coin over the left shoulder means you will come back.'),
        stop('Piazza Navona', 29, 34, 'Built over the stadium of Domitian, which gives it its long oval shape.'),
        stop('Pantheon', 45, 46, 'Nearly 1,900 years old and still the world’s largest unreinforced concrete dome.'),
        stop('Colosseum', 72, 78, 'Opened in AD 80; it held around 50,000 spectators.'),
        stop('Trastevere', 30, 84, 'Dinner across the river, in the narrow streets.'),
      ],
    },
  },
  {
    name: 'The coast road',
    params: {
      title: 'The coast road, north to south',
      caption: 'A day’s drive with stops for the views.',
      stops: [
        stop('Harbour town', 20, 6, 'Coffee by the fishing boats before setting off.'),
        stop('Lighthouse point', 34, 30, 'The lamp has warned ships off the rocks since 1870.'),
        stop('Sea stacks', 50, 46, 'Pillars of rock the waves cut off from the cliffs.'),
        stop('Sandy bay', 64, 66, 'Low tide uncovers a mile of firm sand.'),
        stop('Cliff-top café', 84, 92, 'The end of the road, and a pot of tea.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['stops'],
  properties: {
    title: { type: 'string' },
    caption: { type: 'string' },
    stops: {
      type: 'array', minItems: 2, maxItems: MAX_STOPS,
      items: {
        type: 'object', additionalProperties: false, required: ['name', 'x', 'y'],
        properties: {
          name: { type: 'string' },
          x: { type: 'number', minimum: 0, maximum: 100 },
          y: { type: 'number', minimum: 0, maximum: 100 },
          note: { type: 'string' },
        },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-mr-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-mr-svg', 'display:block;width:100%;height:auto;background:rgba(140,160,200,.05);border-radius:12px;border:1px solid var(--line,#23304a)'),
    r('.pg-mr-route', 'fill:none;stroke:#818cf8;stroke-width:.6;stroke-dasharray:2 1.6;stroke-linecap:round;opacity:.7'),
    r('.pg-mr-stop', 'cursor:pointer;outline:none'),
    r('.pg-mr-ring', 'fill:#0e2630;stroke:#22d3ee;stroke-width:.5;transition:stroke .2s,fill .2s'),
    r('.pg-mr-stop.is-active .pg-mr-ring', 'stroke:#2dd4bf;fill:#0f3a3a'),
    r('.pg-mr-stop:focus-visible .pg-mr-ring', 'stroke:#fbbf24'),
    r('.pg-mr-num', 'fill:#fff;font-size:2.4px;font-weight:700;text-anchor:middle;dominant-baseline:central'),
    r('.pg-mr-name', 'fill:var(--ink-dim,#cdd6e6);font-size:2.6px;text-anchor:middle'),
    r('.pg-mr-dot', 'fill:#fbbf24;stroke:#04060c;stroke-width:.4;filter:drop-shadow(0 0 1.2px #fbbf24)'),
    r('.pg-mr-readout', 'min-height:2.4em;margin-top:.6rem;color:var(--ink-dim,#cdd6e6);line-height:1.45'),
    r('.pg-mr-readout b', 'color:var(--ink,#e9eef8)'),
    r('.pg-mr-btn', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.4rem 1rem;font:inherit;cursor:pointer;min-height:40px'),
    r('.pg-mr-btn:disabled', 'opacity:.5;cursor:default'),
    r('.pg-mr-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-mr-reduce .pg-mr-ring{transition:none}',
  ].join('\n');
}

function script(stops) {
  return [
    LIFECYCLE_SCRIPT,
    'var STOPS=' + scriptJson(stops) + ',NS=\'http://www.w3.org/2000/svg\',LEG=700,STEP=500;',
    "var svg=$('[data-role=\"svg\"]'),readout=$('[data-role=\"readout\"]'),play=$('[data-role=\"play\"]');",
    'if(!svg||!readout||STOPS.length<2)return;',
    "if(reduced)root.classList.add('pg-mr-reduce');",
    "while(svg.firstChild)svg.removeChild(svg.firstChild);",
    'function pt(s){return {x:s.x,y:Math.round(s.y*0.64*100)/100};}',
    "function el(tag,attrs,cls){var e=document.createElementNS(NS,tag);for(var k in attrs)e.setAttribute(k,String(attrs[k]));if(cls)e.setAttribute('class',cls);return e;}",
    "var route=el('polyline',{points:STOPS.map(function(s){var p=pt(s);return p.x+','+p.y;}).join(' ')},'pg-mr-route');svg.appendChild(route);",
    'var groups=STOPS.map(function(s,i){var p=pt(s);',
    "var g=el('g',{tabindex:0,role:'button','aria-label':'Stop '+(i+1)+': '+(s.name||'Unnamed')},'pg-mr-stop');",
    "g.appendChild(el('circle',{cx:p.x,cy:p.y,r:2.4},'pg-mr-ring'));",
    "var num=el('text',{x:p.x,y:p.y},'pg-mr-num');num.textContent=String(i+1);g.appendChild(num);",
    "var name=el('text',{x:p.x,y:Math.round((p.y<8?p.y+6.4:p.y-3.6)*100)/100},'pg-mr-name');name.textContent=s.name;g.appendChild(name);",
    "g.addEventListener('click',function(){arrive(i);});",
    "g.addEventListener('keydown',function(e){if(e.key==='Enter'||e.key===' '||e.key==='Spacebar'){e.preventDefault();arrive(i);}});",
    'svg.appendChild(g);return g;});',
    "var first=pt(STOPS[0]),dot=el('circle',{cx:first.x,cy:first.y,r:1.7},'pg-mr-dot');svg.appendChild(dot);",
    "function put(x,y){dot.setAttribute('cx',String(Math.round(x*100)/100));dot.setAttribute('cy',String(Math.round(y*100)/100));}",
    'function arrive(i){var s=STOPS[i],p=pt(s);',
    "groups.forEach(function(g,j){g.classList.toggle('is-active',j===i);});put(p.x,p.y);",
    "readout.textContent='Stop '+(i+1)+': ';var b=document.createElement('b');b.textContent=s.name||'Unnamed';readout.appendChild(b);",
    "if(s.note)readout.appendChild(document.createTextNode(' — '+s.note));}",
    'var running=false,job=null;',
    'function finish(){running=false;job=null;if(play)play.disabled=false;}',
    'function stepAt(i){arrive(i);if(i>=STOPS.length-1){finish();return;}job=life.later(function(){stepAt(i+1);},STEP);}',
    'function leg(i){var a=pt(STOPS[i]),b=pt(STOPS[i+1]),t0=null;',
    'function frame(ts){if(t0===null)t0=ts;var k=Math.min(1,(ts-t0)/LEG);put(a.x+(b.x-a.x)*k,a.y+(b.y-a.y)*k);',
    'if(k<1){job=life.frame(frame);return;}arrive(i+1);if(i+1>=STOPS.length-1)finish();else leg(i+1);}',
    'job=life.frame(frame);}',
    "if(play)play.addEventListener('click',function(){if(running)return;running=true;play.disabled=true;",
    'if(reduced)stepAt(0);else{arrive(0);leg(0);}});',
    'arrive(0);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-mr-title', p.title)
    + '<svg class="pg-mr-svg" data-role="svg" viewBox="0 0 100 64" preserveAspectRatio="xMidYMid meet" role="group" aria-label="Route map"></svg>'
    + '<div class="pg-readout pg-mr-readout" data-role="readout" aria-live="polite"></div>'
    + '<div class="pg-controls"><div class="pg-row"><button type="button" class="pg-mr-btn" data-role="play">Play journey</button></div></div>'
    + textDiv('pg-mr-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(cleanStops(p.stops)) };
}

export default Object.freeze({
  id: 'map-route',
  name: 'Journey',
  category: 'diagram',
  description: 'A route through a set of stops you can play through end to end or tap one at a time.',
  paramsSchema,
  presets,
  build,
});

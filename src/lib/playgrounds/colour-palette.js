// Colour palette: a row of named swatches; selecting one shows its name and hex.
import { esc } from './esc.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textDiv } from './helpers.js';

const HEX = /^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/;

// Swatches with a three- or six-digit hex, at most eight.
export function cleanSwatches(list) {
  return (Array.isArray(list) ? list : []).filter((s) => isRecord(s) && typeof s.hex === 'string' && HEX.test(s.hex)).slice(0, 8)
    .map((s) => ({ hex: s.hex, name: typeof s.name === 'string' ? s.name : '' }));
}

const swatch = (hex, name) => ({ hex, name });

const presets = [
  {
    name: 'A Starry Night, in five colours',
    params: {
      title: 'The Starry Night, in five colours',
      swatches: [
        swatch('#0b1e3f', 'Night blue'), swatch('#1f4e8c', 'Cobalt swirl'), swatch('#6c9bc8', 'Pale sky'),
        swatch('#f2c84b', 'Star yellow'), swatch('#1f2b1a', 'Cypress'),
      ],
      caption: 'Colours sampled by eye from Van Gogh’s painting of 1889.',
    },
  },
  {
    name: 'Sunset over the sea',
    params: {
      title: 'Sunset over the sea',
      swatches: [
        swatch('#ffd166', 'Low sun'), swatch('#f4845f', 'Apricot'), swatch('#c8526b', 'Dusk rose'),
        swatch('#5b4a8b', 'Twilight'), swatch('#1d3557', 'Deep water'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['swatches'],
  properties: {
    title: { type: 'string' },
    caption: { type: 'string' },
    swatches: {
      type: 'array', minItems: 3, maxItems: 8,
      items: { type: 'object', additionalProperties: false, required: ['hex', 'name'], properties: { hex: { type: 'string' }, name: { type: 'string' } } },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-cp-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-cp-row', 'display:flex;flex-wrap:wrap;gap:.5rem'),
    r('.pg-cp-sw', 'flex:1 1 64px;min-width:56px;height:72px;border-radius:14px;border:1px solid rgba(255,255,255,.14);padding:0;margin:0;cursor:pointer;'
      + 'transition:transform .15s'),
    r('.pg-cp-sw:hover', 'transform:translateY(-2px)'),
    r('.pg-cp-sw[aria-pressed="true"]', 'outline:3px solid #22d3ee;outline-offset:3px'),
    r('.pg-cp-sw:focus-visible', 'outline:3px solid #fbbf24;outline-offset:3px'),
    r('.pg-cp-sr', 'position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap'),
    r('.pg-cp-readout', 'margin-top:.8rem;font-weight:600;color:var(--ink,#e9eef8);min-height:1.4em'),
    r('.pg-cp-hex', 'color:#22d3ee;font-family:ui-monospace,SFMono-Regular,Menlo,monospace'),
    r('.pg-cp-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-cp-reduce .pg-cp-sw{transition:none}',
    '#' + id + '.pg-cp-reduce .pg-cp-sw:hover{transform:none}',
  ].join('\n');
}

const SCRIPT = [
  "var sws=$$('[data-role=\"swatch\"]'),readout=$('[data-role=\"readout\"]');",
  'if(!sws.length||!readout)return;',
  "if(reduced)root.classList.add('pg-cp-reduce');",
  'var HEX=/^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/;',
  "function pick(s){var hex=s.getAttribute('data-hex')||'';if(!HEX.test(hex))return;",
  "sws.forEach(function(o){o.setAttribute('aria-pressed',o===s?'true':'false');});",
  "readout.textContent=(s.getAttribute('data-name')||'')+' — ';var h=document.createElement('span');h.className='pg-cp-hex';",
  'h.textContent=hex.toUpperCase();readout.appendChild(h);}',
  "sws.forEach(function(s){s.addEventListener('click',function(){pick(s);});",
  "s.addEventListener('keydown',function(e){if(e.key==='Enter'||e.key===' '||e.key==='Spacebar'){e.preventDefault();pick(s);}});});",
  'pick(sws[0]);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const sws = cleanSwatches(p.swatches);
  const buttons = sws.map((s, i) => '<button type="button" class="pg-cp-sw" data-role="swatch" data-hex="' + s.hex + '" data-name="' + esc(s.name) + '"'
    + ' aria-pressed="' + (i ? 'false' : 'true') + '" style="background:' + s.hex + '"><span class="pg-cp-sr">' + esc(s.name) + '</span></button>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-cp-title', p.title)
    + '<div class="pg-cp-row" role="group" aria-label="Colour swatches">' + buttons + '</div>'
    + '<div class="pg-readout pg-cp-readout" data-role="readout" aria-live="polite"></div>'
    + textDiv('pg-cp-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + SCRIPT };
}

export default Object.freeze({
  id: 'colour-palette',
  name: 'Colour palette',
  category: 'art',
  description: 'A row of colour swatches pulled from a painting; tap one to see its name and hex.',
  paramsSchema,
  presets,
  build,
});

// Stepper timeline: step or scrub through stages; a marker moves along the track with each one.
import { esc } from './esc.js';
import { str, list, rules, buttonRules, textDiv, COERCE_JS } from './helpers.js';

const MAX = 12;

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['stages'],
  properties: {
    title: { type: 'string', title: 'Optional label above the timeline' },
    xLabel: { type: 'string', title: 'Optional label under the track' },
    stages: {
      type: 'array',
      minItems: 2,
      maxItems: MAX,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['label', 'caption'],
        properties: {
          label: { type: 'string', title: 'Short stage label (shown on the marker + readout)' },
          caption: { type: 'string', title: 'One- or two-line caption for this stage' },
          value: { type: 'number', title: 'Marker position 0..1 (optional; else even spacing)' },
          detail: { type: 'string', title: 'Optional detail / verdict line' },
        },
      },
    },
  },
};

const presets = [
  {
    name: 'Eras of an idea',
    params: {
      title: 'How the germ theory of disease won',
      xLabel: '1847 → 1882',
      stages: [
        { label: '1847', value: 0, caption: 'Ignaz Semmelweis has Vienna\'s doctors wash their hands in chlorinated lime; deaths on his maternity ward fall sharply.', detail: 'Colleagues dismiss him: there is no theory to explain why it works.' },
        { label: '1854', value: 0.2, caption: 'John Snow maps a cholera outbreak in Soho to the Broad Street water pump.', detail: 'The handle comes off; the idea of a waterborne cause is still resisted.' },
        { label: '1862', value: 0.43, caption: 'Louis Pasteur\'s swan-necked flasks show that microbes from the air, not spontaneous generation, spoil broth.', detail: 'Living germs now have an experiment behind them.' },
        { label: '1867', value: 0.57, caption: 'Joseph Lister publishes on antiseptic surgery with carbolic acid.', detail: 'Infection after operations drops in his wards.' },
        { label: '1882', value: 1, caption: 'Robert Koch identifies the bacterium that causes tuberculosis.', detail: 'One germ, one disease: the theory becomes the mainstream.' },
      ],
    },
  },
  {
    name: 'Case walkthrough',
    params: {
      title: 'A support ticket, from report to fix',
      xLabel: 'Time since the first report',
      stages: [
        { label: 'Report', caption: 'A customer writes in: exports stop at 500 rows.', detail: 'Priority: normal. One report so far.' },
        { label: 'Reproduce', caption: 'Support reproduces it with a 501-row sample file.', detail: 'Now it is a confirmed bug, not a one-off.' },
        { label: 'Diagnose', caption: 'An engineer finds a page size left over from an old test.', detail: 'Root cause found in under an hour.' },
        { label: 'Fix', caption: 'The limit is removed and a test for large exports is added.', detail: 'Reviewed and merged the same day.' },
        { label: 'Follow-up', caption: 'Support tells the customer and checks their next export.', detail: 'Verdict: closed, with a test so it cannot come back.' },
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-st-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .5rem'),
    r('.pg-readout', 'font-size:.85rem;color:var(--ink-faint,#717d99)'),
    r('.pg-readout b', 'color:var(--ink,#e9eef8)'),
    r('.pg-st-svg', 'display:block;width:100%;height:auto'),
    r('.pg-st-xlabel', 'text-align:center;font-size:.75rem;color:var(--ink-faint,#717d99);margin-top:-.2rem'),
    r('.pg-st-caption', 'color:#fff;font-weight:600;margin:.7rem 0 .2rem;min-height:1.5em'),
    r('.pg-st-detail', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem;min-height:1.4em'),
    r('.pg-st-controls', 'display:flex;gap:1rem;align-items:center;margin-top:.8rem'),
    r('.pg-st-steps', 'display:flex;gap:.5rem'),
    r('.pg-st-scrub', 'flex:1;display:flex;flex-direction:column;gap:.2rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-st-scrub input', 'width:100%;accent-color:#22d3ee'),
    ...buttonRules(r, '.pg-st-steps button'),
    '@media (max-width:620px){' + r('.pg-st-controls', 'flex-direction:column;align-items:stretch') + '}',
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  "var STAGES=arr(CONFIG.stages,12).map(function(s){s=rec(s);return {label:txt(s.label),caption:txt(s.caption),detail:txt(s.detail),value:num(s.value)};});",
  'var idx=$(\'[data-role="idx"]\'),ticks=$(\'[data-role="ticks"]\'),cursor=$(\'[data-role="cursor"]\'),marker=$(\'[data-role="marker"]\'),',
  'mlabel=$(\'[data-role="markerlabel"]\'),cap=$(\'[data-role="caption"]\'),detail=$(\'[data-role="detail"]\'),prev=$(\'[data-role="prev"]\'),',
  'next=$(\'[data-role="next"]\'),scrub=$(\'[data-role="scrub"]\');',
  'if(!idx||!ticks||!cursor||!marker||!mlabel||!cap||!detail||!prev||!next||!scrub||!STAGES.length)return;',
  'var N=STAGES.length,at=0;',
  'function xOf(i){var s=STAGES[i],p=isNaN(s.value)?(N>1?i/(N-1):0):s.value;p=Math.min(1,Math.max(0,p));return Math.round((30+p*300)*10)/10;}',
  "ticks.innerHTML='';",
  "for(var i=0;i<N;i++){var c=document.createElementNS('http://www.w3.org/2000/svg','circle');",
  "c.setAttribute('cx',String(xOf(i)));c.setAttribute('cy','58');c.setAttribute('r','3');c.setAttribute('fill','#3a4866');ticks.appendChild(c);}",
  'function show(i){',
  'at=Math.min(N-1,Math.max(0,i|0));var x=xOf(at),s=STAGES[at];',
  "marker.setAttribute('cx',String(x));cursor.setAttribute('x1',String(x));cursor.setAttribute('x2',String(x));mlabel.setAttribute('x',String(x));",
  "mlabel.textContent=s.label;idx.textContent=String(at+1);cap.textContent=s.caption;detail.textContent=s.detail;",
  'scrub.value=String(at);prev.disabled=at===0;next.disabled=at===N-1;',
  '}',
  "prev.addEventListener('click',function(){show(at-1);});",
  "next.addEventListener('click',function(){show(at+1);});",
  "scrub.addEventListener('input',function(){show(Number(scrub.value));});",
  'show(0);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const count = list(p.stages).slice(0, MAX).length;
  const html = '<div class="pg-stage">'
    + textDiv('pg-st-title', str(p.title))
    + '<div class="pg-readout">stage <b data-role="idx">1</b> of <b data-role="count">' + count + '</b></div>'
    + '<svg class="pg-st-svg" viewBox="0 0 360 90" role="img" aria-label="Timeline track with a marker showing the current stage">'
    + '<line x1="30" y1="58" x2="330" y2="58" stroke="#3a4866" stroke-width="2"/>'
    + '<g data-role="ticks"></g>'
    + '<line class="pg-st-cursor" data-role="cursor" x1="30" y1="40" x2="30" y2="76" stroke="#22d3ee" stroke-width="2.5"/>'
    + '<circle class="pg-st-marker" data-role="marker" cx="30" cy="58" r="7" fill="#2dd4bf" stroke="#0b1220" stroke-width="2"/>'
    + '<text class="pg-st-mlabel" data-role="markerlabel" x="30" y="30" text-anchor="middle" fill="#fff" font-size="12"></text>'
    + '</svg>'
    + textDiv('pg-st-xlabel', str(p.xLabel))
    + '<div class="pg-st-caption" data-role="caption" aria-live="polite"></div>'
    + '<div class="pg-st-detail" data-role="detail"></div>'
    + '<div class="pg-controls pg-st-controls">'
    + '<div class="pg-st-steps" role="group" aria-label="Step through stages">'
    + '<button type="button" data-role="prev">‹ Prev</button><button type="button" data-role="next">Next ›</button></div>'
    + '<label class="pg-field pg-st-scrub" for="' + esc(id) + '-scrub">Scrub stages'
    + '<input type="range" id="' + esc(id) + '-scrub" data-role="scrub" min="0" max="' + Math.max(0, count - 1) + '" step="1" value="0"></label>'
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'stepper-timeline',
  name: 'Stepper timeline',
  category: 'narrative',
  description: 'Step or scrub through N stages — a moving marker, a caption, and a "stage k of N" readout. For walkthroughs and timelines.',
  paramsSchema,
  presets,
  build,
});

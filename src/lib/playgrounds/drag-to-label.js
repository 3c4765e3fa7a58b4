// Drag to label: put each label on its target on a picture or diagram, by drag, tap or keyboard.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { str, list, isRecord, asText, numOr, clamp, objectOf, listOf, rules, buttonRules } from './helpers.js';

// The first ten targets, then those with a label; positions as percentages, 50 when unreadable.
export function labelTargets(targets) {
  return list(targets).slice(0, 10).filter((t) => isRecord(t) && asText(t.label) !== '')
    .map((t) => ({ label: asText(t.label), x: clamp(numOr(t.x, 50), 0, 100), y: clamp(numOr(t.y, 50), 0, 100), hint: asText(t.hint) }));
}

const paramsSchema = objectOf(['targets'], {
  image: { type: 'string', title: 'Image URL (optional)' },
  alt: { type: 'string', title: 'Image alt text' },
  prompt: { type: 'string', default: 'Place each label on the matching target.' },
  targets: listOf(objectOf(['label'], {
    label: { type: 'string' },
    x: { type: 'number', title: 'X position (%)', default: 50, minimum: 0, maximum: 100 },
    y: { type: 'number', title: 'Y position (%)', default: 50, minimum: 0, maximum: 100 },
    hint: { type: 'string', title: 'Optional hint after an incorrect check' },
  }), 2, 10, { title: 'Targets and correct labels' }),
});

const presets = [
  {
    name: 'Parts of a plant',
    params: {
      prompt: 'The ground line runs across the lower third. Place each part of the plant where it belongs.',
      image: '',
      alt: '',
      targets: [
        { label: 'Flower', x: 50, y: 12, hint: 'The flower sits at the top, where insects can find it.' },
        { label: 'Leaf', x: 70, y: 38, hint: 'Leaves spread out from the stem to catch the light.' },
        { label: 'Stem', x: 50, y: 52, hint: 'The stem holds the plant up and carries water from below.' },
        { label: 'Roots', x: 50, y: 86, hint: 'Roots grow down into the soil, below the ground line.' },
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-dl-prompt', 'color:var(--ink-dim,#cdd6e6);margin:0 0 .8rem'),
    r('.pg-dl-layout', 'display:grid;grid-template-columns:1fr 2fr;gap:.9rem;align-items:start'),
    '@media (max-width:620px){' + r('.pg-dl-layout', 'grid-template-columns:1fr') + r('.pg-dl-palette', 'grid-template-columns:1fr 1fr') + '}',
    r('.pg-dl-palette', 'display:grid;gap:.45rem'),
    r('.pg-dl-label', 'min-height:40px;padding:.4rem .7rem;border-radius:10px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.08);'
      + 'color:var(--ink,#e9eef8);font:600 .88rem system-ui;text-align:left;cursor:grab'),
    r('.pg-dl-label:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-dl-label[aria-pressed="true"]', 'border-color:#22d3ee;background:rgba(34,211,238,.14);color:#22d3ee'),
    r('.pg-dl-label.is-placed', 'opacity:.45;text-decoration:line-through'),
    r('.pg-dl-board', 'position:relative;min-height:300px;border-radius:14px;overflow:hidden;background:#0b1220;border:1px solid var(--line,#23304a)'),
    r('.pg-dl-board img', 'display:block;width:100%;height:auto;min-height:300px;object-fit:cover'),
    r('.pg-dl-board.is-blank', 'background:repeating-linear-gradient(90deg,rgba(255,255,255,.05) 0 1px,transparent 1px 32px),'
      + 'linear-gradient(180deg,#cdeff6 0,#cdeff6 68%,#6b4a2b 68%,#6b4a2b 100%)'),
    r('.pg-dl-target', 'position:absolute;transform:translate(-50%,-50%);display:flex;align-items:center;gap:.35rem;max-width:45%;min-height:34px;'
      + 'padding:.2rem .6rem .2rem .25rem;border-radius:999px;border:2px solid #22d3ee;background:#0b1220;color:var(--ink,#e9eef8);'
      + 'font:600 .8rem system-ui;cursor:pointer;box-shadow:0 2px 8px rgba(0,0,0,.35)'),
    r('.pg-dl-target:focus-visible', 'outline:2px solid #fff;outline-offset:2px'),
    r('.pg-dl-target.is-over', 'border-color:#fbbf24'),
    r('.pg-dl-target.is-right', 'border-color:#2dd4bf'),
    r('.pg-dl-target.is-wrong', 'border-color:#fb7185'),
    r('.pg-dl-num', 'flex:none;width:22px;height:22px;border-radius:50%;display:flex;align-items:center;justify-content:center;background:#22d3ee;color:#0b1220;font-size:.72rem'),
    r('.pg-dl-placed', 'overflow:hidden;text-overflow:ellipsis;white-space:nowrap'),
    r('.pg-dl-actions', 'display:flex;flex-wrap:wrap;gap:.5rem;margin-top:.8rem'),
    ...buttonRules(r, '.pg-dl-actions button', '.pg-dl-actions .pg-dl-check'),
    r('.pg-dl-status', 'min-height:1.5em;margin-top:.6rem;color:var(--ink-dim,#cdd6e6);font-size:.9rem'),
  ].join('\n');
}

function script(targets) {
  return [
    'var T=' + scriptJson(targets) + ';',
    "var labels=$$('[data-role=\"label\"]'),spots=$$('[data-role=\"target\"]'),status=$('[data-role=\"status\"]'),",
    "check=$('[data-role=\"check\"]'),hint=$('[data-role=\"hint\"]'),reset=$('[data-role=\"reset\"]');",
    'if(!status||!check||!hint||!reset)return;',
    'var on=[],selected=null;for(var i=0;i<T.length;i++)on.push(null);',
    "function marks(){spots.forEach(function(s){s.classList.remove('is-right','is-wrong');});}",
    'function select(k){selected=k;labels.forEach(function(l){l.setAttribute(\'aria-pressed\',Number(l.getAttribute(\'data-i\'))===k?\'true\':\'false\');});}',
    'function draw(){',
    'spots.forEach(function(s,j){var k=on[j],out=s.querySelector(\'.pg-dl-placed\');out.textContent=k===null?\'\':T[k].label;',
    "s.setAttribute('aria-label','Target '+(j+1)+', '+(k===null?'empty':T[k].label));});",
    "labels.forEach(function(l){l.classList[on.indexOf(Number(l.getAttribute('data-i')))>=0?'add':'remove']('is-placed');});",
    '}',
    'function place(k,j){',
    'for(var i=0;i<on.length;i++)if(on[i]===k)on[i]=null;',
    "on[j]=k;marks();select(null);draw();status.textContent=T[k].label+' placed. Choose another label.';",
    '}',
    'labels.forEach(function(l){var k=Number(l.getAttribute(\'data-i\'));',
    "l.addEventListener('click',function(){select(k);status.textContent='Selected '+T[k].label+'. Choose a target.';});",
    "l.addEventListener('dragstart',function(e){if(e.dataTransfer){e.dataTransfer.setData('text/plain',String(k));e.dataTransfer.effectAllowed='move';}});",
    '});',
    'spots.forEach(function(s,j){',
    "s.addEventListener('click',function(){if(selected!==null)place(selected,j);});",
    "s.addEventListener('dragover',function(e){e.preventDefault();s.classList.add('is-over');});",
    "s.addEventListener('dragleave',function(){s.classList.remove('is-over');});",
    "s.addEventListener('drop',function(e){e.preventDefault();s.classList.remove('is-over');",
    "var d=e.dataTransfer&&e.dataTransfer.getData('text/plain');if(/^\\d+$/.test(d||'')&&Number(d)<T.length)place(Number(d),j);});",
    '});',
    "check.addEventListener('click',function(){",
    "var right=0,tip='';spots.forEach(function(s,j){var ok=on[j]===j;s.classList.remove('is-right','is-wrong');s.classList.add(ok?'is-right':'is-wrong');",
    'if(ok)right++;else if(!tip&&T[j].hint)tip=T[j].hint;});',
    "status.textContent=right+' of '+T.length+' correct.'+(right===T.length?' All labels are in place.':tip?' Hint: '+tip:'');",
    '});',
    "hint.addEventListener('click',function(){for(var j=0;j<on.length;j++)on[j]=j;select(null);draw();",
    "spots.forEach(function(s){s.classList.remove('is-wrong');s.classList.add('is-right');});status.textContent='Solution shown.';});",
    "reset.addEventListener('click',function(){for(var j=0;j<on.length;j++)on[j]=null;marks();select(null);draw();status.textContent='Labels reset.';});",
    'draw();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const targets = labelTargets(p.targets);
  const prompt = p.prompt === undefined || p.prompt === null ? 'Place each label on the matching target.' : str(p.prompt) || 'Place each label on its target.';
  const image = str(p.image);
  const html = '<div class="pg-stage">'
    + '<p class="pg-dl-prompt">' + esc(prompt) + '</p>'
    + '<div class="pg-dl-layout">'
    + '<div class="pg-dl-palette" data-role="palette" role="group" aria-label="Labels">'
    + targets.map((t, i) => ({ t, i })).reverse().map(({ t, i }) => '<button type="button" class="pg-dl-label" data-role="label" data-i="' + i + '"'
      + ' draggable="true" aria-pressed="false">' + esc(t.label) + '</button>').join('')
    + '</div>'
    + '<div class="pg-dl-board' + (image ? '' : ' is-blank') + '" data-role="board">'
    + (image ? '<img src="' + esc(image) + '" alt="' + esc(str(p.alt)) + '" loading="lazy">' : '')
    + targets.map((t, j) => '<button type="button" class="pg-dl-target" data-role="target" style="left:' + t.x + '%;top:' + t.y + '%"'
      + ' aria-label="Target ' + (j + 1) + ', empty"><span class="pg-dl-num">' + (j + 1) + '</span><span class="pg-dl-placed"></span></button>').join('')
    + '</div></div>'
    + '<div class="pg-controls pg-dl-actions"><button type="button" class="pg-dl-check" data-role="check">Check labels</button>'
    + '<button type="button" data-role="hint">Show solution</button><button type="button" data-role="reset">Reset</button></div>'
    + '<div class="pg-dl-status" data-role="status" aria-live="polite"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(targets) };
}

export default Object.freeze({
  id: 'drag-to-label',
  name: 'Drag to label',
  category: 'game',
  description: 'Place labels on an image or diagram, then check the answers. Works by drag, tap or keyboard.',
  paramsSchema,
  presets,
  build,
});

// Pros & cons: tick the points that matter and the balance tips towards one side.
import { esc } from './esc.js';
import { str, list, objectOf, listOf, TEXT, rules, rootRule, textDiv } from './helpers.js';

// Points that are non-blank text, at most eight.
export const points = (v) => list(v).filter((s) => typeof s === 'string' && s.trim() !== '').slice(0, 8);

const paramsSchema = objectOf(['pros', 'cons'], {
  title: TEXT,
  subject: TEXT,
  pros: listOf(TEXT, 1, 8),
  cons: listOf(TEXT, 1, 8),
  caption: TEXT,
});

const presets = [
  {
    name: 'Should I get a dog?',
    params: {
      title: 'Should I get a dog?',
      subject: 'Tick the points that are true for you.',
      pros: ['Daily walks would keep me active', 'Company at home', 'A reason to meet the neighbours', 'Someone always pleased to see me'],
      cons: ['Vet bills and insurance', 'Someone has to look after it when I travel', 'Less freedom to stay out late', 'Hair on everything', 'Training takes months'],
      caption: 'Every point counts the same; the verdict only tips when one side has more ticks.',
    },
  },
  {
    name: 'Remote vs office',
    params: {
      title: 'Stay remote, or back to the office?',
      subject: 'Pros are for staying remote.',
      pros: ['No commute', 'Quiet for focused work', 'Hours that fit around family', 'Less spent on travel and lunches'],
      cons: ['Harder to learn from colleagues', 'Home and work blur together', 'Fewer chance conversations', 'Heating and power at home cost more'],
      caption: 'Tick honestly: the balance is only as good as the ticks.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-pc-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0'),
    r('.pg-pc-subject', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem;margin:.2rem 0 .8rem'),
    r('.pg-pc-cols', 'display:grid;grid-template-columns:1fr;gap:.9rem'),
    '@media (min-width:520px){' + r('.pg-pc-cols', 'grid-template-columns:1fr 1fr') + '}',
    r('.pg-pc-head', 'font-weight:700;font-size:.8rem;text-transform:uppercase;letter-spacing:.08em;margin:0 0 .4rem'),
    r('.pg-pc-pros .pg-pc-head', 'color:#2dd4bf'),
    r('.pg-pc-cons .pg-pc-head', 'color:#f472b6'),
    r('.pg-pc-list', 'display:grid;gap:.4rem'),
    r('.pg-pc-point', 'display:flex;align-items:center;gap:.6rem;width:100%;min-height:40px;padding:.45rem .65rem;text-align:left;cursor:pointer;'
      + 'border-radius:10px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.05);color:var(--ink,#e9eef8);font:500 .9rem system-ui'),
    r('.pg-pc-point:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-pc-box', 'flex:none;width:20px;height:20px;border-radius:6px;border:1.5px solid var(--line,#3a4866);display:flex;align-items:center;justify-content:center'),
    r('.pg-pc-box::after', 'content:"✓";font-size:.8rem;font-weight:800;color:#0b1220;transform:scale(0);transition:transform .15s'),
    r('.pg-pc-point.on .pg-pc-box::after', 'transform:scale(1)'),
    r('.pg-pc-pros .pg-pc-point.on', 'border-color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.pg-pc-pros .pg-pc-point.on .pg-pc-box', 'background:#2dd4bf;border-color:#2dd4bf'),
    r('.pg-pc-cons .pg-pc-point.on', 'border-color:#f472b6;background:rgba(244,114,182,.1)'),
    r('.pg-pc-cons .pg-pc-point.on .pg-pc-box', 'background:#f472b6;border-color:#f472b6'),
    r('.pg-pc-bar', 'display:flex;height:14px;border-radius:999px;overflow:hidden;margin-top:1rem;background:rgba(140,160,200,.08)'),
    r('.pg-pc-bar span', 'display:block;height:100%;width:50%;transition:width .35s'),
    r('.pg-pc-pro', 'background:linear-gradient(90deg,#2dd4bf,#22d3ee)'),
    r('.pg-pc-con', 'background:linear-gradient(90deg,#818cf8,#f472b6)'),
    r('.pg-pc-foot', 'display:flex;justify-content:space-between;gap:1rem;flex-wrap:wrap;margin-top:.5rem;font-size:.9rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-pc-verdict', 'font-weight:700;color:var(--ink,#e9eef8)'),
    r('.pg-pc-verdict.lean-pro', 'color:#2dd4bf'),
    r('.pg-pc-verdict.lean-con', 'color:#f472b6'),
    r('.pg-pc-caption', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.7rem'),
    rootRule(id, 'pg-pc-reduce', '.pg-pc-bar span,#' + id + '.pg-pc-reduce .pg-pc-box::after', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  "var pts=$$('[data-role=\"point\"]'),pro=$('[data-role=\"bar-pro\"]'),con=$('[data-role=\"bar-con\"]'),tally=$('[data-role=\"tally\"]'),",
  "verdict=$('[data-role=\"verdict\"]');",
  'if(!pts.length||!pro||!con||!tally||!verdict)return;',
  "if(reduced)root.classList.add('pg-pc-reduce');",
  "function n(side){return pts.filter(function(x){return x.getAttribute('data-side')===side&&x.classList.contains('on');}).length;}",
  'function update(){',
  "var p=n('pro'),c=n('con'),w=p+c?Math.round(p/(p+c)*100):50;",
  "pro.style.width=w+'%';con.style.width=(100-w)+'%';",
  "tally.textContent=p+' pro'+(p===1?'':'s')+' · '+c+' con'+(c===1?'':'s');",
  "verdict.className='pg-pc-verdict'+(p>c?' lean-pro':c>p?' lean-con':'');",
  "verdict.textContent=p>c?'Leaning yes':c>p?'Leaning no':'Too close to call';",
  '}',
  "pts.forEach(function(x){x.addEventListener('click',function(){var on=x.classList.toggle('on');x.setAttribute('aria-pressed',on?'true':'false');update();});});",
].join('\n');

function column(side, head, list) {
  return '<div class="pg-pc-' + side + 's"><div class="pg-pc-head">' + head + '</div><div class="pg-pc-list">'
    + list.map((t, i) => '<button type="button" class="pg-pc-point" data-role="point" data-side="' + side + '" data-i="' + i + '" aria-pressed="false">'
      + '<span class="pg-pc-box" aria-hidden="true"></span><span>' + esc(t) + '</span></button>').join('')
    + '</div></div>';
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-pc-title', str(p.title))
    + textDiv('pg-pc-subject', str(p.subject))
    + '<div class="pg-pc-cols">' + column('pro', 'Pros', points(p.pros)) + column('con', 'Cons', points(p.cons)) + '</div>'
    + '<div class="pg-pc-bar" role="img" aria-label="Balance of ticked points"><span class="pg-pc-pro" data-role="bar-pro"></span>'
    + '<span class="pg-pc-con" data-role="bar-con"></span></div>'
    + '<div class="pg-pc-foot"><span data-role="tally">0 pros · 0 cons</span><span class="pg-pc-verdict" data-role="verdict">Too close to call</span></div>'
    + textDiv('pg-pc-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'pros-cons',
  name: 'Pros & cons',
  category: 'comparison',
  description: 'Weigh a decision — tick the points that matter to you and see which side wins.',
  paramsSchema,
  presets,
  build,
});

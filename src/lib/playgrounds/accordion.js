// Accordion: rows of questions; tap one to open its answer. Rows open and close independently.
import { esc } from './esc.js';
import { str, list, isRecord, objectOf, listOf, TEXT, rules, rootRule, textDiv } from './helpers.js';

const paramsSchema = objectOf(['items'], {
  title: TEXT,
  caption: TEXT,
  items: listOf(objectOf(['q', 'a'], { q: TEXT, a: TEXT }), 2, 10),
});

const qa = (q, a) => ({ q, a });

const presets = [
  {
    name: 'Common questions',
    params: {
      title: 'Clocks going forward: common questions',
      caption: 'Times are for the United Kingdom.',
      items: [
        qa('When do the clocks change?', 'They go forward an hour at 1am on the last Sunday in March and back an hour at 2am on the last Sunday in October.'),
        qa('Why was it brought in?', 'To make more of the evening daylight. Britain first adopted summer time in 1916, during the First World War, to save coal.'),
        qa('Does everywhere change its clocks?', 'No. Most of Africa and Asia keep the same time all year, and so do Hawaii and most of Arizona in the United States.'),
        qa('Do I lose an hour of sleep?', 'On the night in March the clock skips from 1am to 2am, so that night is an hour shorter. You get it back in October.'),
      ],
    },
  },
  {
    name: 'Myth or fact',
    params: {
      title: 'Myth or fact?',
      caption: 'Open a row to see the answer.',
      items: [
        qa('You lose most of your body heat through your head.', 'Myth. The head loses heat roughly in line with its share of the skin: about a tenth of the total.'),
        qa('Cracking your knuckles causes arthritis.', 'Myth. Studies have found no link, including one doctor who cracked the knuckles of one hand only, for sixty years.'),
        qa('A day on Venus is longer than its year.', 'Fact. Venus turns once every 243 Earth days but goes round the Sun in about 225.'),
        qa('The Sahara has always been a desert.', 'Myth. Until about 5,000 years ago much of it was grassland with lakes and rivers: the "Green Sahara".'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-ac-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-ac-list', 'display:grid;gap:.5rem'),
    r('.pg-ac-row', 'border:1px solid var(--line,#23304a);border-radius:12px;background:rgba(140,160,200,.04);overflow:hidden;transition:border-color .25s'),
    r('.pg-ac-row.open', 'border-color:#22d3ee'),
    r('.pg-ac-head', 'display:flex;width:100%;align-items:center;justify-content:space-between;gap:.8rem;min-height:44px;padding:.65rem .9rem;'
      + 'border:0;background:transparent;color:var(--ink,#e9eef8);font:600 .95rem system-ui;text-align:left;cursor:pointer'),
    r('.pg-ac-head:focus-visible', 'outline:2px solid #22d3ee;outline-offset:-2px;border-radius:12px'),
    r('.pg-ac-chev', 'color:#22d3ee;transition:transform .25s;flex:none'),
    r('.pg-ac-row.open .pg-ac-chev', 'transform:rotate(90deg)'),
    r('.pg-ac-panel', 'display:grid;grid-template-rows:0fr;opacity:0;transition:grid-template-rows .28s ease,opacity .28s ease'),
    r('.pg-ac-row.open .pg-ac-panel', 'grid-template-rows:1fr;opacity:1'),
    r('.pg-ac-inner', 'overflow:hidden'),
    r('.pg-ac-answer', 'margin:0;padding:0 .9rem .8rem;color:var(--ink-dim,#cdd6e6);line-height:1.55'),
    r('.pg-ac-caption', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.7rem'),
    rootRule(id, 'pg-ac-reduce', '.pg-ac-row,#' + id + '.pg-ac-reduce .pg-ac-chev,#' + id + '.pg-ac-reduce .pg-ac-panel', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  "var heads=$$('[data-role=\"head\"]');",
  'if(!heads.length)return;',
  "if(reduced)root.classList.add('pg-ac-reduce');",
  'heads.forEach(function(h){h.addEventListener(\'click\',function(){',
  "var row=h.parentNode,open=row.classList.toggle('open');h.setAttribute('aria-expanded',open?'true':'false');",
  '});});',
].join('\n');

function build(params, id) {
  const p = params || {};
  const items = list(p.items).filter(isRecord).slice(0, 10);
  const html = '<div class="pg-stage">'
    + textDiv('pg-ac-title', str(p.title))
    + '<div class="pg-ac-list">'
    + items.map((it, i) => {
      const pid = id + '-p' + i;
      return '<div class="pg-ac-row" data-role="row"><button type="button" class="pg-ac-head" data-role="head" aria-expanded="false" aria-controls="' + esc(pid) + '">'
        + '<span>' + esc(str(it.q)) + '</span><span class="pg-ac-chev" aria-hidden="true">▸</span></button>'
        + '<div class="pg-ac-panel" data-role="panel" id="' + esc(pid) + '"><div class="pg-ac-inner"><p class="pg-ac-answer">' + esc(str(it.a)) + '</p></div></div></div>';
    }).join('')
    + '</div>'
    + textDiv('pg-ac-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'accordion',
  name: 'Accordion',
  category: 'reveal',
  description: 'A list of expandable rows — tap a question to reveal the answer.',
  paramsSchema,
  presets,
  build,
});

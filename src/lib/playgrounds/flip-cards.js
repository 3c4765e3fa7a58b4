// Flip cards: a deck of tap-to-flip cards, a prompt on the front and the reveal on the back.
import { esc } from './esc.js';
import { str, list, isRecord, clampRound, hexOr, withAlpha, objectOf, listOf, rules, rootRule, textDiv } from './helpers.js';

const CYAN = '#22d3ee';

// The back-face colour has its own name, so the standard accent setting works beside it. Blocks
// stored before the rename carried it as `accent`; a hex there (never a standard accent name) is read
// as the back-face colour when `backAccent` is absent.
export function backAccentOf(p = {}) {
  if (p.backAccent !== undefined && p.backAccent !== null && p.backAccent !== '') return hexOr(p.backAccent, CYAN);
  return hexOr(p.accent, CYAN);
}

const paramsSchema = objectOf(['cards'], {
  title: { type: 'string', title: 'Optional label above the deck' },
  columns: { type: 'number', title: 'Columns (desktop)', default: 2, minimum: 1, maximum: 4 },
  backAccent: { type: 'string', title: 'Back-face accent (hex)', default: CYAN, pattern: '^#[0-9a-fA-F]{3,8}$', 'x-control': 'color' },
  cards: listOf(objectOf(['front', 'back'], {
    front: { type: 'string', title: 'Front (the prompt / myth / term)' },
    back: { type: 'string', title: 'Back (the reveal / verdict)' },
    tag: { type: 'string', title: 'Tiny tag on the back (e.g. Myth, True)' },
  }), 1, 12, { title: 'Cards' }),
});

const card = (front, back, tag) => ({ front, back, tag });

const presets = [
  {
    name: 'Myth-buster',
    params: {
      title: 'Tap a card to check the claim',
      columns: 2,
      backAccent: CYAN,
      cards: [
        card('We only use 10% of our brains.', 'Brain scans show activity all over the brain; even simple tasks draw on many regions at once.', 'Myth'),
        card('Bats are blind.', 'Every bat species can see. Many also find their way in the dark by echolocation.', 'Myth'),
        card('Mount Everest is the tallest mountain on Earth.', 'Highest above sea level, yes. Measured from base to peak, Mauna Kea in Hawaii is taller, most of it under the sea.', 'It depends'),
        card('Glass is a very slow liquid, so old windows sag.', 'Glass is an amorphous solid. Old panes are thicker at one edge because of how they were made.', 'Myth'),
      ],
    },
  },
  {
    name: 'Term → meaning',
    params: {
      title: 'Network terms, one card each',
      columns: 3,
      backAccent: '#818cf8',
      cards: [
        card('Latency', 'The delay between asking for something and the first of it arriving.', 'Networking'),
        card('Bandwidth', 'How much data a link could carry per second at most.', 'Networking'),
        card('Throughput', 'How much data actually gets through per second, after overheads and congestion.', 'Networking'),
        card('Jitter', 'How much the delay varies from one packet to the next.', 'Networking'),
        card('Packet loss', 'The share of packets that never arrive.', 'Networking'),
        card('Round-trip time', 'How long a message takes to reach the other end and for the reply to come back.', 'Networking'),
      ],
    },
  },
];

function css(id, accent, columns) {
  const r = rules(id);
  return [
    r('.pg-fc-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .6rem'),
    r('.pg-fc-grid', 'display:grid;grid-template-columns:1fr;gap:.7rem'),
    '@media (min-width:560px){' + r('.pg-fc-grid', 'grid-template-columns:repeat(' + columns + ',minmax(0,1fr))') + '}',
    r('.pg-fc-card', 'display:grid;min-height:130px;padding:0;border:0;background:transparent;cursor:pointer;perspective:1000px;text-align:left;font:inherit;color:inherit'),
    r('.pg-fc-card:focus-visible', 'outline:2px solid #22d3ee;outline-offset:3px;border-radius:14px'),
    r('.pg-fc-inner', 'display:grid;transform-style:preserve-3d;transition:transform .5s'),
    r('.pg-fc-card.flipped .pg-fc-inner', 'transform:rotateY(180deg)'),
    r('.pg-fc-face', 'grid-area:1/1;display:flex;flex-direction:column;justify-content:center;gap:.45rem;min-height:130px;box-sizing:border-box;'
      + 'padding:1rem;border-radius:14px;backface-visibility:hidden;-webkit-backface-visibility:hidden'),
    r('.pg-fc-front', 'background:rgba(140,160,200,.08);border:1px solid var(--line,#23304a);color:var(--ink,#e9eef8);font-weight:600'),
    r('.pg-fc-hint', 'font-size:.68rem;font-weight:600;text-transform:uppercase;letter-spacing:.08em;color:var(--ink-faint,#717d99)'),
    r('.pg-fc-back', 'transform:rotateY(180deg);background:rgba(34,211,238,.06);border:1px solid ' + withAlpha(accent, '55') + ';'
      + 'color:var(--ink-dim,#cdd6e6);font-size:.92rem;line-height:1.5'),
    r('.pg-fc-tag', 'align-self:flex-start;font-size:.66rem;font-weight:700;text-transform:uppercase;letter-spacing:.08em;color:' + accent + ';'
      + 'border:1px solid ' + withAlpha(accent, '66') + ';border-radius:999px;padding:.1rem .5rem'),
    rootRule(id, 'pg-fc-reduce', '.pg-fc-inner', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  "var cards=$$('[data-role=\"card\"]');",
  'if(!cards.length)return;',
  "if(reduced)root.classList.add('pg-fc-reduce');",
  "cards.forEach(function(c){c.addEventListener('click',function(){var on=c.classList.toggle('flipped');c.setAttribute('aria-pressed',on?'true':'false');});});",
].join('\n');

function build(params, id) {
  const p = params || {};
  const accent = backAccentOf(p);
  const columns = clampRound(p.columns, 1, 4, 2, true);
  const cards = list(p.cards).slice(0, 12).map((c) => (isRecord(c) ? c : {}));
  const html = '<div class="pg-stage">'
    + textDiv('pg-fc-title', str(p.title))
    + '<div class="pg-fc-grid" data-role="grid">'
    + cards.map((c) => '<button type="button" class="pg-fc-card" data-role="card" aria-pressed="false"><span class="pg-fc-inner">'
      + '<span class="pg-fc-face pg-fc-front"><span>' + esc(str(c.front)) + '</span><span class="pg-fc-hint">tap to reveal</span></span>'
      + '<span class="pg-fc-face pg-fc-back">' + (str(c.tag) ? '<span class="pg-fc-tag">' + esc(c.tag) + '</span>' : '')
      + '<span>' + esc(str(c.back)) + '</span></span>'
      + '</span></button>').join('')
    + '</div>'
    + '</div>';
  return { html, css: css(id, accent, columns), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'flip-cards',
  name: 'Flip cards',
  category: 'reveal',
  description: 'A deck of tap-to-flip cards (prompt on the front, reveal on the back). For myths, definitions, claim→verdict.',
  paramsSchema,
  presets,
  build,
});

// Bookshelf: a row of spines; tap one to pull it out and read its title, author and note.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { str, list, isRecord, hexOr, objectOf, listOf, TEXT, rules, rootRule, textDiv } from './helpers.js';

const SPINES = ['#2dd4bf', '#22d3ee', '#818cf8', '#f472b6', '#fbbf24', '#34d399'];

// The first ten books, each with its spine colour: its own when it is a hex colour, else the palette's.
export function shelfBooks(books) {
  return list(books).slice(0, 10).map((b, i) => {
    const r = isRecord(b) ? b : {};
    return { title: str(r.title), author: str(r.author), note: str(r.note), colour: hexOr(r.colour, SPINES[i % SPINES.length]) };
  });
}

const paramsSchema = objectOf(['books'], {
  title: TEXT,
  caption: TEXT,
  books: listOf(objectOf(['title', 'author', 'note'], { title: TEXT, author: TEXT, note: TEXT, colour: { type: 'string', 'x-control': 'color' } }), 2, 10),
});

const book = (title, author, note, colour) => ({ title, author, note, ...(colour ? { colour } : {}) });

const presets = [
  {
    name: 'Three that changed how I think',
    params: {
      title: 'Three books that changed how I think',
      caption: 'Tap a spine to take the book down.',
      books: [
        book('Thinking, Fast and Slow', 'Daniel Kahneman', 'Two systems of thought, and the predictable mistakes the fast one makes.', '#22d3ee'),
        book('The Structure of Scientific Revolutions', 'Thomas S. Kuhn', 'Science moves by paradigm shifts, not by a steady pile-up of facts.', '#fbbf24'),
        book('Silent Spring', 'Rachel Carson', 'How pesticides move through the food chain; the book that started modern environmentalism.', '#34d399'),
      ],
    },
  },
  {
    name: 'Holiday reading',
    params: {
      title: 'Holiday reading',
      caption: 'Five for the beach, the train or a rainy cottage.',
      books: [
        book('The Hobbit', 'J. R. R. Tolkien', 'A home-loving hobbit is swept off on a quest to a dragon\'s hoard.'),
        book('Rebecca', 'Daphne du Maurier', 'A young bride at a grand Cornish house, in the shadow of the first wife.'),
        book('The Thursday Murder Club', 'Richard Osman', 'Four friends in a retirement village take on a real murder.'),
        book('A Gentleman in Moscow', 'Amor Towles', 'A count is sentenced to spend the rest of his life in a Moscow hotel.'),
        book('Small Island', 'Andrea Levy', 'Jamaican and English lives collide in a London boarding house in 1948.'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-bs-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .8rem'),
    r('.pg-bs-shelf', 'position:relative;padding-bottom:8px'),
    r('.pg-bs-row', 'display:flex;flex-wrap:wrap;justify-content:center;align-items:flex-end;gap:6px 4px;padding:20px 8px 0;position:relative;z-index:1'),
    r('.pg-bs-board', 'height:10px;margin-top:-2px;border-radius:3px;background:linear-gradient(180deg,#6b4a2b,#3b2716);box-shadow:0 6px 12px rgba(0,0,0,.45)'),
    r('.pg-bs-spine', 'width:46px;height:170px;min-height:0;padding:10px 0;border:0;border-radius:5px 5px 2px 2px;cursor:pointer;'
      + 'background:linear-gradient(90deg,rgba(255,255,255,.28),rgba(255,255,255,0) 28%,rgba(0,0,0,0) 70%,rgba(0,0,0,.32)),var(--spine,#22d3ee);'
      + 'box-shadow:0 2px 4px rgba(0,0,0,.35);display:flex;align-items:center;justify-content:center;'
      + 'transition:transform .22s,box-shadow .22s,filter .22s'),
    r('.pg-bs-spine:focus-visible', 'outline:2px solid #fff;outline-offset:2px'),
    r('.pg-bs-name', 'writing-mode:vertical-rl;transform:rotate(180deg);max-height:150px;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;'
      + 'color:#0b1220;font:700 .8rem system-ui'),
    r('.pg-bs-spine.is-on', 'transform:translateY(-14px);box-shadow:0 14px 18px rgba(0,0,0,.5);filter:brightness(1.12)'),
    r('.pg-bs-detail', 'min-height:64px;margin-top:.9rem;padding:.7rem .9rem;border:1px solid var(--line,#23304a);border-radius:12px;'
      + 'background:rgba(140,160,200,.05);color:var(--ink-dim,#cdd6e6)'),
    r('.pg-bs-detail.is-empty', 'font-style:italic;color:var(--ink-faint,#717d99)'),
    r('.pg-bs-dt', 'display:block;font-weight:700;color:var(--ink,#e9eef8)'),
    r('.pg-bs-da', 'display:block;color:#22d3ee;font-size:.9rem'),
    r('.pg-bs-dn', 'display:block;margin-top:.3rem;font-size:.9rem;line-height:1.5'),
    r('.pg-bs-caption', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.7rem'),
    rootRule(id, 'pg-bs-reduce', '.pg-bs-spine', 'transition:none'),
    rootRule(id, 'pg-bs-reduce', '.pg-bs-spine.is-on', 'transform:none;outline:2px solid #fff;outline-offset:2px'),
  ].join('\n');
}

function script(books) {
  return [
    'var BOOKS=' + scriptJson(books.map(({ title, author, note }) => ({ title, author, note }))) + ';',
    "var spines=$$('[data-role=\"spine\"]'),detail=$('[data-role=\"detail\"]');",
    'if(!spines.length||!detail)return;',
    "if(reduced)root.classList.add('pg-bs-reduce');",
    'function line(cls,text){var s=document.createElement(\'span\');s.className=cls;s.textContent=text;detail.appendChild(s);}',
    "function empty(){detail.textContent='Pick a book.';detail.classList.add('is-empty');}",
    'spines.forEach(function(sp){sp.addEventListener(\'click\',function(){',
    "var was=sp.classList.contains('is-on');",
    "spines.forEach(function(o){o.classList.remove('is-on');o.setAttribute('aria-pressed','false');});",
    'if(was){empty();return;}',
    "var b=BOOKS[Number(sp.getAttribute('data-i'))]||{};sp.classList.add('is-on');sp.setAttribute('aria-pressed','true');",
    "detail.textContent='';detail.classList.remove('is-empty');line('pg-bs-dt',b.title||'Untitled');",
    "if(b.author)line('pg-bs-da',b.author);if(b.note)line('pg-bs-dn',b.note);",
    '});});',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const books = shelfBooks(p.books);
  const html = '<div class="pg-stage">'
    + textDiv('pg-bs-title', str(p.title))
    + '<div class="pg-bs-shelf" role="group" aria-label="Bookshelf"><div class="pg-bs-row">'
    + books.map((b, i) => '<button type="button" class="pg-bs-spine" data-role="spine" data-i="' + i + '" aria-pressed="false"'
      + ' style="--spine:' + esc(b.colour) + '"' + (b.title ? '' : ' aria-label="Untitled"') + '><span class="pg-bs-name">' + esc(b.title) + '</span></button>').join('')
    + '</div><div class="pg-bs-board"></div></div>'
    + '<div class="pg-bs-detail is-empty" data-role="detail" aria-live="polite">Pick a book.</div>'
    + textDiv('pg-bs-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(books) };
}

export default Object.freeze({
  id: 'book-shelf',
  name: 'Bookshelf',
  category: 'reveal',
  description: 'A shelf of book spines; tap a spine to reveal its title, author and a one-line note.',
  paramsSchema,
  presets,
  build,
});

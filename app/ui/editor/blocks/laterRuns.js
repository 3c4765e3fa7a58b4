// Runs of cards built after the first frame. A long post's runs away from the screen first hold each
// block's text in a plain card of class "later" (so the page's own search finds every word), and get
// their editors when they come near the screen, when something asks for one of their cards, or in
// idle time, a run at a time. The post itself is never read from these cards: they only show it.

import { dropHidden } from '../../../../src/lib/shownMarkup.js';

// Posts up to this many blocks are drawn whole at once.
export const EAGER_BLOCKS = 150;
// How far beyond the screen a run is built before it shows.
const NEAR = '150% 0px';
// An idle slice ends once less than this is left of it.
const SLICE_MS = 4;

const escText = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;');
const escAttr = (s) => escText(s).replace(/"/g, '&quot;').replace(/>/g, '&gt;');
// Stored HTML as text: scripts, styles and the like dropped with what they hold, tags dropped,
// character references left for the parser to read. What remains holds no "<", so it can only ever
// parse as text.
const htmlText = (html) => dropHidden(html).replace(/<[^>]*>/g, '').replace(/</g, '&lt;');

// A block's words as markup that parses to text only.
export function laterText(block) {
  switch (block?.type) {
    case 'text': case 'quote': return htmlText(block.html ?? block.text) + (block.cite ? ' ' + escText(block.cite) : '');
    case 'heading': return escText(block.text);
    case 'raw': return escText(block.content);
    case 'table': return escText([...(block.header || []), ...(block.rows || []).flat()].join(' '));
    default: return escText(block?.caption || block?.alt || '');
  }
}

// The markup of a run's stand-in cards: one per block, carrying its id and type like a card does.
export function laterMarkup(blocks) {
  return blocks.map((b) => '<div class="block later" data-id="' + escAttr(b?.id ?? '') + '" data-type="' + escAttr(b?.type ?? '') + '">'
    + laterText(b) + '</div>').join('');
}

// Where a point of the selection stands in a stand-in: its block's id and the characters before it.
function markOf(node, offset) {
  const card = (node.nodeType === 1 ? node : node.parentElement)?.closest('.block.later');
  if (!card) return null;
  const before = card.ownerDocument.createRange();
  before.setStart(card, 0);
  before.setEnd(node, offset);
  return { id: card.dataset.id, at: before.toString().length };
}

// The same point in the block's built card: as many characters into its main field.
function pointOf(run, mark) {
  const card = [...run.children].find((c) => c.dataset.id === mark.id);
  const field = card?.querySelector('[data-field="main"]') || card;
  if (!field) return null;
  const walk = field.ownerDocument.createTreeWalker(field, 4);
  let left = mark.at;
  let last = null;
  for (let t = walk.nextNode(); t; t = walk.nextNode()) {
    if (left <= t.data.length) return [t, left];
    left -= t.data.length;
    last = t;
  }
  return last ? [last, last.data.length] : [field, 0];
}

// A selection inside the stand-ins of a run (what the page's search found) is kept across its building.
function keepSelection(win, run, rebuild) {
  const sel = win.getSelection?.();
  const range = sel?.rangeCount ? sel.getRangeAt(0) : null;
  const marks = range && run.contains(range.startContainer) && run.contains(range.endContainer)
    ? [markOf(range.startContainer, range.startOffset), markOf(range.endContainer, range.endOffset)] : null;
  rebuild();
  if (!marks?.[0] || !marks[1]) return;
  const [start, end] = marks.map((m) => pointOf(run, m));
  if (!start || !end) return;
  const again = run.ownerDocument.createRange();
  again.setStart(...start);
  again.setEnd(...end);
  sel.removeAllRanges();
  sel.addRange(again);
}

// build(blocks): the run's children (insert points and cards). Runs are told apart by `index`.
export function makeLaterRuns({ win, build }) {
  const pending = new Map(); // run element -> the blocks it stands for
  const index = new Map(); // every run of the canvas -> its place
  let near = new Set(); // indexes of the runs near the screen at the last look
  let observer = null;
  let gen = 0;

  function fill(run) {
    const blocks = pending.get(run);
    if (!blocks) return false;
    pending.delete(run);
    run.removeAttribute('data-later');
    keepSelection(win, run, () => run.replaceChildren(...build(blocks)));
    return true;
  }

  // Once every run is built the canvas is watched no more: the runs near the screen are then read
  // from their boxes when the next canvas is drawn.
  let watching = false;
  const done = () => {
    if (pending.size || !watching) return;
    observer?.disconnect();
    watching = false;
  };
  const seen = (entries) => {
    for (const e of entries) {
      const i = index.get(e.target);
      if (e.isIntersecting) {
        near.add(i);
        fill(e.target);
      } else near.delete(i);
    }
    done();
  };
  const nearNow = () => {
    const h = win.innerHeight || 0;
    const out = new Set();
    for (const [run, i] of index) {
      if (!run.isConnected) continue;
      const box = run.getBoundingClientRect();
      if (box.bottom >= -1.5 * h && box.top <= 2.5 * h) out.add(i);
    }
    return out;
  };

  const later = (fn) => (typeof win.requestIdleCallback === 'function'
    ? win.requestIdleCallback(fn, { timeout: 300 })
    : win.setTimeout(() => fn({ timeRemaining: () => 0 }), 0));

  // The rest in idle time, in the post's order.
  function fillIdle(mine) {
    later((deadline) => {
      if (mine !== gen) return;
      do {
        const [run] = pending.keys();
        if (!run) return;
        fill(run);
      } while (deadline.timeRemaining() > SLICE_MS);
      if (pending.size) fillIdle(mine);
      else done();
    });
  }

  return {
    // A new canvas (`lazy` when its runs may wait): answers whether run i is drawn now.
    start(lazy = true) {
      gen += 1;
      const was = !lazy ? new Set() : watching ? near : nearNow();
      pending.clear();
      index.clear();
      observer?.disconnect();
      watching = false;
      near = new Set();
      return (i) => i === 0 || was.has(i);
    },
    // A run of the new canvas; `blocks` given when it waits to be built.
    add(run, i, blocks) {
      index.set(run, i);
      if (!blocks) return;
      pending.set(run, blocks);
      run.setAttribute('data-later', '');
    },
    // Once the canvas is in the page: runs are built as they near the screen, the rest when idle.
    watch() {
      if (!pending.size) return;
      if (typeof win.IntersectionObserver === 'function') {
        observer ??= new win.IntersectionObserver(seen, { rootMargin: NEAR });
        for (const run of index.keys()) observer.observe(run);
        watching = true;
      }
      fillIdle(gen);
    },
    fill,
    fillAll() { for (const run of [...pending.keys()]) fill(run); },
    get waiting() { return pending.size; },
  };
}

// The posts list's drawing window: headings stay with their rows, a redraw keeps the author's place.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { flatten, rowsToDraw, windowEnd } from '../../app/ui/posts/rowWindow.js';

const rows = (prefix, n) => Array.from({ length: n }, (_, i) => ({ slug: prefix + i }));

test('a window ends after its last row, never on a heading', () => {
  const items = flatten([{ name: 'walks', rows: rows('w', 3) }, { name: 'untagged', rows: rows('u', 2) }]);
  assert.deepEqual(items.map((it) => it.head ?? it.post.slug), ['walks', 'w0', 'w1', 'w2', 'untagged', 'u0', 'u1']);
  assert.equal(items[0].n, 3);
  for (const [want, end] of [[1, 2], [3, 4], [4, 6], [5, 7], [50, 7]]) assert.equal(windowEnd(items, want), end, want + ' rows');
  assert.equal(windowEnd(flatten([{ name: null, rows: rows('d', 4) }]), 2), 2, 'by date: no headings');
});

test('a new filter starts at the first window; any other redraw keeps what is drawn', () => {
  for (const [args, want] of [
    [{ filterKey: 'a', lastKey: null, drawn: 0 }, 60],
    [{ filterKey: 'ab', lastKey: 'a', drawn: 240 }, 60],
    [{ filterKey: 'a', lastKey: 'a', drawn: 240 }, 240],
    [{ filterKey: 'a', lastKey: 'a', drawn: 10 }, 60],
  ]) assert.equal(rowsToDraw(args), want, JSON.stringify(args));
});

import test from 'node:test';
import assert from 'node:assert/strict';
import family, { shelfBooks } from '../../../src/lib/playgrounds/book-shelf.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const picked = (w) => w.qa('spine').map((s) => (s.classList.contains('is-on') ? s.getAttribute('aria-pressed') : '-')).join(' ');
const detail = (w) => [...w.q('detail').children].map((c) => c.className + ':' + c.textContent);

test('the family keeps the contract over its presets and Blank; an empty shelf still shows its board and prompt', () => {
  checkContract(family, ['Three that changed how I think', 'Holiday reading']);
  const w = mount('book-shelf', {});
  assert.deepEqual([w.qa('spine').length, !!w.root.querySelector('.pg-bs-board'), w.text('detail')], [0, true, 'Pick a book.']);
});

test('spine colours: own hex colours stay, anything else takes the palette by position, wrapping after six', () => {
  const books = shelfBooks([{ title: 'a', colour: '#123456' }, { title: 'b', colour: 'red' }, {}, {}, {}, {}, { title: 'g' }, 'x', {}, {}, {}]);
  assert.equal(books.length, 10);
  assert.deepEqual(books.map((b) => b.colour), ['#123456', '#22d3ee', '#818cf8', '#f472b6', '#fbbf24', '#34d399', '#2dd4bf', '#22d3ee', '#818cf8', '#f472b6']);
  const w = mount('book-shelf', { books: [{ title: 'A', colour: '#123456' }, { title: 'B' }] });
  assert.deepEqual(w.qa('spine').map((s) => s.style.getPropertyValue('--spine')), ['#123456', '#22d3ee']);
});

test('picking a spine shows its details and drops the last pick; picking it again puts the prompt back', () => {
  const w = mount('book-shelf', { books: [
    { title: 'Rebecca', author: 'Daphne du Maurier', note: 'Manderley <again>' },
    { title: '', author: '', note: 'No title' },
    { title: 'Bare', author: '', note: '' },
  ] });
  const [a, b, c] = w.qa('spine');
  assert.deepEqual([a.textContent, b.textContent, b.getAttribute('aria-label')], ['Rebecca', '', 'Untitled']);
  w.click(a);
  assert.equal(picked(w), 'true - -');
  assert.deepEqual(detail(w), ['pg-bs-dt:Rebecca', 'pg-bs-da:Daphne du Maurier', 'pg-bs-dn:Manderley <again>']);
  assert.equal(w.q('detail').classList.contains('is-empty'), false);
  w.click(b);
  assert.equal(picked(w), '- true -');
  assert.deepEqual(detail(w), ['pg-bs-dt:Untitled', 'pg-bs-dn:No title']);
  w.click(c);
  assert.deepEqual(detail(w), ['pg-bs-dt:Bare']);
  w.click(c);
  assert.deepEqual([picked(w), w.text('detail'), w.q('detail').classList.contains('is-empty')], ['- - -', 'Pick a book.', true]);
  assert.ok(w.qa('spine').every((s) => s.getAttribute('aria-pressed') === 'false'));
});

test('reduced motion outlines the picked spine instead of lifting it', () => {
  const w = mount('book-shelf', family.presets[0].params, { reduced: true });
  assert.ok(w.root.classList.contains('pg-bs-reduce'));
  assert.ok(w.inst.css.includes('#w1.pg-bs-reduce .pg-bs-spine.is-on{transform:none;outline:2px solid #fff'));
  assert.ok(w.inst.css.includes('#w1.pg-bs-reduce .pg-bs-spine{transition:none}'));
});

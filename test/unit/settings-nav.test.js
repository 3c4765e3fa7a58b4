// The navigation editor's rules: rows from the saved tabs, tabs from the rows, custom entries kept in place.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { NAV_CATALOGUE, moveRow, navFromRows, navRows } from '../../src/core/siteNav.js';

const hrefs = (list) => list.map((x) => x.href);

test('no saved tabs: every built-in page on, and saving unchanged writes them all with the themed Observatory tab', () => {
  for (const nav of [undefined, null, [], 'x']) {
    const { rows, custom } = navRows(nav);
    assert.deepEqual(hrefs(rows), hrefs(NAV_CATALOGUE));
    assert.ok(rows.every((r) => r.on && !r.primary));
    assert.deepEqual(custom, []);
  }
  const saved = navFromRows(navRows([]).rows, []);
  assert.equal(saved.length, 7);
  assert.deepEqual(saved[1], { href: '/observatory/', label: 'Observatory', primary: false, themeLabel: true });
  assert.equal(saved.filter((t) => t.themeLabel).length, 1);
});

test('saved order, saved labels, repeats and empty items skipped, unseen pages off at the end', () => {
  const { rows, custom } = navRows([
    { href: '/about/', label: 'Me', primary: true }, null, { href: '' }, { href: '/about/', label: 'Again' },
    { href: '/', label: '   ' }, { href: '/now/', label: 'Now' },
  ]);
  assert.deepEqual(rows.slice(0, 2), [
    { href: '/about/', label: 'Me', on: true, primary: true },
    { href: '/', label: 'Home', on: true, primary: false },
  ]);
  assert.deepEqual(hrefs(rows.slice(2)), ['/observatory/', '/writing/', '/contact/', '/apps/', '/darkroom/']);
  assert.ok(rows.slice(2).every((r) => !r.on));
  assert.deepEqual(custom, [{ pos: 5, item: { href: '/now/', label: 'Now' } }]);
});

test('a custom entry at position 1 stays at position 1 after reordering the built-in rows', () => {
  const custom = { href: 'https://shop.example.com', label: 'Shop', extra: 'kept' };
  const nav = [{ href: '/', label: 'Home' }, custom, { href: '/writing/', label: 'Posts' }, { href: '/about/', label: 'About' }];
  const read = navRows(nav);
  let rows = moveRow(read.rows, 2, -1); // About above Posts
  rows = moveRow(rows, 0, 1); // Home below About
  const saved = navFromRows(rows, read.custom);
  assert.deepEqual(hrefs(saved), ['/about/', custom.href, '/', '/writing/']);
  assert.equal(saved[1], custom, 'kept as it was');
});

test('custom entries beyond the end go last, in order of their saved positions', () => {
  const a = { href: '/a/' };
  const b = { href: '/b/' };
  const saved = navFromRows([{ href: '/', label: 'Home', on: true }], [{ pos: 9, item: b }, { pos: 5, item: a }]);
  assert.deepEqual(hrefs(saved), ['/', '/a/', '/b/']);
});

test('labels: blank saves the href; renaming Observatory drops themeLabel, naming it back restores it', () => {
  const row = (label, href = '/observatory/') => ({ href, label, on: true, primary: true });
  assert.deepEqual(navFromRows([row('  ', '/about/')]), [{ href: '/about/', label: '/about/', primary: true }]);
  assert.equal(navFromRows([row('Stars')])[0].themeLabel, undefined);
  assert.equal(navFromRows([row(' Observatory ')])[0].themeLabel, true);
  assert.equal(navFromRows([row('Observatory', '/about/')])[0].themeLabel, undefined);
  assert.deepEqual(navFromRows([{ ...row('Off'), on: false }]), [], 'a row switched off is not saved');
});

test('moveRow swaps with the neighbour and leaves the ends alone', () => {
  const rows = ['a', 'b', 'c'];
  assert.deepEqual(moveRow(rows, 1, -1), ['b', 'a', 'c']);
  assert.deepEqual(moveRow(rows, 1, 1), ['a', 'c', 'b']);
  assert.equal(moveRow(rows, 0, -1), rows);
  assert.equal(moveRow(rows, 2, 1), rows);
  assert.deepEqual(rows, ['a', 'b', 'c'], 'the given rows are not changed');
});

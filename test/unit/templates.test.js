import { test } from 'node:test';
import assert from 'node:assert/strict';
import { list, getTemplate } from '../../src/lib/templates/index.js';
import { validateDoc, serialiseBlocks } from '../../src/lib/blocks.js';

const IDS = ['blank', 'announcement', 'essay', 'how-to', 'interactive', 'list-roundup', 'photo-story', 'review', 'travel-note'];

test('nine templates, "blank" first, the rest by name', () => {
  const all = list();
  assert.deepEqual(all.map((t) => t.id), IDS);
  const names = all.slice(1).map((t) => t.name);
  assert.deepEqual(names, [...names].sort((a, b) => a.localeCompare(b)));
  assert.equal(list(), all, 'the same list on every call');
  assert.equal(getTemplate('review'), all[7]);
  assert.equal(getTemplate('nope'), null);
});

test('every template is a valid document that serialises', () => {
  for (const t of list()) {
    assert.equal(typeof t.name, 'string');
    assert.ok(t.description.length > 0, t.id);
    assert.equal(t.doc.version, 1);
    assert.equal(validateDoc(t.doc), true, t.id);
    const body = serialiseBlocks(t.doc.blocks, { slug: 'starter' });
    assert.equal(typeof body, 'string');
    assert.ok(body.endsWith('\n'), t.id);
    const ids = t.doc.blocks.map((b) => b.id);
    assert.ok(ids.every((id) => /^t\d+$/.test(id)), t.id);
    assert.equal(new Set(ids).size, ids.length, t.id + ' ids are unique');
  }
});

test('the shapes of the templates', () => {
  const shape = (id) => getTemplate(id).doc.blocks.map((b) => (b.type === 'heading' ? `h${b.level}:${b.text}` : b.type));
  assert.deepEqual(shape('blank'), ['text']);
  assert.equal(getTemplate('blank').doc.blocks[0].html, '');
  assert.deepEqual(shape('essay'), ['text', 'h3:First section', 'text', 'h3:Second section', 'text', 'quote', 'text']);
  assert.deepEqual(shape('how-to'), ['text', "h3:What you'll need", 'text', 'h3:Steps', 'text', 'text', 'h3:Tips', 'text']);
  assert.deepEqual(shape('photo-story'), ['text', 'gallery', 'text', 'text']);
  assert.deepEqual(shape('travel-note'), ['text', 'gallery', 'text']);
  for (const t of list()) {
    for (const b of t.doc.blocks) {
      if (b.type === 'quote') assert.equal(b.cite, '');
      if (b.type === 'gallery') assert.deepEqual(b.images, []);
      if (b.type === 'text' && t.id !== 'blank') assert.ok(b.html.length > 20, t.id + ' ' + b.id);
    }
  }
});

test('the interactive template carries a slider playground with no family', () => {
  const pg = getTemplate('interactive').doc.blocks.find((b) => b.type === 'playground');
  assert.equal(pg.placement, 'standard');
  assert.ok(!('template' in pg));
  assert.match(pg.html, /class="pg-stage"/);
  assert.match(pg.html, /<input id="pg-input" type="range" min="0" max="100" value="50">/);
  assert.match(pg.html, /<output id="pg-output"[^>]*>50<\/output>/);
  assert.match(pg.js, /^\/\/ /);
  const body = serialiseBlocks([pg], { slug: 's' });
  assert.match(body, /<script type="application\/pg">/);
});

test('templates cannot be changed by a caller', () => {
  const t = getTemplate('essay');
  assert.throws(() => { t.doc.blocks[0].html = 'changed'; }, TypeError);
  assert.throws(() => { t.doc.blocks.push({}); }, TypeError);
  assert.match(getTemplate('essay').doc.blocks[0].html, /^Open with the central idea/);
});

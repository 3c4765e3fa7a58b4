import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import {
  resolveControl, groupFields, collectInlineFields, schemaDefault, coerceParams, deepMerge, moveItem, cssEscape, nodeLabel, itemLabel,
  getVal, setVal, renderSchemaForm, renderSchemaNode, NO_SETTINGS,
} from '../../app/ui/lib/schemaForm.js';
import { listFamilies as widgetFamilies, getPreset, buildInstance } from '../../src/lib/playgrounds/index.js';
import { listFamilies as figureFamilies, build as buildFigure } from '../../src/lib/figures/registry.js';

const { window: win } = new JSDOM('<!doctype html><body></body>', { pretendToBeVisual: true });
const doc = win.document;

// A form in a fresh host, with the preview and rebuild calls counted.
function form(schema, params) {
  const host = doc.createElement('div');
  doc.body.replaceChildren(host);
  const calls = { preview: 0, rebuild: 0 };
  const ctx = {
    preview: () => { calls.preview += 1; },
    rebuild: () => { calls.rebuild += 1; renderSchemaForm(host, schema, params, ctx); },
  };
  renderSchemaForm(host, schema, params, ctx);
  const $ = (s) => host.querySelector(s);
  const $$ = (s) => [...host.querySelectorAll(s)];
  const type = (el, value) => { el.value = value; el.dispatchEvent(new win.Event('input', { bubbles: true })); };
  return { host, calls, $, $$, type };
}

test('resolveControl: the first matching row of the table', () => {
  const rows = [
    [{ type: 'string', 'x-control': 'color' }, 'color'],
    [{ type: 'number', 'x-control': 'slider' }, 'slider'],
    [{ type: 'string', 'x-control': 'textarea' }, 'textarea'],
    [{ type: 'boolean', 'x-control': 'segmented', enum: ['a'] }, 'segmented'],
    [{ type: 'string', 'x-control': 'dial' }, 'text'],
    [{ type: 'boolean' }, 'checkbox'],
    [{ type: 'number', minimum: 0, maximum: 300 }, 'slider'],
    [{ type: 'integer', minimum: 1, maximum: 5 }, 'slider'],
    [{ type: 'number', minimum: 0 }, 'number'],
    [{ type: 'integer', minimum: '0', maximum: '9' }, 'number'],
    [{ type: 'string', enum: ['a', 'b', 'c', 'd'] }, 'segmented'],
    [{ type: 'string', enum: ['a', 'b', 'c', 'd', 'e'] }, 'select'],
    [{ type: 'string', enum: [] }, 'text'],
    [{ type: 'string' }, 'text'],
    [{}, 'text'],
    [null, 'text'],
  ];
  for (const [schema, kind] of rows) assert.equal(resolveControl(schema), kind, JSON.stringify(schema));
});

test('shared routines: groups, inline fields, defaults, merging, moving, escaping, labels', () => {
  assert.deepEqual(groupFields({ a: {}, t: { 'x-group': 'Heading' }, s: { 'x-group': 'Style' }, b: {}, u: { 'x-group': 'Heading' } }),
    [{ group: '', keys: ['a', 'b'] }, { group: 'Heading', keys: ['t', 'u'] }, { group: 'Style', keys: ['s'] }]);
  assert.deepEqual(groupFields({ t: { 'x-group': 'H' }, a: {} }), [{ group: '', keys: ['a'] }, { group: 'H', keys: ['t'] }]);
  assert.deepEqual(groupFields(undefined), []);

  const inline = [
    [{ properties: { a: { type: 'string', 'x-inline': true }, b: { type: 'string', 'x-inline': true } } }, ['a', 'b']],
    [{ properties: { title: { type: 'string' }, caption: { type: 'string' }, mode: { type: 'string', enum: ['x'] }, q: { type: 'string' } } }, ['title', 'q']],
    [{ properties: { title: { type: 'string', 'x-inline': true }, n: { type: 'number' } } }, ['title']],
    [{ properties: { n: { type: 'string' } } }, []],
  ];
  for (const [schema, keys] of inline) assert.deepEqual(collectInlineFields(schema), keys);

  const defaults = [
    [{ type: 'array', default: [1, [2]] }, [1, [2]]],
    [{ type: 'object', properties: { a: { type: 'number' }, b: { type: 'string', enum: ['x', 'y'] }, c: {}, d: { type: 'boolean' } } },
      { a: 0, b: 'x', c: undefined, d: false }],
    [{ type: 'array' }, []], [{ type: 'integer' }, 0], [{ type: 'string' }, ''], [{ type: 'null' }, undefined], ['x', undefined],
  ];
  for (const [schema, value] of defaults) assert.deepEqual(schemaDefault(schema), value, JSON.stringify(schema));
  const shared = { type: 'array', default: [{ a: 1 }] };
  schemaDefault(shared)[0].a = 2;
  assert.equal(shared.default[0].a, 1, 'a default is a deep copy');

  const obj = { type: 'object', properties: { a: { default: 3 } } };
  const mine = { z: 1 };
  assert.equal(coerceParams(obj, mine), mine);
  assert.deepEqual(coerceParams(obj, null), { a: 3 });
  assert.deepEqual(coerceParams({ type: 'string' }, 'x'), {});

  const base = { a: 1, list: [1, 2], o: { x: 1, y: 2 } };
  const merges = [
    [{ list: [3] }, { a: 1, list: [3], o: { x: 1, y: 2 } }],
    [{ a: undefined }, base],
    [{ a: null }, { ...base, a: null }],
    [{ o: { y: 9 } }, { ...base, o: { x: 1, y: 9 } }],
  ];
  for (const [over, want] of merges) assert.deepEqual(deepMerge(base, over), want, JSON.stringify(over));
  const arr = [{ p: 1 }];
  assert.notEqual(deepMerge(null, arr)[0], arr[0], 'an array is copied');
  assert.deepEqual(deepMerge('x', { k: 1 }), { k: 1 });
  assert.equal(deepMerge(base, undefined), base);
  assert.deepEqual(base, { a: 1, list: [1, 2], o: { x: 1, y: 2 } }, 'the base is left alone');

  const moves = [[0, 2, ['b', 'c', 'a']], [2, 0, ['c', 'a', 'b']], [1, 1, ['a', 'b', 'c']], [0, 3, ['a', 'b', 'c']], [-1, 0, ['a', 'b', 'c']]];
  for (const [from, to, want] of moves) assert.deepEqual(moveItem(['a', 'b', 'c'], from, to), want, from + '→' + to);

  assert.equal(cssEscape('say "hi" \\ ok'), 'say \\"hi\\" \\\\ ok');
  assert.deepEqual([nodeLabel({ title: 'T' }, 'k'), nodeLabel({}, 'max__speed-limit'), nodeLabel({}, 2), nodeLabel({}, null)], ['T', 'Max speed limit', '2', '']);
  assert.deepEqual([itemLabel({ title: 'Option' }, 0), itemLabel({ type: 'string' }, 2), itemLabel(undefined, 0)], ['Option 1', 'Item 3', 'Item 1'], 'list rows count from 1');
  assert.deepEqual([getVal({ a: 1 }, 'a'), getVal({}, 'a', { default: 5 }), getVal(null, 'a', { default: 5 }), getVal('p', null)], [1, 5, 5, 'p']);
  const p = { a: 1 };
  setVal(p, 'a', undefined);
  setVal(null, 'a', 1);
  setVal(p, null, 2);
  assert.deepEqual(p, {});
});

test('showing a form never changes the parameters, for every widget and figure family', () => {
  const cases = [];
  for (const f of widgetFamilies()) {
    cases.push([f.id, f.paramsSchema, {}]);
    if (f.presets.length) cases.push([f.id + ' / ' + f.presets[0].name, f.paramsSchema, getPreset(f.id, f.presets[0].name)]);
  }
  for (const m of figureFamilies()) {
    cases.push([m.id, m.paramsSchema, {}]);
    cases.push([m.id + ' / ' + m.presets[0].name, m.paramsSchema, structuredClone(m.presets[0].params)]);
  }
  for (const [name, schema, params] of cases) {
    const before = structuredClone(params);
    const f = form(schema, params);
    assert.ok(f.host.children.length > 0, name + ' draws a form');
    assert.deepEqual(params, before, name);
    assert.equal(f.calls.rebuild + f.calls.preview, 0, name + ' asks for nothing while drawing');
  }
});

test('a row added in a form never builds NaN: blank entries and anchors that are not pairs draw as empty', () => {
  const bad = /NaN|undefined|Infinity/;
  for (const m of figureFamilies()) {
    for (const [key, node] of Object.entries(m.paramsSchema.properties)) {
      if (node.type !== 'array') continue;
      const params = { ...structuredClone(m.presets[0].params) };
      params[key] = [...(Array.isArray(params[key]) ? params[key] : []), schemaDefault(node.items) ?? ''];
      assert.doesNotMatch(buildFigure(m.id, params).svg, bad, m.id + '.' + key);
    }
  }
  for (const f of widgetFamilies()) {
    for (const [key, node] of Object.entries(f.paramsSchema.properties)) {
      if (node.type !== 'array') continue;
      const params = getPreset(f.id, f.presets[0].name) ?? {};
      params[key] = [...(Array.isArray(params[key]) ? params[key] : []), schemaDefault(node.items) ?? ''];
      const inst = buildInstance(f.id, params, 'w1');
      assert.doesNotMatch(inst.html + inst.css, bad, f.id + '.' + key);
    }
  }
  const preset = figureFamilies()[0].presets[0].params;
  const fresh = { ...preset, labels: [...preset.labels, { text: '', anchor: [] }, { text: ' ', anchor: [5] }] };
  assert.equal(buildFigure('labelled-diagram', fresh).svg, buildFigure('labelled-diagram', preset).svg, 'a fresh label row draws nothing');
});

const SCHEMA = {
  type: 'object',
  properties: {
    speed: { type: 'number', minimum: 0, maximum: 300, multipleOf: 5 },
    count: { type: 'integer', minimum: 1, maximum: 9 },
    amount: { type: 'number', 'x-help': 'Leave empty for the default.' },
    mode: { type: 'string', enum: ['a', 'b', 'c', 'd'], default: 'b' },
    shape: { type: 'string', enum: ['v', 'w', 'x', 'y', 'z'] },
    tint: { type: 'string', 'x-control': 'color' },
    on: { type: 'boolean', title: 'Switched on' },
    note: { type: 'string', 'x-control': 'textarea' },
    name: { type: 'string' },
    title: { type: 'string', 'x-group': 'Heading' },
    accent: { type: 'string', enum: ['default', 'teal'], 'x-group': 'Style' },
  },
};

test('controls: one per kind, with their bounds, marks and start values', () => {
  const params = { speed: 40, tint: 'tomato', shape: 'x' };
  const f = form(SCHEMA, params);
  const [speed, count] = f.$$('input[type=range]');
  assert.deepEqual([speed.min, speed.max, speed.step, speed.value], ['0', '300', '5', '40']);
  assert.deepEqual([count.step, count.value], ['1', '1'], 'a slider with no value starts at its minimum');
  assert.equal(f.$('.tlf-val').textContent, '40');
  assert.equal(f.$('input[type=number]').step, 'any');
  assert.equal(f.$('.tlf-help').textContent, 'Leave empty for the default.');
  assert.deepEqual(f.$$('.tlf-seg-btn').map((b) => b.textContent + (b.classList.contains('on') ? '*' : '')), ['a', 'b*', 'c', 'd', 'default', 'teal']);
  assert.deepEqual([...f.$('select').options].map((o) => o.value), ['v', 'w', 'x', 'y', 'z']);
  assert.equal(f.$('select').value, 'x');
  assert.equal(f.$('input[type=color]').value, '#2dd4bf', 'a colour name shows the default colour');
  assert.equal(f.$$('.tlf-swatch.on').length, 0);
  assert.equal(f.$$('.tlf-swatch').map((s) => s.title).join(' '), '#2dd4bf #22d3ee #818cf8 #f59e0b #fb7185 #e2e8f0');
  assert.equal(f.$('.tlf-check label').textContent, 'Switched on');
  assert.equal(f.$('textarea').rows, 2);
  for (const input of f.$$('input:not([type=checkbox]), select, textarea')) {
    assert.ok(f.$('label[for="' + input.id + '"]') || input.type === 'color', 'every control has its label: ' + input.outerHTML);
  }
  // The family's fields first, then each named group as a collapsible section.
  assert.deepEqual(f.$$('.tlf-section-hd').map((h) => h.textContent), ['Heading', 'Style']);
  assert.equal(f.host.lastElementChild.className, 'tlf-section');
  f.$('.tlf-section-hd').click();
  assert.ok(f.$('.tlf-section').classList.contains('collapsed'));
  assert.deepEqual(params, { speed: 40, tint: 'tomato', shape: 'x' });
});

test('edits write into the parameters in place and ask for a preview, never a rebuild', () => {
  const params = { amount: 3 };
  const f = form(SCHEMA, params);
  f.type(f.$('input[type=range]'), '55');
  f.type(f.$('input[type=number]'), '');
  f.$$('.tlf-seg-btn')[2].click();
  f.type(f.$('select'), 'z');
  f.$$('.tlf-swatch')[2].click();
  f.$('input[type=checkbox]').click();
  f.type(f.$('textarea'), 'two\nlines');
  f.type(f.$('input[type=text]'), 'Sam');
  assert.deepEqual(params, { speed: 55, mode: 'c', shape: 'z', tint: '#818cf8', on: true, note: 'two\nlines', name: 'Sam' });
  assert.equal(f.calls.preview, 8);
  assert.equal(f.calls.rebuild, 0);
  assert.equal(f.$('.tlf-val').textContent, '55');
  assert.deepEqual(f.$$('.tlf-seg-btn.on').map((b) => b.textContent), ['c']);
  assert.equal(f.$('input[type=color]').value, '#818cf8');
  f.type(f.$('input[type=color]'), '#123456');
  assert.equal(params.tint, '#123456');
  assert.equal(f.$$('.tlf-swatch.on').length, 0);
});

const LIST = {
  type: 'object',
  properties: {
    labels: {
      type: 'array', maxItems: 3,
      items: { type: 'object', properties: { text: { type: 'string' }, anchor: { type: 'array', items: { type: 'number' } } } },
    },
    tags: { type: 'array', items: { type: 'string' } },
    pose: { type: 'object', title: 'Pose', properties: { dx: { type: 'number', default: 4 } } },
    links: { type: 'object', additionalProperties: { type: 'string' } },
  },
};

test('lists and objects: drawn without seeding, created on the first edit, rows added up to maxItems', () => {
  const params = {};
  const f = form(LIST, params);
  assert.equal(f.$$('.tlf-arr-row, .tlf-prim-row').length, 0, 'an empty list shows no rows');
  assert.deepEqual(f.$$('.tlf-group-lbl').map((l) => l.textContent), ['Labels', 'Tags', 'Pose', 'Links']);
  assert.equal(f.$('.tlf-group:nth-of-type(3) input').value, '4', 'a missing object shows its defaults');
  assert.deepEqual(params, {});

  f.type(f.$$('input[type=number]')[0], '7');
  assert.deepEqual(params, { pose: { dx: 7 } }, 'the object appears on its first edit');

  const add = () => f.host.querySelector(':scope > .tlf-arr > .tlf-add').click();
  add();
  assert.deepEqual(params.labels, [{ text: '', anchor: [] }]);
  add();
  add();
  assert.equal(f.$$('.tlf-arr-row').length, 3);
  assert.ok(f.host.querySelector(':scope > .tlf-arr > .tlf-add').disabled);
  add();
  assert.equal(params.labels.length, 3, 'a full list takes no more');
  assert.equal(f.calls.rebuild, 3);
  f.type(f.$$('.tlf-arr-row input[type=text]')[1], 'second');
  f.$$('.tlf-arr-rm')[0].click();
  assert.deepEqual(params.labels.map((l) => l.text), ['second', '']);
  assert.ok(!f.host.querySelector(':scope > .tlf-arr > .tlf-add').disabled);
});

test('a list of plain strings keeps its values and turns an entry into a record only when it is edited', () => {
  const params = { labels: ['apex', 'base'], links: { a: 'x' } };
  const f = form(LIST, params);
  assert.deepEqual(f.$$('.tlf-arr-row input[type=text]').map((i) => i.value), ['apex', 'base']);
  assert.deepEqual(params.labels, ['apex', 'base']);
  f.type(f.$$('.tlf-arr-row input[type=text]')[1], 'bottom');
  assert.deepEqual(params.labels, ['apex', { text: 'bottom', anchor: [] }], 'the edited entry becomes the item default holding its text');
  assert.deepEqual(params.links, { a: 'x' }, 'a map is kept as stored');
});

test('dragging a row onto another of its list moves it; a row of a nested list does nothing', () => {
  const schema = { type: 'object', properties: { rows: { type: 'array', items: { type: 'object', properties: { name: { type: 'string' }, parts: { type: 'array', items: { type: 'string' } } } } } } };
  const params = { rows: [{ name: 'a', parts: ['x'] }, { name: 'b' }, { name: 'c' }] };
  const f = form(schema, params);
  const drag = (fromRow, target) => {
    doc.elementFromPoint = () => target;
    fromRow.querySelector('.tlf-drag').dispatchEvent(new win.PointerEvent('pointerdown', { bubbles: true }));
    assert.ok(fromRow.classList.contains('dragging'));
    win.dispatchEvent(new win.PointerEvent('pointermove', { clientX: 1, clientY: 1 }));
    win.dispatchEvent(new win.PointerEvent('pointerup'));
  };
  const top = () => f.$$('.tlf-rows')[0].querySelectorAll(':scope > .tlf-arr-row');
  drag(top()[1], f.$$('.tlf-prim-row')[0].querySelector('input'));
  assert.deepEqual(params.rows.map((r) => r.name), ['a', 'b', 'c'], 'a nested row is another list');
  drag(top()[0], top()[2].querySelector('input'));
  assert.deepEqual(params.rows.map((r) => r.name), ['b', 'c', 'a']);
  assert.equal(f.calls.rebuild, 1);
  assert.ok(![...top()].some((r) => r.classList.contains('dragging')));
});

test('no schema, a schema without properties, a root that is not an object and single nodes', () => {
  assert.equal(form(undefined, {}).host.innerHTML, '<p class="tpl-loading">' + NO_SETTINGS + '</p>');
  assert.equal(form({ type: 'object' }, {}).host.innerHTML, '');
  assert.equal(form({ type: 'string', default: 'v' }, {}).$('input').value, 'v');
  const parent = { title: 'Hi' };
  const node = renderSchemaNode({ type: 'string' }, parent, 'title', { preview() {} }, doc);
  node.querySelector('input').value = 'Hello';
  node.querySelector('input').dispatchEvent(new win.Event('input'));
  assert.deepEqual(parent, { title: 'Hello' });
});

test('defaults show through: a missing list shows its default rows, a partial object its default members', () => {
  const stagesSchema = figureFamilies().find((m) => m.id === 'stages').paramsSchema;
  const morphSchema = figureFamilies().find((m) => m.id === 'morph').paramsSchema;
  const before = structuredClone([stagesSchema, morphSchema]);
  const params = {};
  const f = form(stagesSchema, params);
  assert.deepEqual(f.$$('.tlf-arr-row input[type=text]').map((i) => i.value), ['Fed', 'Bubbling', 'Risen', 'Ripe']);
  f.type(f.$$('.tlf-arr-row input[type=text]')[1], 'Bubbly');
  assert.deepEqual(params.stages.map((s) => s.label), ['Fed', 'Bubbly', 'Risen', 'Ripe'], 'the first edit starts from a copy of the default');

  const pose = { from: { dx: 10 } };
  const m = form(morphSchema, pose);
  const fromGroup = m.$$('.tlf-group').find((g) => g.querySelector('.tlf-group-lbl')?.textContent === 'From');
  assert.deepEqual([...fromGroup.querySelectorAll('input[type=range]')].map((i) => i.value), ['10', '-28', '-22']);
  assert.deepEqual([...fromGroup.querySelectorAll('.tlf-val')].map((v) => v.textContent), ['10', '-28', '-22']);
  const toGroup = m.$$('.tlf-group').find((g) => g.querySelector('.tlf-group-lbl')?.textContent === 'To');
  m.type(toGroup.querySelector('input[type=range]'), '5');
  assert.deepEqual(pose, { from: { dx: 10 }, to: { dx: 5, dy: 0, rotate: 0 } });
  assert.deepEqual([stagesSchema, morphSchema], before, 'the schemas\u2019 defaults are never written into');
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  makeRegistry, familyFaults, builtFaults, contractFaults, schemaDefaults, FAMILY_ORDER, CATEGORIES, FAMILIES,
} from '../../src/lib/figures/registry.js';
import * as figures from '../../src/lib/figures/registry.js';
import { svgWrap, viewBox, line, circle, label, drawCss, motionCss, PALETTE } from '../../src/lib/figures/emit.js';
import { sanitise } from '../../src/lib/figures/svg.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { mapStore } from '../support/router-env.js';

// A static family: one stroke per listed length, drawn in with "draw" (the default).
const lines = {
  meta: {
    id: 'test-lines',
    name: 'Test lines',
    category: 'Structure',
    description: 'Horizontal strokes, one per length.',
    paramsSchema: {
      type: 'object',
      properties: {
        lengths: { type: 'array', items: { type: 'number', minimum: 0 }, default: [] },
        caption: { type: 'string', default: '' },
      },
      required: ['lengths'],
    },
    presets: [{ name: 'Two', params: { lengths: [40, 80] } }],
  },
  build(params, opts) {
    const p = params || {};
    const lengths = Array.isArray(p.lengths) ? p.lengths.filter((n) => typeof n === 'number') : [];
    const animate = opts?.animate ?? 'draw';
    const parts = lengths.map((n, i) => line({ x1: 10, y1: 20 + i * 20, x2: 10 + n, y2: 20 + i * 20, width: 2, class: 'fig-stroke' }));
    if (p.caption) parts.push(label(p.caption, 10, 190));
    const svg = sanitise(svgWrap(parts.join(''), viewBox(200, 200), animate === 'draw' ? drawCss('.fig-stroke') : ''));
    return { svg, supportsDraw: true, motion: null };
  },
};

// A motion family: a beating circle, still with "none".
const beat = {
  meta: {
    id: 'test-beat',
    name: 'Test beat',
    category: 'Motion',
    description: 'A circle that beats.',
    paramsSchema: { type: 'object', properties: { period: { type: 'number', default: 2, minimum: 0.5, maximum: 10 } } },
    presets: [{ name: 'Slow', params: { period: 4 } }],
  },
  build(params, opts) {
    const period = typeof params?.period === 'number' ? params.period : 2;
    const moving = (opts?.animate ?? 'motion') !== 'none';
    const css = moving
      ? motionCss('beat', '0%, 100% { transform: scale(1); } 50% { transform: scale(1.2); }')
        + '\n.fig-pulse { animation: beat ' + period + 's ease-in-out infinite; transform-origin: center; transform-box: fill-box; }'
      : '';
    const svg = sanitise(svgWrap(circle({ cx: 50, cy: 50, r: 20, stroke: PALETTE.cyan, width: 2, class: 'fig-pulse' }), viewBox(100, 100), css));
    return { svg, supportsDraw: false, motion: 'pulse' };
  },
};

const ORDER = ['test-lines', 'test-beat'];
const registry = () => makeRegistry([beat, lines], { order: ORDER });

test('listFamilies: the meta records themselves, in catalogue order', () => {
  const r = registry();
  const list = r.listFamilies();
  assert.deepEqual(list.map((m) => m.id), ORDER);
  assert.equal(list[0], lines.meta);
  assert.equal(list[1], beat.meta);
  list.pop();
  assert.equal(r.listFamilies().length, 2, 'a caller changing the list leaves the catalogue alone');
  assert.equal(r.lookup('test-beat'), beat);
  assert.equal(r.lookup('nope'), null);
  assert.deepEqual(makeRegistry([]).listFamilies(), []);
});

test('build: static and motion families by id, with missing, null and partial parameters', () => {
  const r = registry();
  const drawn = r.build('test-lines', { lengths: [40, 'x', 80] });
  assert.equal(drawn.supportsDraw, true);
  assert.equal(drawn.motion, null);
  assert.match(drawn.svg, /<style>@keyframes fig-draw \{ to \{ stroke-dashoffset:0 \} \}\n/);
  assert.equal(drawn.svg.match(/class="fig-stroke"/g).length, 2);
  assert.equal(r.build('test-lines', null, {}).svg, r.build('test-lines').svg);

  const still = r.build('test-lines', { lengths: 'not a list' }, { animate: 'none' });
  assert.doesNotMatch(still.svg, /<style/);
  assert.doesNotMatch(still.svg, /<line/);

  for (const [params, opts] of [[{}, undefined], [null, { animate: 'draw' }], [undefined, { animate: 'motion' }]]) {
    const got = r.build('test-beat', params, opts);
    assert.equal(got.motion, 'pulse');
    assert.equal(got.supportsDraw, false);
    assert.match(got.svg, /\.fig-pulse \{ animation:beat 2s ease-in-out infinite;/);
    assert.match(got.svg, /\* \{ animation:none !important; animation-play-state:paused !important \}/);
  }
  assert.doesNotMatch(r.build('test-beat', { period: 3 }, { animate: 'none' }).svg, /<style/);
});

test('build: an unknown id fails with the family named and no status', () => {
  const r = registry();
  for (const id of ['nope', '__proto__', 'constructor', 'TEST-LINES', undefined]) {
    assert.throws(() => r.build(id, {}), (e) => e.message === 'Unknown figure family: ' + id && e.status === undefined);
  }
  assert.throws(() => makeRegistry([]).build('timeline'), { message: 'Unknown figure family: timeline' });
});

const withMeta = (change) => ({ ...lines, meta: { ...lines.meta, ...change } });
const schema = (properties) => ({ type: 'object', properties });

test('contract: family records that break it are refused at registration, naming the fault', () => {
  const cases = [
    [null, /not a family record/],
    [{ meta: lines.meta }, /build is not a function/],
    [{ build: lines.build }, /meta is missing/],
    [withMeta({ id: 'Test_Lines' }), /is not lower-case words joined by hyphens/],
    [withMeta({ id: 'test-' }), /is not lower-case words joined by hyphens/],
    [withMeta({ name: ' ' }), /name is empty/],
    [withMeta({ category: 'motion' }), /category "motion" is not one of/],
    [withMeta({ description: undefined }), /description is empty/],
    [withMeta({ paramsSchema: { type: 'array', items: {} } }), /paramsSchema is not \{type "object", properties\}/],
    [withMeta({ paramsSchema: { type: 'object' } }), /paramsSchema is not/],
    [withMeta({ paramsSchema: schema({ a: { type: 'integer' } }) }), /paramsSchema\.a has type "integer"/],
    [withMeta({ paramsSchema: schema({ a: { type: 'string', pattern: '^x' } }) }), /paramsSchema\.a uses "pattern"/],
    [withMeta({ paramsSchema: schema({ a: { type: 'array', items: { type: 'object', properties: { b: { oneOf: [] } } } } }) }),
      /paramsSchema\.a\[\]\.b uses "oneOf"/],
    [withMeta({ paramsSchema: { ...schema({}), required: 'a' } }), /required is not a list of names/],
    [withMeta({ paramsSchema: schema({ a: { type: 'number', minimum: '0' } }) }), /a\.minimum is not a number/],
    [withMeta({ paramsSchema: schema({ a: { enum: [] } }) }), /a\.enum is not a list/],
    [withMeta({ presets: [] }), /presets is empty/],
    [withMeta({ presets: [{ name: 'No params' }] }), /preset 0 is not \{name, params\}/],
  ];
  for (const [family, fault] of cases) {
    assert.match(familyFaults(family).join('; '), fault);
    assert.throws(() => makeRegistry([family], { order: null }), (e) => /^Figure family /.test(e.message) && fault.test(e.message));
  }
  assert.deepEqual(familyFaults(lines), []);
  assert.deepEqual(familyFaults(beat), []);
  assert.throws(() => makeRegistry([lines, lines], { order: ORDER }), { message: 'Figure family test-lines: listed twice' });
  assert.throws(() => makeRegistry([lines]), { message: 'Figure family test-lines: not in the catalogue order' });
  assert.deepEqual(makeRegistry([lines], { order: null }).listFamilies(), [lines.meta]);
});

test('contract: a build result that breaks it fails the build instead of reaching the page', () => {
  const svg = lines.build({}).svg;
  const cases = [
    [lines.meta, { svg, supportsDraw: true, motion: null }, []],
    [beat.meta, { svg, supportsDraw: false, motion: 'pulse' }, []],
    [lines.meta, undefined, ['build returned no record']],
    [lines.meta, { svg: '<g/>', supportsDraw: true, motion: null }, ['svg is not an svg element']],
    [lines.meta, { svg: svg.replace('<svg ', '<svg onload="x()" '), supportsDraw: true, motion: null }, ['svg is not sanitised']],
    [lines.meta, { svg, supportsDraw: false, motion: null }, ['a static family must answer supportsDraw true']],
    [lines.meta, { svg, supportsDraw: true, motion: 'pulse' }, ['a static family must answer motion null']],
    [beat.meta, { svg, supportsDraw: true, motion: '' }, ['a motion family must answer supportsDraw false', 'a motion family must name its motion']],
  ];
  for (const [meta, built, faults] of cases) assert.deepEqual(builtFaults(meta, built), faults);

  const leaky = { ...lines, build: () => ({ svg: '<svg><script>alert(1)</script></svg>', supportsDraw: true, motion: null }) };
  const r = makeRegistry([leaky], { order: null });
  assert.throws(() => r.build('test-lines', {}), { message: 'Figure family test-lines: svg is not sanitised' });
});

test('contract: a family is built every way the studio builds it and each break is named', () => {
  assert.deepEqual(schemaDefaults(lines.meta.paramsSchema), { lengths: [], caption: '' });
  assert.deepEqual(schemaDefaults(null), {});
  assert.deepEqual(contractFaults(lines), []);
  assert.deepEqual(contractFaults(beat), []);
  assert.deepEqual(contractFaults({ ...lines, build: (p, o) => lines.build({ ...p, caption: 'A & B' }, o) }), []);

  const rebuild = (base, build) => ({ ...base, build });
  const cases = [
    [rebuild(lines, (p, o) => lines.build({ lengths: p.lengths }, o)), /no parameters: build threw/],
    [rebuild(lines, (p, o) => lines.build(p, { animate: 'draw' })), /empty parameters: "none" writes a style element/],
    [rebuild(lines, (p) => lines.build(p, { animate: 'none' })), /no parameters: "draw" does not append the draw-in style/],
    [rebuild(lines, (p, o) => ({ ...lines.build(p, o), svg: sanitise(lines.build(p, o).svg.replace('var(--ink)', '#ff0000')) })),
      /stroke "#ff0000" is not a palette colour/],
    [rebuild(lines, (p, o) => ({ ...lines.build(p, o), svg: lines.build(p, o).svg.replace('<svg ', '<svg width="200" ') })),
      /the root is not the figure root/],
    [rebuild(lines, (p, o) => ({ ...lines.build(p, o), svg: lines.build({ ...p, caption: 'c' }, o).svg.replace(/font-family="[^"]*"/, 'font-family="serif"') })),
      /font "serif" is not the display font/],
    [rebuild(beat, (p, o) => ({ ...beat.build(p, o), svg: beat.build(p, { animate: 'none' }).svg })),
      /no parameters: "motion" does not write keyframes with the reduced-motion stop/],
    [rebuild(beat, (p, o) => ({ ...beat.build(p, o), motion: null })), /preset "Slow": a motion family must name its motion/],
  ];
  for (const [family, fault] of cases) {
    const faults = contractFaults(family).join('\n');
    assert.match(faults, fault);
  }
  assert.deepEqual(contractFaults(withMeta({ presets: [] })), ['presets is empty']);
});

test('the built-in catalogue follows the fixed order of 23 families', () => {
  assert.equal(FAMILY_ORDER.length, 23);
  assert.equal(new Set(FAMILY_ORDER).size, 23);
  assert.deepEqual([FAMILY_ORDER[0], FAMILY_ORDER[14], FAMILY_ORDER[15], FAMILY_ORDER[22]], ['labelled-diagram', 'small-multiples', 'pulse', 'stages']);
  assert.equal(CATEGORIES.length, 8);
  const ids = figures.listFamilies().map((m) => m.id);
  assert.deepEqual(ids, FAMILIES.map((f) => f.meta.id));
  assert.deepEqual(ids, FAMILY_ORDER.filter((id) => ids.includes(id)));
  for (const family of FAMILIES) assert.deepEqual(contractFaults(family), [], family.meta.id);
});

function routerWith(figuresModule) {
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), figures: figuresModule });
  return (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
}

test('router: /figures answers the catalogue with any method', async () => {
  const r = registry();
  const api = routerWith(r);
  const got = await api('/figures');
  assert.deepEqual(Object.keys(got), ['families']);
  assert.equal(got.families[0], lines.meta);
  assert.deepEqual(got.families, r.listFamilies());
  assert.deepEqual((await api('/figures/', 'POST', {})).families.map((m) => m.id), ORDER);
  assert.deepEqual(await routerWith(figures)('/figures'), { families: figures.listFamilies() });
});

test('router: /figures/build replies a figure block with the animation as given', async () => {
  const api = routerWith(registry());
  const cases = [
    // no animate: "draw", which a motion family reads as its motion
    [{ familyId: 'test-beat' }, 'draw', /@keyframes beat/],
    [{ familyId: 'test-beat', animate: 'motion', params: { period: 5 } }, 'motion', /animation:beat 5s/],
    [{ familyId: 'test-beat', animate: 'none' }, 'none', /^(?![\s\S]*<style)/],
    [{ familyId: 'test-lines', params: { lengths: [30] } }, 'draw', /stroke-dasharray:1000/],
    [{ familyId: 'test-lines', params: null, animate: 'none' }, 'none', /^(?![\s\S]*<style)/],
  ];
  for (const [body, animation, svgShape] of cases) {
    const got = await api('/figures/build', 'POST', body);
    assert.deepEqual(Object.keys(got), ['block']);
    assert.deepEqual(Object.keys(got.block), ['type', 'svg', 'animation']);
    assert.equal(got.block.type, 'figure');
    assert.equal(got.block.animation, animation);
    assert.match(got.block.svg, svgShape);
    assert.equal(sanitise(got.block.svg), got.block.svg);
  }
});

test('router: an unknown family fails with its message passed on and no status', async () => {
  await assert.rejects(routerWith(registry())('/figures/build', 'POST', { familyId: 'ghost' }),
    (e) => e.message === 'Unknown figure family: ghost' && e.status === undefined);
  await assert.rejects(routerWith(figures)('/figures/build', 'POST', { familyId: 'ghost' }), { message: 'Unknown figure family: ghost' });
  await assert.rejects(routerWith(undefined)('/figures'), (e) => e.status === 501 && /listFamilies/.test(e.message));
});

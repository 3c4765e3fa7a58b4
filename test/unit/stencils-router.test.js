import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import * as stencils from '../../src/lib/figures/stencils.js';
import { placeShape, shapePolylines, stencilSizePx } from '../../src/lib/figures/stencils/place.js';
import { mapStore } from '../support/router-env.js';

function routerWith(collabs) {
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), ...collabs }, { uuid: () => 'u-1' });
  return (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
}

test('router: /figures/stencils answers the catalogue with any method', async () => {
  const api = routerWith({ stencils });
  const got = await api('/figures/stencils');
  assert.deepEqual(Object.keys(got), ['stencils']);
  assert.deepEqual(got.stencils, stencils.listStencils());
  assert.equal(got.stencils.length, 13);
  assert.deepEqual((await api('/figures/stencils', 'POST', {})).stencils.map((s) => s.id).slice(0, 2), ['arrow', 'double-arrow']);
});

test('router: without the stencils module the route fails 501, not silently', async () => {
  const api = routerWith({});
  await assert.rejects(api('/figures/stencils'), (e) => e.status === 501 && /listStencils/.test(e.message));
});

test('router: a drawing saved as a shape comes back and is placed by the stencil code', async () => {
  const api = routerWith({ stencils });
  const frame = [{ width: 3, points: [{ x: 0.004, y: 0, pressure: 1 }, { x: 640, y: 480.001, pressure: 1 }] }, { width: 3, points: [{ x: 5, y: 5, pressure: 1 }] }];
  const saved = await api('/figures/shapes', 'POST', { name: 'Diagonal', viewBox: [640, 480], strokes: shapePolylines(frame) });
  assert.deepEqual(saved, { id: 's-u-1', name: 'Diagonal', viewBox: [640, 480], strokes: [[[0, 0], [640, 480]]] });
  const { shapes } = await api('/figures/shapes');
  const placed = placeShape(shapes[0], 100, 100, { px: stencilSizePx('small') });
  assert.deepEqual(placed.map((s) => s.points.map((p) => [p.x, p.y])), [[[60, 70], [140, 130]]]);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import * as stickers from '../../src/lib/figures/stickers.js';
import { mapStore } from '../support/router-env.js';

function routerWith(collabs) {
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), ...collabs }, { uuid: () => 'u-1' });
  return (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
}

test('router: /figures/stickers answers the catalogue with any method', async () => {
  const api = routerWith({ stickers });
  const got = await api('/figures/stickers');
  assert.deepEqual(Object.keys(got), ['stickers']);
  assert.deepEqual(got.stickers, stickers.listStickers());
  assert.equal(got.stickers[0].id, 'passport-stamp');
  assert.deepEqual((await api('/figures/stickers', 'POST', {})).stickers, got.stickers);
});

test('router: without the stickers module the route fails 501', async () => {
  const api = routerWith({});
  await assert.rejects(api('/figures/stickers'), (e) => e.status === 501 && /listStickers/.test(e.message));
});

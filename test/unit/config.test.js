import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONFIG_KEY, isQuotaError, makeConfig, nullStore } from '../../src/seams/config.js';

function memoryStore(initial) {
  const m = new Map(initial === undefined ? [] : [[CONFIG_KEY, initial]]);
  return {
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => m.set(k, String(v)),
    removeItem: (k) => m.delete(k),
    raw: () => m.get(CONFIG_KEY),
  };
}

const seeded = (rec) => memoryStore(JSON.stringify(rec));
const stored = (store) => JSON.parse(store.raw());

const cases = [
  ['empty record reads as defaults', memoryStore(), (c) => {
    assert.deepEqual(c.getGithub(), { owner: '', repo: '', branch: 'main', token: '' });
    assert.deepEqual(c.getAi(), { provider: 'anthropic', key: '', model: '' });
    assert.equal(c.getProfile(), null);
    assert.equal(c.isReady(), false);
    assert.deepEqual(c.all(), {});
    assert.deepEqual(c.getGithubUser(), { login: '', method: '' });
    assert.deepEqual(c.getR2Worker(), { url: '', secret: '' });
  }],
  ['stored empty branch reads as main', seeded({ ghBranch: '' }), (c) => assert.equal(c.getGithub().branch, 'main')],
  ['a JSON null reads as empty', memoryStore('null'), (c) => assert.deepEqual(c.all(), {})],
  ['a JSON array reads as empty', memoryStore('[1,2]'), (c) => assert.deepEqual(c.all(), {})],
  ['damaged text reads as {} and the next save replaces it whole', memoryStore('{not json'), (c, s) => {
    assert.deepEqual(c.all(), {});
    c.save({ ghOwner: 'ana' });
    assert.deepEqual(stored(s), { ghOwner: 'ana' });
  }],
  ['save merges shallowly: a member replaces the stored member whole', seeded({ ghOwner: 'a', profile: { name: 'N' } }), (c, s) => {
    const out = c.save({ profile: { role: 'R' } });
    assert.deepEqual(out, { ghOwner: 'a', profile: { role: 'R' } });
    assert.deepEqual(stored(s), out);
  }],
  ['saveProfile merges field-wise into the stored profile', seeded({ profile: { name: 'N' } }), (c) => {
    c.saveProfile({ role: 'R' });
    assert.deepEqual(c.getProfile(), { name: 'N', role: 'R' });
  }],
  ['a profile that is not an object reads as none', seeded({ profile: 'x' }), (c) => assert.equal(c.getProfile(), null)],
  ['ready needs owner, repo and token', seeded({ ghOwner: 'o', ghRepo: 'r' }), (c) => {
    assert.equal(c.isReady(), false);
    c.save({ ghToken: 't' });
    assert.equal(c.isReady(), true);
    assert.equal(c.isConfigured(), true);
  }],
  ['device auth and repo writes', memoryStore(), (c, s) => {
    c.saveDeviceAuth({ token: 'gho_x', login: 'ana' });
    c.saveRepo({ owner: 'ana', repo: 'blog' });
    assert.deepEqual(stored(s), { mode: 'byok', ghToken: 'gho_x', ghLogin: 'ana', ghAuthMethod: 'device', ghOwner: 'ana', ghRepo: 'blog', ghBranch: 'main' });
    assert.deepEqual(c.getGithubUser(), { login: 'ana', method: 'device' });
  }],
  ['a token without a method reports "token"', seeded({ ghToken: 't' }), (c) => assert.equal(c.getGithubUser().method, 'token')],
  ['saveR2 trims, strips trailing slashes and keeps the stored secret', seeded({ r2: { secretAccessKey: 'S', worker: { url: 'https://w', secret: 'W' } } }), (c) => {
    c.saveR2({ endpoint: '  https://acc.r2.cloudflarestorage.com/// ', bucket: ' b ', accessKeyId: ' k ', secretAccessKey: '   ', publicBase: 'https://pub.r2.dev/' });
    assert.deepEqual(c.getR2(), { endpoint: 'https://acc.r2.cloudflarestorage.com', bucket: 'b', accessKeyId: 'k', secretAccessKey: 'S', publicBase: 'https://pub.r2.dev' });
    assert.deepEqual(c.getR2Worker(), { url: 'https://w', secret: 'W' }, 'the worker survives saveR2');
  }],
  ['saveR2 with a new secret replaces it', seeded({ r2: { secretAccessKey: 'S' } }), (c) => {
    c.saveR2({ secretAccessKey: ' T ' });
    assert.equal(c.getR2().secretAccessKey, 'T');
  }],
  ['saveR2Worker keeps the stored secret and the other r2 members', seeded({ r2: { bucket: 'b', worker: { url: 'u', secret: 'W' } } }), (c) => {
    c.saveR2Worker({ url: ' https://up.example.workers.dev// ', secret: '' });
    assert.deepEqual(c.all().r2, { bucket: 'b', worker: { url: 'https://up.example.workers.dev', secret: 'W' } });
  }],
  ['clearR2 removes the worker; clearR2Worker keeps the rest', seeded({ r2: { bucket: 'b', worker: { url: 'u', secret: 's' } } }), (c) => {
    c.clearR2Worker();
    assert.deepEqual(c.all().r2, { bucket: 'b' });
    c.saveR2Worker({ url: 'u', secret: 's' });
    c.clearR2();
    assert.deepEqual(c.all().r2, {});
  }],
  ['worker counts as configured only with a public base', seeded({ r2: { worker: { url: 'u', secret: 's' } } }), (c) => {
    assert.equal(c.isR2WorkerConfigured(), false);
    c.save({ r2: { publicBase: 'https://p', worker: { url: 'u', secret: 's' } } });
    assert.equal(c.isR2WorkerConfigured(), true);
  }],
  ['a write is seen by every other seam over the same store', memoryStore(), (c, s) => {
    const other = makeConfig(s);
    c.save({ aiProvider: 'groq' });
    assert.equal(other.getAi().provider, 'groq');
  }],
];

for (const [name, store, check] of cases) {
  test('config: ' + name, () => check(makeConfig(store), store));
}

test('config: a failing storage reads as empty and never throws on read', () => {
  const broken = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }, removeItem() {} };
  const c = makeConfig(broken);
  assert.deepEqual(c.all(), {});
  assert.equal(c.isReady(), false);
});

test('config: the do-nothing store loses writes without an error', () => {
  const c = makeConfig(nullStore);
  assert.doesNotThrow(() => c.save({ ghOwner: 'x' }));
  assert.deepEqual(c.all(), {});
});

test('config: quota failures dispatch exactly one storage-full event and still throw', () => {
  const quotaErrors = [
    Object.assign(new Error('full'), { name: 'QuotaExceededError' }),
    Object.assign(new Error('full'), { name: 'NS_ERROR_DOM_QUOTA_REACHED' }),
    Object.assign(new Error('full'), { code: 22 }),
    Object.assign(new Error('full'), { code: 1014 }),
  ];
  for (const quota of quotaErrors) {
    const target = new EventTarget();
    let events = 0;
    target.addEventListener('studio:storage-full', () => events++);
    const s = memoryStore(JSON.stringify({ ghOwner: 'kept' }));
    s.setItem = () => { throw quota; };
    const c = makeConfig(s, { eventTarget: target });
    assert.throws(() => c.save({ ghOwner: 'lost' }), (e) => e === quota);
    assert.equal(events, 1);
    assert.equal(c.all().ghOwner, 'kept', 'the stored text keeps its previous value');
  }
});

test('config: other write failures throw without the event', () => {
  const target = new EventTarget();
  let events = 0;
  target.addEventListener('studio:storage-full', () => events++);
  const s = memoryStore();
  const denied = new Error('SecurityError');
  s.setItem = () => { throw denied; };
  assert.throws(() => makeConfig(s, { eventTarget: target }).save({ a: 1 }), (e) => e === denied);
  assert.equal(events, 0);
  assert.equal(isQuotaError(denied), false);
});

test('config: a failing event dispatch changes nothing', () => {
  const s = memoryStore();
  const quota = Object.assign(new Error('full'), { name: 'QuotaExceededError' });
  s.setItem = () => { throw quota; };
  const target = { dispatchEvent() { throw new Error('boom'); } };
  assert.throws(() => makeConfig(s, { eventTarget: target }).save({ a: 1 }), (e) => e === quota);
});

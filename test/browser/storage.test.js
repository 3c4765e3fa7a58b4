import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchProfile, serveDist } from '../support/browser.js';

let server;
let profile;
before(async () => {
  server = await serveDist();
  profile = await launchProfile();
});
after(async () => {
  await profile?.close();
  await server?.close();
});

async function openApp(context) {
  const page = await context.newPage();
  await page.goto(server.url + '/app/');
  await page.waitForFunction(() => typeof window.__studioApi === 'function');
  return page;
}

test('records survive a reload and a browser restart', async () => {
  const page = await openApp(profile.context);
  await page.evaluate(() => window.__studioApi('/posts/hello/blocks', {
    method: 'PUT', body: JSON.stringify({ doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Hello there.' }] }, meta: { title: 'Hello' } }),
  }));
  await page.evaluate(() => window.__studioApi('/ideas', { method: 'POST', body: JSON.stringify({ text: 'keep me' }) }));
  await page.reload();
  await page.waitForFunction(() => typeof window.__studioApi === 'function');
  const loaded = await page.evaluate(() => window.__studioApi('/posts/hello/blocks'));
  assert.equal(loaded.source, 'draft');
  assert.equal(loaded.data.title, 'Hello');
  const ideas = await page.evaluate(() => window.__studioApi('/ideas'));
  assert.deepEqual(ideas.map((i) => i.text), ['keep me']);
  assert.deepEqual(await page.evaluate(() => window.__studioStorage.probe()), { ok: true, persistent: true });
  await page.close();
});

test('an older database upgrades to version 5 keeping its records; deletion is never blocked by the page', async () => {
  const page = await openApp(profile.context);
  const result = await page.evaluate(async () => {
    const req = (r) => new Promise((res, rej) => { r.onsuccess = () => res(r.result); r.onerror = () => rej(r.error); });
    // asked for in one task: an open of the page's own (its boot's follow-ups use the store) cannot come
    // between the deletion and the old version's open and make version 5 first
    const gone = req(indexedDB.deleteDatabase('zund-studio'));
    const open = indexedDB.open('zund-studio', 2);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('drafts', { keyPath: 'id' });
      open.result.createObjectStore('ideas', { keyPath: 'id' });
    };
    const opened = req(open);
    await gone;
    const db = await opened;
    await new Promise((res) => {
      const tx = db.transaction(['drafts', 'ideas'], 'readwrite');
      tx.objectStore('drafts').put({ id: 'd-old', text: 'from version 2' });
      tx.objectStore('ideas').put({ id: 'i-old', text: 'idea', createdAt: '2020-01-01T00:00:00Z' });
      tx.oncomplete = res;
    });
    db.close();

    const s = window.__studioStorage;
    const draft = await s.get('drafts', 'd-old');
    const ideas = await window.__studioApi('/ideas');
    await s.put('threads', { id: 'new-store', v: 1 });
    await Promise.all([s.all('versions'), s.get('partner', 'x'), s.put('shapes', { id: 's-1' })]);

    const check = await req(indexedDB.open('zund-studio'));
    const info = { version: check.version, stores: [...check.objectStoreNames].sort() };
    check.close();

    const del = indexedDB.deleteDatabase('zund-studio');
    let blocked = false;
    del.onblocked = () => { blocked = true; };
    await req(del);
    return { draft, ideas: ideas.map((i) => i.id), info, blocked };
  });
  assert.deepEqual(result.draft, { id: 'd-old', text: 'from version 2' });
  assert.deepEqual(result.ideas, ['i-old']);
  assert.deepEqual(result.info, { version: 5, stores: ['blockdrafts', 'drafts', 'ideas', 'partner', 'shapes', 'threads', 'versions'] });
  assert.equal(result.blocked, false);
  await page.close();
});

test('without IndexedDB the in-memory store serves the same operations and forgets on reload', async () => {
  const page = await profile.context.newPage();
  await page.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true }); });
  await page.goto(server.url + '/app/');
  await page.waitForFunction(() => typeof window.__studioApi === 'function');
  const first = await page.evaluate(async () => {
    const api = window.__studioApi;
    await api('/drafts', { method: 'POST', body: JSON.stringify({ text: 'memory only' }) });
    await api('/posts/m/blocks', { method: 'PUT', body: JSON.stringify({ doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Memory only.' }] } }) });
    return { drafts: await api('/drafts'), loaded: await api('/posts/m/blocks'), probe: await window.__studioStorage.probe() };
  });
  assert.equal(first.drafts.length, 1);
  assert.equal(first.loaded.source, 'draft');
  assert.deepEqual(first.probe, { ok: true, persistent: false });
  await page.reload();
  await page.waitForFunction(() => typeof window.__studioApi === 'function');
  assert.deepEqual(await page.evaluate(() => window.__studioApi('/drafts')), []);
  await page.close();
});

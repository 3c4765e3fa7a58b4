// Signing out signs out every tab: with a second tab editing a post, "Sign out" in the first leaves
// neither tab signed in, no request with the old token from either, and no database or key holding
// the token or a draft. Met through the UI against the repository stand-in, two pages of one profile.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIns } from '../support/editor-page.js';
import { committedPost, makeProfile, openFromPosts, typeAtEnd, waitState } from '../support/session-page.js';
import { CONFIG_KEY } from '../support/app-routes.js';

const SLUG = 'night-trains';
const BLOCKS = [{ id: 'b1', type: 'text', html: 'The sleeper leaves Euston at a quarter to midnight.' }];
const env = useStandIns({ owner: 'author', repo: 'blog', files: committedPost(SLUG, 'Night trains', '2026-03-04', BLOCKS) });

// Every database of the origin with every record, and every local-storage entry, as one text.
const everythingKept = (page) => page.evaluate(async () => {
  const out = { databases: {}, keys: { ...localStorage } };
  for (const { name } of await indexedDB.databases()) {
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open(name);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const stores = {};
    for (const store of db.objectStoreNames) {
      stores[store] = await new Promise((resolve) => {
        const req = db.transaction(store).objectStore(store).getAll();
        req.onsuccess = () => resolve(req.result);
      });
    }
    db.close();
    out.databases[name] = stores;
  }
  return out;
});

// The requests the profile's pages send with the token from the moment `arm` is called.
function tokenRequests(context) {
  let armed = false;
  const sent = [];
  context.on('request', (r) => {
    if (armed && String(r.headers().authorization || '').includes(env.github.token)) sent.push(r.method() + ' ' + r.url());
  });
  return { arm: () => { armed = true; }, sent };
}

// [label, what the pages offer to hear each other]
const CASES = [
  ['a broadcast channel', null],
  ['local storage only', (c) => c.addInitScript(() => { delete window.BroadcastChannel; })],
];

for (const [label, prepare] of CASES) {
  test('Sign out with another tab editing a post signs both out, over ' + label, async (t) => {
    const { context, open } = await makeProfile(env, t, { prepare });
    const token = tokenRequests(context);
    const a = await open();
    const b = await open();
    await openFromPosts(b, SLUG);
    await waitState(b, 'saved', 'Draft · saved');
    const kept = ' Woken at Crewe by the shunting.';
    await typeAtEnd(b, kept);
    await waitState(b, 'saved', 'Draft · saved');
    assert.ok((await everythingKept(b)).databases['zund-studio'].blockdrafts.some((r) => r.id === SLUG), 'the draft is kept before');
    // words still unsaved as the other tab signs out: they must not come back
    const typing = ' Porridge at Fort William.';
    await typeAtEnd(b, typing);

    await a.click('#nav [data-section="settings"]');
    await a.click('#subnav [data-subv="settings"]');
    await a.click('#forgetDeviceBtn');
    await a.locator('#zundDlg:not([hidden])').waitFor();
    token.arm();
    await a.click('#hdOk');
    await a.locator('#byok-overlay').waitFor();
    await b.locator('#byok-overlay').waitFor();
    await b.screenshot({ path: '/tmp/signout-other-tab.png' });

    // b's Publish is gone with its page: what it shows now is set-up, and it reaches nothing with the token
    assert.equal(await b.locator('#v-editor.on').isVisible(), false);
    assert.equal(await b.evaluate(() => performance.getEntriesByType('navigation')[0].type), 'reload', 'b holds nothing of its session in memory');
    assert.equal(await b.evaluate(() => typeof window.__studioConfig?.isReady === 'function' && window.__studioConfig.isReady()), false);
    assert.deepEqual(token.sent, [], 'no request with the old token from either tab');

    for (const [name, page] of [['a', a], ['b', b]]) {
      const all = await everythingKept(page);
      const text = JSON.stringify(all);
      assert.equal(text.includes(env.github.token), false, name + ': no database or key holds the token');
      for (const w of ['Crewe', 'shunting', 'Porridge', 'Euston']) assert.equal(text.includes(w), false, name + ': nothing of the draft (' + w + ')');
      assert.equal(CONFIG_KEY in all.keys, false, name);
      assert.deepEqual(Object.keys(all.keys).filter((k) => k.startsWith('zund-studio.journal.')), [], name + ': no journal key');
      for (const stores of Object.values(all.databases)) {
        for (const [store, records] of Object.entries(stores)) assert.deepEqual(records, [], name + ': ' + store + ' is empty');
      }
    }
  });
}

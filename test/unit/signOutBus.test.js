// Every tab is one session: signing out in one tab ends the others, heard on a broadcast channel or
// through a local-storage key, each tab wiping once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SIGNED_OUT_EVENT, SIGN_OUT_CHANNEL, SIGN_OUT_KEY, makeSignOutBus } from '../../src/app/signOutBus.js';

// A tab: its window (an event target with the handles), its store, and what its wipe did.
function tab(name, { channel = true, shared }) {
  const win = new EventTarget();
  win.CustomEvent = CustomEvent;
  if (channel) win.BroadcastChannel = class extends BroadcastChannel { constructor() { super(SIGN_OUT_CHANNEL + '.' + shared.id); shared.channels.push(this); } };
  win.__studioApi = async () => 'answered with the token';
  win.__studioGh = { token: 'secret' };
  const log = [];
  win.addEventListener(SIGNED_OUT_EVENT, () => log.push('event'));
  const storage = { close: () => log.push('store closed') };
  // a storage key written by one tab fires a storage event in every other
  const ls = { setItem: (k, v) => { for (const other of shared.tabs) if (other.win !== win) other.win.dispatchEvent(Object.assign(new Event('storage'), { key: k, newValue: v })); } };
  const bus = makeSignOutBus({ win, storage, ls, wipeHere: async () => { log.push('wiped'); } });
  const me = { name, win, log, bus };
  shared.tabs.push(me);
  return me;
}

const settle = () => new Promise((r) => setTimeout(r, 20));

test('signing out in one tab ends every other once, over a channel, a storage key or both', async (t) => {
  // [label, whether each tab has a broadcast channel]
  const cases = [['both', [true, true, true]], ['storage key only', [false, false, false]], ['mixed', [true, false, true]]];
  for (const [label, channels] of cases) {
    const shared = { id: label, tabs: [], channels: [] };
    t.after(() => shared.channels.forEach((c) => c.close()));
    const [a, ...others] = channels.map((c, i) => tab('tab' + i, { channel: c, shared }));
    a.bus.signOut();
    await settle();
    assert.deepEqual(a.log, ['store closed', 'event'], label + ': the tab signing out ends without its own late wipe');
    for (const o of others) {
      assert.deepEqual(o.log, ['store closed', 'event', 'wiped'], label + ': ' + o.name);
      assert.equal(o.bus.signedOut(), true);
      assert.equal(o.win.__studioGh, null, label + ': the client with the token is gone');
      await assert.rejects(o.win.__studioApi('/posts/x/publish', { method: 'POST' }), (e) => e.status === 401 && e.code === 'SIGNED_OUT');
    }
    // a second sign-out heard changes nothing
    others[0].bus.signOut();
    await settle();
    assert.deepEqual(others.map((o) => o.log.filter((x) => x === 'wiped').length), others.map(() => 1), label);
  }
});

test('a storage event for another key, or the key being removed, is no sign-out', async (t) => {
  const shared = { id: 'quiet', tabs: [], channels: [] };
  t.after(() => shared.channels.forEach((c) => c.close()));
  const b = tab('b', { shared });
  b.win.dispatchEvent(Object.assign(new Event('storage'), { key: 'zund-theme', newValue: 'dark' }));
  b.win.dispatchEvent(Object.assign(new Event('storage'), { key: SIGN_OUT_KEY, newValue: null }));
  await settle();
  assert.deepEqual(b.log, []);
  assert.equal(await b.win.__studioApi(), 'answered with the token');
});

// One post, one editing tab: the lock and its handover between "tabs" that share one lock manager
// and one broadcast channel name, as the tabs of a browser profile do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lockName, makeTabLock } from '../../app/ui/editor/session/tabLock.js';
import { makeLockManager } from '../support/web-locks.js';

// Timers the test fires by hand: a takeover's wait for an answer never runs on the wall clock.
function handTimers() {
  const due = new Map();
  let n = 0;
  return {
    setTimeout: (f) => { due.set(++n, f); return n; },
    clearTimeout: (id) => { due.delete(id); },
    fireAll: () => { const fs = [...due.values()]; due.clear(); fs.forEach((f) => f()); },
    count: () => due.size,
  };
}

function makeTabs(t) {
  const locks = makeLockManager();
  const channels = [];
  const log = [];
  const tab = (id, { yieldPost = async () => {}, listening = true, timers = handTimers() } = {}) => {
    const channel = new BroadcastChannel('vellumry.posts.test');
    channels.push(channel);
    const lost = [];
    const lock = makeTabLock({
      // a tab that is frozen hears nothing
      locks, channel: listening ? channel : { postMessage: (m) => channel.postMessage(m) }, tabId: id, timers,
      yieldPost: async (slug) => { log.push(id + ' yields ' + slug); await yieldPost(slug); log.push(id + ' wrote'); },
      onLost: (slug) => lost.push(slug),
    });
    return { lock, lost, timers };
  };
  t.after(() => channels.forEach((c) => c.close()));
  return { tab, log, locks };
}

const until = async (fn) => { for (let i = 0; i < 200 && !fn(); i++) await new Promise((r) => setImmediate(r)); assert.ok(fn(), 'condition met'); };

test('a second tab finds the post taken; taking over waits for the holder to write its edits, then the lock passes', async (t) => {
  const { tab, log } = makeTabs(t);
  let landed;
  const a = tab('A', { yieldPost: () => new Promise((r) => { landed = r; }) });
  const b = tab('B');
  assert.equal(await a.lock.acquire('walk'), true);
  assert.equal(await a.lock.acquire('walk'), true, 'the holder asking again keeps it');
  assert.equal(await b.lock.acquire('walk'), false, 'the second tab is read-only');
  assert.equal(b.lock.holds('walk'), false);

  const taking = b.lock.takeOver('walk');
  await until(() => landed);
  assert.equal(a.lock.holds('walk'), true, 'nothing passes before the holder’s words are written');
  log.push('A write lands');
  landed();
  assert.equal(await taking, true);
  log.push('B holds');
  assert.deepEqual(log, ['A yields walk', 'A write lands', 'A wrote', 'B holds']);
  assert.equal(a.lock.holds('walk'), false);
  assert.deepEqual(a.lost, [], 'a handover is not a loss');
  assert.equal(await a.lock.acquire('walk'), false, 'and now the first tab is the read-only one');
});

test('a holder whose edits cannot be written keeps the post; one that never answers has it taken and is told', async (t) => {
  const { tab } = makeTabs(t);
  const a = tab('A', { yieldPost: async () => { throw new Error('QuotaExceededError'); } });
  const b = tab('B');
  assert.equal(await a.lock.acquire('p'), true);
  assert.equal(await b.lock.takeOver('p'), false);
  assert.equal(a.lock.holds('p'), true);
  assert.equal(await b.lock.acquire('p'), false, 'the refused takeover left nothing queued');

  const frozen = tab('C', { listening: false });
  const c = tab('D');
  assert.equal(await frozen.lock.acquire('q'), true);
  const taking = c.lock.takeOver('q');
  await until(() => c.timers.count() === 1);
  c.timers.fireAll();
  assert.equal(await taking, true);
  await until(() => frozen.lost.length === 1);
  assert.deepEqual(frozen.lost, ['q']);
  assert.equal(frozen.lock.holds('q'), false);
});

test('a released lock passes only once the outgoing write has landed; an open that was overtaken lets go', async (t) => {
  const { tab, locks } = makeTabs(t);
  const a = tab('A');
  const b = tab('B');
  await a.lock.acquire('p');
  let land;
  a.lock.release(new Promise((r) => { land = r; }));
  assert.equal(await b.lock.acquire('p'), false, 'the write is still landing');
  land();
  await until(() => !locks.heldNames().includes(lockName('p')));
  assert.equal(await b.lock.acquire('p'), true);

  const first = a.lock.acquire('x');
  const second = a.lock.acquire('y');
  assert.deepEqual([await first, await second], [false, true]);
  await until(() => locks.heldNames().sort().join() === [lockName('p'), lockName('y')].join());
  assert.equal(a.lock.held(), 'y');

  const alone = makeTabLock({ locks: null, channel: null, tabId: 'solo', yieldPost: async () => {} });
  assert.equal(await alone.acquire('p'), true, 'without Web Locks every tab edits, as before');
  assert.equal(alone.holds('anything'), true);
});

test('the same tab asking again for a post it is letting go of edits it, whether the hold has ended yet or not', async (t) => {
  const { tab, locks } = makeTabs(t);
  const a = tab('A');
  const b = tab('B');
  // [label, how the release goes]: a write still landing, none, one that failed
  const cases = [
    ['a write still landing', () => new Promise(() => {})],
    ['nothing to write', () => undefined],
    ['a write that failed', () => Promise.reject(new Error('quota'))],
  ];
  for (const [label, after] of cases) {
    assert.equal(await a.lock.acquire('walk'), true, label + ': first open');
    a.lock.release(after());
    assert.equal(await a.lock.acquire('walk'), true, label + ': reopened at once');
    assert.equal(a.lock.holds('walk'), true, label);
    assert.equal(await b.lock.acquire('walk'), false, label + ': still one editing tab');
    a.lock.release();
    await until(() => !locks.heldNames().includes(lockName('walk')));
  }
  // let go and reopened once the hold has ended but before the manager has the lock back
  await a.lock.acquire('walk');
  a.lock.release();
  await Promise.resolve();
  assert.equal(await a.lock.acquire('walk'), true, 'waits for its own lock to come back');
  // another post between: the first is still reopened here
  a.lock.release(new Promise((r) => setImmediate(r)));
  assert.equal(await a.lock.acquire('harbour'), true);
  a.lock.release();
  assert.equal(await a.lock.acquire('walk'), true);
  await until(() => locks.heldNames().join() === lockName('walk'));
  assert.equal(a.lock.held(), 'walk');
});

test('a tab waiting for a post holds it once the holder lets go; a takeover asked meanwhile goes first', async (t) => {
  const { tab, locks } = makeTabs(t);
  const a = tab('A');
  const b = tab('B');
  const c = tab('C');
  assert.equal(await a.lock.acquire('orchard'), true);
  assert.equal(await b.lock.acquire('orchard'), false);
  const waiting = b.lock.waitFor('orchard');
  assert.equal(await c.lock.acquire('orchard'), false);
  assert.equal(await c.lock.takeOver('orchard'), true, 'the takeover is not overtaken by the tab in line');
  assert.equal(b.lock.holds('orchard'), false);
  c.lock.release();
  assert.equal(await waiting, true, 'the tab in line has it once nobody else asks');
  assert.equal(b.lock.holds('orchard'), true);

  // a wait called off by opening another post holds nothing
  assert.equal(await a.lock.acquire('orchard'), false);
  const called = a.lock.waitFor('orchard');
  assert.equal(await a.lock.acquire('harbour'), true);
  assert.equal(await called, false);
  b.lock.release();
  await until(() => !locks.heldNames().includes(lockName('orchard')));
  assert.equal(a.lock.holds('orchard'), false);
  assert.equal(await c.lock.acquire('orchard'), true, 'the post is free for whoever opens it next');
});

// One post is edited in one tab at a time. The tab editing a post holds a Web Lock named after it;
// another tab that opens the post finds the lock taken and shows it read-only. Taking over asks the
// holder on a broadcast channel to hand the post over: the holder writes its pending edits, lets go
// and becomes read-only, and the lock passes. A holder that cannot write keeps the post; one that
// does not answer at all (a frozen tab) has it taken from it.

export const LOCK_PREFIX = 'vellumry.post.';
export const CHANNEL_NAME = 'vellumry.posts';
export const HANDOVER_WAIT_MS = 4000;

export const lockName = (slug) => LOCK_PREFIX + slug;

// locks: the page's LockManager (none: every tab edits, as before there were locks); channel: a
// BroadcastChannel shared by the tabs; yieldPost(slug): the holder's part of a handover, which
// resolves once its edits are written and rejects when they cannot be; onLost(slug): the lock was
// taken without a handover.
export function makeTabLock({ locks, channel, tabId, yieldPost, onLost, timers = globalThis, waitMs = HANDOVER_WAIT_MS }) {
  let held = null; // {slug, letGo, gone}
  let wanted = null;
  // slug -> {entry, off, released}: a post this tab is letting go of, until the manager has its lock back
  const leaving = new Map();
  const answers = new Map(); // slug -> settle(answer) of a takeover waiting for the holder
  let queued = null; // the AbortController of a wait for a post another tab edits
  const unqueue = () => {
    queued?.abort();
    queued = null;
  };

  // One request for the lock: the held entry, or null when it was not granted.
  function request(slug, options) {
    return new Promise((resolve) => {
      const entry = { slug, letGo: null, gone: null };
      // settles once the manager has the lock back
      entry.gone = locks.request(lockName(slug), options, (lock) => {
        if (!lock) {
          resolve(null);
          return undefined;
        }
        return new Promise((letGo) => {
          entry.letGo = letGo;
          resolve(entry);
        });
      }).catch(() => {
        // taken by another tab, or a wait called off
        if (held === entry) {
          held = null;
          onLost?.(slug);
        }
        resolve(null);
      });
    });
  }

  // Ends the hold; until the manager has the lock back, this tab asking for it again waits.
  function letGoOf(entry, going = { entry, off: false }) {
    going.released = true;
    leaving.set(entry.slug, going);
    entry.letGo();
    Promise.resolve(entry.gone).finally(() => { if (leaving.get(entry.slug) === going) leaving.delete(entry.slug); });
  }

  // Lets go of the held post, once `after` (a write still landing) has settled.
  function release(after) {
    unqueue();
    wanted = null;
    const entry = held;
    held = null;
    if (!entry) return;
    const going = { entry, off: false, released: false };
    leaving.set(entry.slug, going);
    Promise.resolve(after).catch(() => {}).finally(() => { if (!going.off) letGoOf(entry, going); });
  }

  // This tab asking again for the post it is letting go of: kept when the hold has not ended yet,
  // else asked for once the manager has it back, so the tab never finds its own lock taken.
  async function reclaim(slug) {
    const going = leaving.get(slug);
    if (!going) return null;
    if (!going.released) {
      going.off = true;
      leaving.delete(slug);
      return going.entry;
    }
    await Promise.resolve(going.entry.gone).catch(() => {});
    return null;
  }

  // Keeps a granted entry only while its post is still the one wanted.
  function adopt(entry, slug) {
    if (!entry) return false;
    if (wanted !== slug) {
      letGoOf(entry);
      return false;
    }
    held = entry;
    return true;
  }

  // Whether this tab may write the post: it holds the post's lock (or there are no locks).
  const holds = (slug) => !locks || held?.slug === slug;

  // Takes the post's lock when no other tab holds it; true when this tab edits it.
  async function acquire(slug) {
    if (holds(slug)) return true;
    release();
    wanted = slug;
    const kept = await reclaim(slug);
    if (kept) return adopt(kept, slug);
    return adopt(await request(slug, { ifAvailable: true }), slug);
  }

  // Waits in line for a post another tab edits; true once that tab has let go and this tab holds
  // it, false when called off (this tab let go of the post or asked for it otherwise).
  // A tab taking the post over meanwhile waits in the same line: it goes first.
  async function waitFor(slug) {
    if (!locks || holds(slug) || wanted !== slug) return false;
    for (;;) {
      unqueue();
      const stop = new AbortController();
      queued = stop;
      const entry = await request(slug, { signal: stop.signal });
      if (queued !== stop || !entry) {
        if (entry) letGoOf(entry);
        return false;
      }
      queued = null;
      if (!(await othersWaiting(slug))) return adopt(entry, slug);
      letGoOf(entry);
      if (wanted !== slug) return false;
    }
  }

  async function othersWaiting(slug) {
    try {
      const { pending = [] } = typeof locks.query === 'function' ? await locks.query() : {};
      return pending.some((p) => p.name === lockName(slug));
    } catch {
      return false;
    }
  }

  function awaitAnswer(slug) {
    return new Promise((resolve) => {
      const timer = timers.setTimeout(() => settle('silent'), waitMs);
      function settle(answer) {
        timers.clearTimeout(timer);
        if (answers.get(slug) === settle) answers.delete(slug);
        resolve(answer);
      }
      answers.set(slug, settle);
    });
  }

  // Asks the holder to hand the post over and waits for the lock; true when this tab edits it now,
  // false when the holder kept it (its edits could not be written).
  async function takeOver(slug) {
    if (holds(slug)) return true;
    release();
    wanted = slug;
    const kept = await reclaim(slug);
    if (kept) return adopt(kept, slug);
    const stop = new AbortController();
    const answer = awaitAnswer(slug);
    const granted = request(slug, { signal: stop.signal });
    channel?.postMessage({ kind: 'handover', slug, from: tabId });
    const first = await Promise.race([granted.then((entry) => ({ entry })), answer.then((said) => ({ said }))]);
    if (first.entry) {
      answers.get(slug)?.('granted');
      return adopt(first.entry, slug);
    }
    if (first.said === 'kept') {
      stop.abort();
      await granted;
      if (wanted === slug) wanted = null;
      return false;
    }
    if (first.said === 'handed') return adopt(await granted, slug);
    // no answer: the holder is frozen or gone without letting go
    stop.abort();
    await granted;
    return adopt(await request(slug, { steal: true }), slug);
  }

  async function onMessage(msg) {
    if (!msg || typeof msg !== 'object') return;
    if ((msg.kind === 'handed' || msg.kind === 'kept') && msg.to === tabId) {
      answers.get(msg.slug)?.(msg.kind);
      return;
    }
    if (msg.kind !== 'handover' || msg.from === tabId || held?.slug !== msg.slug) return;
    const entry = held;
    let kind = 'handed';
    try {
      await yieldPost(msg.slug);
    } catch {
      kind = 'kept';
    }
    if (kind === 'handed' && held === entry) {
      held = null;
      wanted = null;
      entry.letGo();
    }
    channel.postMessage({ kind, slug: msg.slug, to: msg.from });
  }

  if (channel) channel.onmessage = (e) => { onMessage(e.data); };

  return { acquire, release, takeOver, waitFor, holds, held: () => held?.slug ?? null };
}

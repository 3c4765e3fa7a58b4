// A stand-in for the browser's Web Locks (navigator.locks) in Node, exclusive mode only: requests
// queue per name; ifAvailable answers null at once when the lock is taken; steal takes a held lock
// and rejects its holder's request with an AbortError; an abort signal withdraws a waiting request.
// Several "tabs" share one manager, as the tabs of one browser profile share theirs.

const abortError = (message) => Object.assign(new Error(message), { name: 'AbortError' });

export function makeLockManager() {
  const held = new Map(); // name -> {reject}
  const queues = new Map(); // name -> [{grant, reject}]

  function next(name) {
    if (held.has(name)) return;
    const q = queues.get(name) || [];
    const waiting = q.shift();
    if (waiting) waiting.grant();
  }

  function request(name, options, callback) {
    if (typeof options === 'function') [options, callback] = [{}, options];
    return new Promise((resolve, reject) => {
      const run = () => {
        const holder = { reject };
        held.set(name, holder);
        Promise.resolve().then(() => callback({ name, mode: 'exclusive' })).then(
          (v) => { if (held.get(name) === holder) { held.delete(name); next(name); } resolve(v); },
          (e) => { if (held.get(name) === holder) { held.delete(name); next(name); } reject(e); },
        );
      };
      if (options.steal) {
        held.get(name)?.reject(abortError('The lock was stolen.'));
        held.delete(name);
        run();
        return;
      }
      const free = !held.has(name) && !(queues.get(name) || []).length;
      if (options.ifAvailable && !free) {
        Promise.resolve().then(() => callback(null)).then(resolve, reject);
        return;
      }
      if (options.signal?.aborted) {
        reject(abortError('The request was aborted.'));
        return;
      }
      const entry = { grant: run, reject };
      if (!queues.has(name)) queues.set(name, []);
      queues.get(name).push(entry);
      options.signal?.addEventListener('abort', () => {
        const q = queues.get(name);
        const i = q.indexOf(entry);
        if (i >= 0) {
          q.splice(i, 1);
          reject(abortError('The request was aborted.'));
        }
      });
      next(name);
    });
  }

  // what navigator.locks.query() answers, names only
  const query = async () => ({
    held: [...held.keys()].map((name) => ({ name, mode: 'exclusive' })),
    pending: [...queues].flatMap(([name, q]) => q.map(() => ({ name, mode: 'exclusive' }))),
  });

  return { request, query, heldNames: () => [...held.keys()] };
}

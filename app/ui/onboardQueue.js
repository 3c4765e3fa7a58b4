// First-run layers (the questions, the tour, one-time tips) open one at a time: each waits until the
// one before it has closed.

export function makeOnboardQueue() {
  const waiting = [];
  let current = null;

  function next() {
    while (!current && waiting.length) {
      const entry = waiting.shift();
      current = entry;
      let closed = false;
      const done = () => {
        if (closed) return;
        closed = true;
        if (current === entry) current = null;
        next();
      };
      let shown;
      try { shown = entry.open(done); } catch { shown = false; }
      // an opening that must look something up first answers later; its turn is held meanwhile
      if (typeof shown?.then === 'function') shown.then((v) => { if (v === false) done(); }, done);
      else if (shown === false) done();
    }
  }

  // open(done) draws the layer and calls done once it has closed; it returns (or resolves) false when it
  // showed nothing.
  function offer(name, open) {
    if (current?.name === name || waiting.some((x) => x.name === name)) return;
    waiting.push({ name, open });
    next();
  }

  // A layer no longer wanted before its turn (its screen was left).
  function withdraw(name) {
    const i = waiting.findIndex((x) => x.name === name);
    if (i >= 0) waiting.splice(i, 1);
  }

  return { offer, withdraw, get showing() { return current?.name || null; }, get pending() { return waiting.map((x) => x.name); } };
}

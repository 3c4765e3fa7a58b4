// A built widget in jsdom, mounted as the blog mounts it (wrapper div.playground with the instance's id
// holding its html, the script run once as a function body), on a hand-driven clock: intervals, timeouts
// and animation frames run only when advance(ms) says so (performance.now follows it), and with `now`
// the page's Date starts there.
//   const w = mountWidget('countdown', params, { now: '2029-12-31T23:00:00Z', reduce: true });
//   w.role('days').textContent; w.input('[data-role="slider"]', 30); w.click('button'); w.advance(1000);
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamily, orderFaults, all } from '../../src/lib/playgrounds/index.js';

function installClock(win, { now, raf = true }) {
  const pending = new Map();
  let seq = 0;
  let at = 0;
  const add = (kind, fn, ms) => {
    seq += 1;
    const wait = Math.max(0, Number(ms) || 0);
    pending.set(seq, { kind, fn, due: at + wait, every: kind === 'interval' ? Math.max(1, wait) : 0 });
    return seq;
  };
  const del = (h) => { pending.delete(h); };
  Object.assign(win, {
    setInterval: (fn, ms) => add('interval', fn, ms), clearInterval: del,
    setTimeout: (fn, ms) => add('timeout', fn, ms), clearTimeout: del,
    requestAnimationFrame: raf ? (fn) => add('frame', fn, 16) : undefined, cancelAnimationFrame: raf ? del : undefined,
  });
  Object.defineProperty(win.performance, 'now', { configurable: true, value: () => at });
  let base = null;
  if (now !== undefined) {
    base = typeof now === 'number' ? now : Date.parse(now);
    const Real = win.Date;
    const Fake = class extends Real {
      constructor(...args) {
        super(...(args.length ? args : [base + at]));
      }
      static now() { return base + at; }
    };
    win.Date = Fake;
  }
  function advance(ms) {
    const end = at + ms;
    for (;;) {
      let next = null;
      for (const entry of pending) if (entry[1].due <= end && (!next || entry[1].due < next[1].due)) next = entry;
      if (!next) break;
      const [h, t] = next;
      at = t.due;
      if (t.every) t.due += t.every;
      else pending.delete(h);
      t.fn(t.kind === 'frame' ? at : undefined);
    }
    at = end;
  }
  const kinds = () => [...pending.values()].map((t) => t.kind).sort();
  return { advance, kinds };
}

// Mounts a built instance ({domId, html, js}); the options shape the page the script meets.
export function mountBuilt(inst, { reduce = false, noEval = false, now, raf = true, observer = true } = {}) {
  const dom = new JSDOM('<!doctype html><html lang="en-GB"><body><div class="playground" id="' + inst.domId + '">' + inst.html + '</div></body></html>',
    { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce'), media: q });
  if (!observer) win.MutationObserver = undefined;
  const clock = installClock(win, { now, raf });
  const body = new win.Function(inst.js);
  if (noEval) win.Function = function refused() { throw new win.EvalError('Refused to evaluate a string as JavaScript'); };
  body();
  const doc = win.document;
  const root = doc.getElementById(inst.domId);
  const el = (t) => (typeof t === 'string' ? root.querySelector(t) : t);
  const fire = (t, type, init = {}) => el(t).dispatchEvent(new win.Event(type, { bubbles: true, ...init }));
  return {
    inst, win, doc, root,
    $: (s) => root.querySelector(s),
    $$: (s) => [...root.querySelectorAll(s)],
    role: (r) => root.querySelector('[data-role="' + r + '"]'),
    text: (t) => el(t).textContent,
    input(t, value, type = 'input') {
      el(t).value = String(value);
      fire(t, type);
      return el(t);
    },
    click(t) { el(t).click(); },
    fire,
    advance: clock.advance,
    pending: clock.kinds,
    rerun: () => new win.Function(inst.js)(),
  };
}

export function mountWidget(familyId, params, opts = {}) {
  return mountBuilt(buildInstance(familyId, params, opts.domId || 'w1'), opts);
}

// The family keeps the contract and is registered in catalogue order; every preset and the blank params
// build scoped markup and a script that parses as ES5, framed and recoloured as well.
export function assertContract(family, presetNames) {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamily(family.id), family);
  assert.deepEqual(orderFaults(all()), []);
  if (presetNames) assert.deepEqual(family.presets.map((p) => p.name), presetNames);
  const sets = [...family.presets.map((p) => [p.name, p.params]), ['Blank', {}]];
  for (const [name, params] of sets) {
    assert.deepEqual(builtFaults('w-x', family.build(structuredClone(params), 'w-x')), [], name);
    const inst = buildInstance(family.id, { ...params, subtitle: 'Sub', accent: 'violet', maxHeight: 'medium' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), name);
    assert.doesNotMatch(inst.html + inst.css, /NaN|undefined/, name);
  }
}

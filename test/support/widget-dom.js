// Widgets in jsdom as the blog runs them: the wrapper div.playground with the instance's id, the
// html inside, the script text run once as a function body. Timers, animation frames and the clock
// are the test's to drive; Math.random can be scripted.
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults } from '../../src/lib/playgrounds/index.js';

// A clock for the window: setTimeout, setInterval, animation frames, Date and performance.now.
export function installClock(win, start) {
  let now = start;
  let seq = 0;
  const timers = new Map();
  const add = (fn, ms, every) => {
    const id = ++seq;
    const delay = Math.max(0, Number(ms) || 0);
    timers.set(id, { fn, at: now + delay, every: every ? Math.max(1, delay) : 0 });
    return id;
  };
  const drop = (id) => { timers.delete(id); };
  win.setTimeout = (fn, ms) => add(fn, ms, false);
  win.setInterval = (fn, ms) => add(fn, ms, true);
  win.clearTimeout = drop;
  win.clearInterval = drop;
  win.requestAnimationFrame = (fn) => add(() => fn(now), 16, false);
  win.cancelAnimationFrame = drop;
  const RealDate = win.Date;
  class ClockDate extends RealDate {
    constructor(...args) {
      if (args.length) super(...args);
      else super(now);
    }
    static now() { return now; }
  }
  win.Date = ClockDate;
  Object.defineProperty(win.performance, 'now', { value: () => now, configurable: true });
  return {
    get now() { return now; },
    pending: () => timers.size,
    // Runs every timer due within ms, in time order, and leaves the clock at now + ms.
    tick(ms) {
      const end = now + ms;
      for (;;) {
        let next = null;
        for (const [id, t] of timers) if (t.at <= end && (!next || t.at < next[1].at)) next = [id, t];
        if (!next) break;
        const [id, t] = next;
        now = Math.max(now, t.at);
        if (t.every) t.at += t.every;
        else timers.delete(id);
        t.fn();
      }
      now = end;
    },
  };
}

// Mounts a family's instance. `random` is a list of values Math.random returns in turn (then the
// real one); `reduced` answers the reduced-motion query.
export function mount(familyId, params, { reduced = false, random, now = Date.UTC(2024, 5, 1, 12), id = 'w1', html } = {}) {
  const inst = buildInstance(familyId, params, id);
  const dom = new JSDOM('<!doctype html><body>' + (html ?? '') + '<div class="playground" id="' + id + '">' + inst.html + '</div></body>',
    { runScripts: 'outside-only', pretendToBeVisual: true });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && q === '(prefers-reduced-motion: reduce)', addListener() {}, removeListener() {} });
  const clock = installClock(win, now);
  const queue = Array.isArray(random) ? [...random] : [];
  const realRandom = win.Math.random;
  win.Math.random = () => (queue.length ? queue.shift() : realRandom());
  const run = () => new win.Function(inst.js)();
  run();
  const doc = win.document;
  const root = doc.getElementById(id);
  const q = (role, from = root) => from.querySelector('[data-role="' + role + '"]');
  const qa = (role, from = root) => [...from.querySelectorAll('[data-role="' + role + '"]')];
  const text = (role) => q(role)?.textContent;
  const click = (el) => { el.dispatchEvent(new win.MouseEvent('click', { bubbles: true, cancelable: true })); };
  const key = (el, k) => {
    const ev = new win.KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true });
    el.dispatchEvent(ev);
    return ev;
  };
  const input = (el, value, type = 'input') => {
    el.value = String(value);
    el.dispatchEvent(new win.Event(type, { bubbles: true }));
  };
  const hidden = (el) => el.hidden || el.style.display === 'none';
  // An HTML drag from one element onto another, with a data transfer that carries what dragstart set;
  // returns whether the drop target accepted the drag over it.
  const drag = (from, to) => {
    const data = {};
    const transfer = { setData: (k, v) => { data[k] = String(v); }, getData: (k) => data[k] || '', effectAllowed: '', dropEffect: '' };
    const fire = (el, type) => {
      const ev = new win.Event(type, { bubbles: true, cancelable: true });
      Object.defineProperty(ev, 'dataTransfer', { value: transfer });
      el.dispatchEvent(ev);
      return ev;
    };
    fire(from, 'dragstart');
    const accepted = fire(to, 'dragover').defaultPrevented;
    fire(to, 'drop');
    fire(from, 'dragend');
    return accepted;
  };
  return { inst, dom, win, doc, root, q, qa, text, click, key, input, hidden, drag, clock, run, randoms: queue };
}

// The parameters the form's "Blank" starts from: each property's default, else the empty value of its type.
export function blankParams(schema) {
  const of = (node) => {
    if (!node || typeof node !== 'object') return undefined;
    if (node.default !== undefined) return structuredClone(node.default);
    if (node.type === 'object') {
      const out = {};
      for (const [k, sub] of Object.entries(node.properties || {})) out[k] = of(sub);
      return out;
    }
    if (node.type === 'array') return [];
    if (node.type === 'number' || node.type === 'integer') return 0;
    if (node.type === 'boolean') return false;
    if (node.type === 'string') return node.enum ? node.enum[0] : '';
    return undefined;
  };
  return of(schema);
}

// The contract over every preset and the Blank params ({} and the form's defaults): the family
// record, the built parts, ES5 scripts that run in jsdom without throwing, and no "NaN" or
// "undefined" shown to the reader.
export function checkContract(family, presetNames, { wait = 5000 } = {}) {
  assert.deepEqual(familyFaults(family), [], family.id);
  assert.deepEqual(family.presets.map((p) => p.name), presetNames);
  const cases = [...family.presets.map((p) => [p.name, p.params]), ['Blank {}', {}], ['Blank defaults', blankParams(family.paramsSchema)]];
  const mounted = [];
  for (const [name, params] of cases) {
    assert.deepEqual(builtFaults('w-x', family.build(params, 'w-x')), [], name);
    const inst = buildInstance(family.id, { ...params, accent: 'violet', maxHeight: 'tall' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), name);
    const w = mount(family.id, params);
    w.clock.tick(wait);
    assert.doesNotMatch(w.root.textContent, /NaN|undefined|\[object Object\]/, name);
    mounted.push(w);
  }
  return mounted;
}

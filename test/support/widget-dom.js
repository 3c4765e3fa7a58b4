// Built widgets in jsdom as the blog runs them: the wrapper div.playground with the instance's id
// holding its html, the script text run once as a function body, on a clock the test moves by hand,
// and the contract checks over every preset and the Blank params.
//   mountWidget(id, params, opts)  helpers that take selectors: w.text('.x'), w.input(sel, 30), w.advance(ms)
//   mount(id, params, opts)        helpers that take roles and elements: w.q('days'), w.click(el), w.clock.tick(ms)
//   mountPage(id, params, opts)    as mount, on the real timers unless `clock`, with script errors kept in w.errors
import assert from 'node:assert/strict';
import { JSDOM, VirtualConsole } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamily, orderFaults, all } from '../../src/lib/playgrounds/index.js';

// Timers and animation frames on a clock that moves only with tick(ms); performance.now reads it,
// and with `dateBase` the page's Date reads dateBase + it. Frames fall 16 ms after they are asked
// for, or with `grid` on the next multiple of 16 ms (and intervals then wait at least 1 ms).
export function installClock(win, { start = 0, dateBase, raf = true, grid = false } = {}) {
  let now = start;
  let seq = 0;
  const timers = new Map();
  const add = (kind, fn, ms) => {
    seq += 1;
    const wait = Math.max(0, Number(ms) || 0);
    const every = kind === 'interval' ? Math.max(1, wait) : 0;
    const at = kind === 'frame' && grid ? (Math.floor(now / 16) + 1) * 16 : now + (grid && every ? every : wait);
    timers.set(seq, { kind, fn, at, every, seq });
    return seq;
  };
  const drop = (id) => { timers.delete(id); };
  Object.assign(win, {
    setTimeout: (fn, ms) => add('timeout', fn, ms), clearTimeout: drop,
    setInterval: (fn, ms) => add('interval', fn, ms), clearInterval: drop,
    requestAnimationFrame: raf ? (fn) => add('frame', fn, 16) : undefined, cancelAnimationFrame: raf ? drop : undefined,
  });
  Object.defineProperty(win.performance, 'now', { configurable: true, value: () => now });
  if (dateBase !== undefined) {
    const RealDate = win.Date;
    win.Date = class ClockDate extends RealDate {
      constructor(...args) {
        super(...(args.length ? args : [dateBase + now]));
      }
      static now() { return dateBase + now; }
    };
  }
  return {
    get now() { return now; },
    pending: () => timers.size,
    kinds: () => [...timers.values()].map((t) => t.kind).sort(),
    // Runs every timer due within ms, in time order (then in the order set), and leaves the clock at now + ms.
    tick(ms) {
      const end = now + ms;
      for (;;) {
        let next = null;
        for (const t of timers.values()) if (t.at <= end && (!next || t.at < next.at)) next = t;
        if (!next) break;
        now = Math.max(now, next.at);
        if (next.every) next.at += next.every;
        else timers.delete(next.seq);
        next.fn(next.kind === 'frame' ? now : undefined);
      }
      now = end;
    },
  };
}

// The page for a built instance ({domId, html, css, js}): `css` puts the instance's style in the head,
// `before` is markup ahead of the wrapper, `visual: false` makes a page jsdom treats as hidden;
// `reduced` answers the reduced-motion query; script errors other than jsdom's "Not implemented" are
// kept in `errors`.
function openPage(inst, { reduced = false, css = false, before = '', visual = true } = {}) {
  const errors = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', (e) => { if (!/Not implemented/.test(e.message)) errors.push(e); });
  const dom = new JSDOM('<!doctype html><html lang="en-GB"><head>' + (css ? '<style>' + inst.css + '</style>' : '') + '</head><body>' + before
    + '<div class="playground" id="' + inst.domId + '">' + inst.html + '</div></body></html>',
  { runScripts: 'outside-only', pretendToBeVisual: visual, virtualConsole });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && /prefers-reduced-motion:\s*reduce/.test(q), media: q, addListener() {}, removeListener() {} });
  return { dom, win, errors, run: () => new win.Function(inst.js)() };
}

// Mounts a built instance with helpers that take selectors (or elements). `now` starts the page's
// Date there; `noEval` refuses string evaluation after the script is read; `observer: false` takes
// MutationObserver away; `raf: false` leaves no animation frames.
export function mountBuilt(inst, { reduce = false, noEval = false, now, raf = true, observer = true } = {}) {
  const { dom, win, run } = openPage(inst, { reduced: reduce, visual: false });
  if (!observer) win.MutationObserver = undefined;
  const clock = installClock(win, { raf, dateBase: now === undefined ? undefined : typeof now === 'number' ? now : Date.parse(now) });
  const body = new win.Function(inst.js);
  if (noEval) win.Function = function refused() { throw new win.EvalError('Refused to evaluate a string as JavaScript'); };
  body();
  const doc = win.document;
  const root = doc.getElementById(inst.domId);
  const el = (t) => (typeof t === 'string' ? root.querySelector(t) : t);
  const fire = (t, type, init = {}) => el(t).dispatchEvent(new win.Event(type, { bubbles: true, ...init }));
  return {
    inst, dom, win, doc, root,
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
    advance: clock.tick,
    pending: clock.kinds,
    rerun: run,
  };
}

export function mountWidget(familyId, params, opts = {}) {
  return mountBuilt(buildInstance(familyId, params, opts.domId || 'w1'), opts);
}

// Helpers that take roles and elements, for mount and mountPage.
function byRole(win, root) {
  const q = (role, from = root) => from.querySelector('[data-role="' + role + '"]');
  const qa = (role, from = root) => [...from.querySelectorAll('[data-role="' + role + '"]')];
  const fire = (el, type, init = {}) => {
    const Ctor = /^key/.test(type) ? win.KeyboardEvent : /^(pointer)/.test(type) ? win.PointerEvent : /^(mouse|click)/.test(type) ? win.MouseEvent : win.Event;
    const ev = new Ctor(type, { bubbles: true, cancelable: true, ...init });
    el.dispatchEvent(ev);
    return ev;
  };
  return { q, qa, role: q, roles: qa, fire, text: (role) => q(role)?.textContent, key: (el, k) => fire(el, 'keydown', { key: k }) };
}

// Mounts a family's instance on the hand-driven clock, started at `now` (Date and performance.now
// alike). `random` is a list of values Math.random returns in turn (then the real one); `reduced`
// answers the reduced-motion query; `html` is markup ahead of the wrapper.
export function mount(familyId, params, { reduced = false, random, now = Date.UTC(2024, 5, 1, 12), id = 'w1', html } = {}) {
  const inst = buildInstance(familyId, params, id);
  const { dom, win, run } = openPage(inst, { reduced, before: html ?? '' });
  const clock = installClock(win, { start: now, dateBase: 0 });
  const queue = Array.isArray(random) ? [...random] : [];
  const realRandom = win.Math.random;
  win.Math.random = () => (queue.length ? queue.shift() : realRandom());
  run();
  const doc = win.document;
  const root = doc.getElementById(id);
  const { q, qa, text, key } = byRole(win, root);
  const click = (el) => { el.dispatchEvent(new win.MouseEvent('click', { bubbles: true, cancelable: true })); };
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

// Mounts a family's instance with its style in the head, on the real timers unless `clock` (the
// grid clock, from 0); `before` runs on the window before the script (stubs).
export function mountPage(familyId, params, { reduced = false, domId = 'w1', clock = false, before } = {}) {
  const inst = buildInstance(familyId, params, domId);
  const { dom, win, errors, run } = openPage(inst, { reduced, css: true });
  const time = clock ? installClock(win, { grid: true }) : null;
  if (before) before(win);
  run();
  const doc = win.document;
  const root = doc.getElementById(inst.domId);
  const { role, roles, fire, key } = byRole(win, root);
  const type = (el, value) => {
    el.value = value;
    fire(el, 'input');
  };
  return { inst, dom, win, doc, root, role, roles, fire, key, type, clock: time, errors, again: run, text: (r) => role(r).textContent };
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

// The family record keeps the contract, is registered, and the catalogue stays in order.
function checkRecord(family, presetNames) {
  assert.deepEqual(familyFaults(family), [], family.id);
  assert.equal(getFamily(family.id), family);
  assert.deepEqual(orderFaults(all()), []);
  if (presetNames) assert.deepEqual(family.presets.map((p) => p.name), presetNames);
}

// One set of params builds scoped parts, and with the frame's params too a script that parses as ES5.
function checkBuilt(family, params, frame, where) {
  assert.deepEqual(builtFaults('w-x', family.build(structuredClone(params), 'w-x')), [], where);
  const inst = buildInstance(family.id, { ...params, ...frame }, 'w-x');
  assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), where);
  return inst;
}

const noJunk = /NaN|undefined|\[object Object\]/;

// Over every preset and the Blank params: the built markup and style show no NaN or undefined.
export function assertContract(family, presetNames) {
  checkRecord(family, presetNames);
  for (const [name, params] of [...family.presets.map((p) => [p.name, p.params]), ['Blank', {}]]) {
    const inst = checkBuilt(family, params, { subtitle: 'Sub', accent: 'violet', maxHeight: 'medium' }, name);
    assert.doesNotMatch(inst.html + inst.css, /NaN|undefined/, name);
  }
}

// Over every preset and the Blank params ({} and the form's defaults): scripts that run in jsdom
// (mount) for `wait` ms without throwing and show the reader no "NaN" or "undefined"; returns the
// mounted widgets.
export function checkContract(family, presetNames, { wait = 5000 } = {}) {
  assert.deepEqual(familyFaults(family), [], family.id);
  assert.deepEqual(family.presets.map((p) => p.name), presetNames);
  const cases = [...family.presets.map((p) => [p.name, p.params]), ['Blank {}', {}], ['Blank defaults', blankParams(family.paramsSchema)]];
  const mounted = [];
  for (const [name, params] of cases) {
    checkBuilt(family, params, { accent: 'violet', maxHeight: 'tall' }, name);
    const w = mount(family.id, params);
    w.clock.tick(wait);
    assert.doesNotMatch(w.root.textContent, noJunk, name);
    mounted.push(w);
  }
  return mounted;
}

const isNumber = (node) => node && (node.type === 'number' || node.type === 'integer');

// The params with every value the schema types as a number (also inside list items) given as text.
function numbersAsText(schema, params) {
  const out = structuredClone(params);
  for (const [key, node] of Object.entries(schema.properties || {})) {
    if (isNumber(node)) out[key] = 'warm';
    else if (node.type === 'array' && Array.isArray(out[key])) {
      if (isNumber(node.items)) out[key] = out[key].map(() => 'warm');
      else if (node.items && node.items.properties) {
        out[key] = out[key].map((item) => (item && typeof item === 'object' ? numbersAsText(node.items, item) : item));
      }
    }
  }
  return out;
}

// Text a reader could see: the text and every attribute value.
const seen = (root) => root.textContent + ' ' + [...root.querySelectorAll('*')].flatMap((el) => [...el.attributes].map((a) => a.value)).join(' ');

// The contract over the family record, its place in the catalogue, every preset and the Blank
// parameters, with scripts run in the page (mountPage) twice without a script error.
export function checkPageContract(family, { categories } = {}) {
  checkRecord(family);
  if (categories) assert.equal(family.category, categories);
  for (const preset of [...family.presets, { name: 'Blank', params: {} }]) {
    const where = family.id + ' / ' + preset.name;
    checkBuilt(family, preset.params, { maxHeight: 'short', accent: 'rose' }, where);
    const w = mountPage(family.id, preset.params, { clock: true });
    assert.deepEqual(w.errors, [], where);
    assert.doesNotMatch(seen(w.root), noJunk, where);
    // A second run on the same wrapper starts again from fresh markup.
    const stage = w.root.querySelector('.pg-stage');
    w.again();
    assert.equal(w.root.querySelectorAll('.pg-stage').length, 1, where);
    assert.notEqual(w.root.querySelector('.pg-stage'), stage, where);
    assert.deepEqual(w.errors, [], where);
  }
  // Numbers that arrive as text fall back instead of showing NaN.
  const warm = mountPage(family.id, numbersAsText(family.paramsSchema, family.presets[0].params), { clock: true });
  assert.deepEqual(warm.errors, [], family.id + ' with text numbers');
  assert.doesNotMatch(seen(warm.root), /NaN|undefined|Infinity/, family.id + ' with text numbers');
}

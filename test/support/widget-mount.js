// Widgets in jsdom as the blog runs them: the wrapper div.playground with the instance's id, the html
// inside, the script text run once as a function body; with a clock the test moves by hand.
import assert from 'node:assert/strict';
import { JSDOM, VirtualConsole } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamily, orderFaults, all } from '../../src/lib/playgrounds/index.js';

// Timers and animation frames on a clock that only moves with tick(); frames fall every 16 ms.
export function installClock(win) {
  let now = 0;
  let seq = 0;
  const queue = new Map();
  const add = (fn, at, every, frame) => {
    seq += 1;
    queue.set(seq, { fn, at, every, frame, seq });
    return seq;
  };
  const drop = (id) => queue.delete(id);
  win.setTimeout = (fn, ms) => add(fn, now + Math.max(0, Number(ms) || 0), 0, false);
  win.setInterval = (fn, ms) => add(fn, now + Math.max(1, Number(ms) || 0), Math.max(1, Number(ms) || 0), false);
  win.clearTimeout = drop;
  win.clearInterval = drop;
  win.requestAnimationFrame = (fn) => add(fn, (Math.floor(now / 16) + 1) * 16, 0, true);
  win.cancelAnimationFrame = drop;
  Object.defineProperty(win.performance, 'now', { configurable: true, value: () => now });
  function next(limit) {
    let best = null;
    for (const t of queue.values()) if (t.at <= limit && (!best || t.at < best.at || (t.at === best.at && t.seq < best.seq))) best = t;
    return best;
  }
  return {
    get now() { return now; },
    pending: () => queue.size,
    tick(ms) {
      const end = now + ms;
      for (let t = next(end); t; t = next(end)) {
        now = t.at;
        if (t.every) t.at += t.every;
        else queue.delete(t.seq);
        t.fn(t.frame ? now : undefined);
      }
      now = end;
    },
  };
}

// Builds and mounts one instance; `before` runs on the window before the script (stubs, clock).
export function mount(familyId, params, { reduced = false, domId = 'w1', clock = false, before } = {}) {
  const inst = buildInstance(familyId, params, domId);
  const errors = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', (e) => { if (!/Not implemented/.test(e.message)) errors.push(e); });
  const dom = new JSDOM('<!doctype html><head><style>' + inst.css + '</style></head><body>'
    + '<div class="playground" id="' + inst.domId + '">' + inst.html + '</div></body>', { runScripts: 'outside-only', pretendToBeVisual: true, virtualConsole });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && q === '(prefers-reduced-motion: reduce)', addListener() {}, removeListener() {} });
  const time = clock ? installClock(win) : null;
  if (before) before(win);
  const runScript = () => new win.Function(inst.js)();
  runScript();
  const doc = win.document;
  const root = doc.getElementById(inst.domId);
  const role = (r) => root.querySelector('[data-role="' + r + '"]');
  const roles = (r) => [...root.querySelectorAll('[data-role="' + r + '"]')];
  const fire = (el, type, init = {}) => {
    const Ctor = /^key/.test(type) ? win.KeyboardEvent : /^(pointer)/.test(type) ? win.PointerEvent : /^(mouse|click)/.test(type) ? win.MouseEvent : win.Event;
    const ev = new Ctor(type, { bubbles: true, cancelable: true, ...init });
    el.dispatchEvent(ev);
    return ev;
  };
  const key = (el, k) => fire(el, 'keydown', { key: k });
  const type = (el, value) => {
    el.value = value;
    fire(el, 'input');
  };
  return { inst, dom, win, doc, root, role, roles, fire, key, type, clock: time, errors, again: runScript, text: (r) => role(r).textContent };
}

const blank = { name: 'Blank', params: {} };
const isNumber = (node) => node && (node.type === 'number' || node.type === 'integer');

// The params with every value the schema types as a number (also inside list items) given as text.
function asText(schema, params) {
  const out = structuredClone(params);
  for (const [key, node] of Object.entries(schema.properties || {})) {
    if (isNumber(node)) out[key] = 'warm';
    else if (node.type === 'array' && Array.isArray(out[key])) {
      if (isNumber(node.items)) out[key] = out[key].map(() => 'warm');
      else if (node.items && node.items.properties) {
        out[key] = out[key].map((item) => (item && typeof item === 'object' ? asText(node.items, item) : item));
      }
    }
  }
  return out;
}

// Text a reader could see: the text and every attribute value.
const seen = (root) => root.textContent + ' ' + [...root.querySelectorAll('*')].flatMap((el) => [...el.attributes].map((a) => a.value)).join(' ');

// The contract over the family record, its place in the catalogue, every preset and the Blank
// parameters: scoped output, ES5 script, and a script that runs in the page (twice) without throwing.
export function checkContract(family, { categories } = {}) {
  assert.deepEqual(familyFaults(family), [], family.id);
  assert.equal(getFamily(family.id), family);
  assert.deepEqual(orderFaults(all()), []);
  if (categories) assert.equal(family.category, categories);
  for (const preset of [...family.presets, blank]) {
    const where = family.id + ' / ' + preset.name;
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], where);
    const inst = buildInstance(family.id, { ...preset.params, maxHeight: 'short', accent: 'rose' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), where);
    const w = mount(family.id, preset.params, { clock: true });
    assert.deepEqual(w.errors, [], where);
    assert.doesNotMatch(seen(w.root), /NaN|undefined|\[object Object\]/, where);
    // A second run on the same wrapper starts again from fresh markup.
    const stage = w.root.querySelector('.pg-stage');
    w.again();
    assert.equal(w.root.querySelectorAll('.pg-stage').length, 1, where);
    assert.notEqual(w.root.querySelector('.pg-stage'), stage, where);
    assert.deepEqual(w.errors, [], where);
  }
  // Numbers that arrive as text fall back instead of showing NaN.
  const warm = mount(family.id, asText(family.paramsSchema, family.presets[0].params), { clock: true });
  assert.deepEqual(warm.errors, [], family.id + ' with text numbers');
  assert.doesNotMatch(seen(warm.root), /NaN|undefined|Infinity/, family.id + ' with text numbers');
}

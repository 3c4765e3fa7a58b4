import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults } from '../../../src/lib/playgrounds/index.js';
import family, { cleanScenes } from '../../../src/lib/playgrounds/weather-scene.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduced = false } = {}) {
  const inst = buildInstance('weather-scene', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && q === '(prefers-reduced-motion: reduce)' });
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const svg = root.querySelector('[data-role="svg"]');
  const buttons = [...root.querySelectorAll('[data-role="scene"]')];
  const pressed = () => buttons.filter((b) => b.getAttribute('aria-pressed') === 'true').map((b) => b.textContent);
  const tap = (label) => buttons.find((b) => b.textContent === label).click();
  return { inst, root, svg, buttons, pressed, tap };
}

test('the family keeps the contract and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['Four kinds of British day', 'Winter']);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('weather-scene', { ...preset.params, accent: 'amber' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
  }
  // Keyframes are page-wide and the same in every instance.
  const frames = (id) => family.build({ scenes: ['sunny', 'rainy'] }, id).css.split('\n').filter((l) => l.startsWith('@keyframes'));
  assert.deepEqual(frames('a1'), frames('b2'));
  assert.deepEqual(frames('a1').map((l) => l.match(/@keyframes (\S+?)\{/)[1]), ['pg-ws-spin', 'pg-ws-fall', 'pg-ws-flash']);
});

test('scene list: valid keys in order without repeats, at most five, sunny and rainy when fewer than two', () => {
  const cases = [
    [['sunny', 'sunny', 'foggy'], ['sunny', 'rainy']],
    [undefined, ['sunny', 'rainy']],
    [['snowy', 'cloudy', 'snowy', 42], ['snowy', 'cloudy']],
    [['stormy', 'snowy', 'rainy', 'cloudy', 'sunny'], ['stormy', 'snowy', 'rainy', 'cloudy', 'sunny']],
  ];
  for (const [scenes, want] of cases) assert.deepEqual(cleanScenes(scenes), want, JSON.stringify(scenes));
  const w = run({ scenes: ['sunny', 'sunny', 'foggy'] });
  assert.deepEqual(w.buttons.map((b) => b.textContent), ['Sunny', 'Rainy']);
});

test('the first scene shows at start; each button redraws the scene and presses only itself', () => {
  const w = run({ scenes: ['sunny', 'cloudy', 'rainy', 'stormy', 'snowy'] });
  assert.equal(w.root.querySelector('[role="group"]').getAttribute('aria-label'), 'Choose the weather');
  assert.equal(w.svg.getAttribute('aria-label'), 'Sunny weather');
  assert.deepEqual(w.pressed(), ['Sunny']);
  assert.equal(w.svg.querySelectorAll('.pg-ws-rays line').length, 12);
  const ray = w.svg.querySelector('.pg-ws-rays line');
  assert.deepEqual(['x1', 'y1', 'x2', 'y2'].map((a) => Number(ray.getAttribute(a))), [130, 64, 144, 64]);
  assert.equal(w.svg.querySelector('.pg-ws-sun').getAttribute('r'), '24');

  w.tap('Cloudy');
  assert.equal(w.svg.getAttribute('aria-label'), 'Cloudy weather');
  assert.deepEqual(w.pressed(), ['Cloudy']);
  assert.equal(w.svg.querySelectorAll('.pg-ws-cloud').length, 2);
  assert.equal(w.svg.querySelector('.pg-ws-rays'), null, 'the previous scene is gone');
  assert.equal(w.svg.querySelectorAll('.pg-ws-cloud')[1].getAttribute('opacity'), '.82');

  w.tap('Rainy');
  const drops = [...w.svg.querySelectorAll('.pg-ws-drop')];
  assert.equal(drops.length, 7);
  assert.deepEqual([drops[6].getAttribute('x1'), drops[6].getAttribute('x2'), drops[6].style.animationDelay], ['136', '132', '0.78s']);

  w.tap('Stormy');
  assert.equal(w.svg.querySelector('.pg-ws-cloud').getAttribute('fill'), '#9aa6bd');
  assert.equal(w.svg.querySelector('.pg-ws-bolt').getAttribute('points'), '100,60 90,86 99,86 92,108 114,78 103,78 110,60');

  w.tap('Snowy');
  const flakes = [...w.svg.querySelectorAll('.pg-ws-flake')];
  assert.equal(flakes.length, 7);
  assert.equal(flakes[3].style.animationDelay, '0.96s');
  assert.deepEqual(w.pressed(), ['Snowy']);
});

test('reduced motion: the root gets pg-ws-reduce, which stops every animation and keeps the bolt lit', () => {
  assert.equal(run({ scenes: ['stormy', 'rainy'] }).root.classList.contains('pg-ws-reduce'), false);
  const w = run({ scenes: ['stormy', 'rainy'], title: '<b>x</b>' }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-ws-reduce'));
  assert.match(w.inst.css, /^#w1\.pg-ws-reduce \*\{animation:none!important\}$/m);
  assert.match(w.inst.css, /^#w1\.pg-ws-reduce \.pg-ws-bolt\{opacity:1\}$/m);
  assert.ok(w.svg.querySelector('.pg-ws-bolt'));
  assert.equal(w.root.querySelector('.pg-ws-title').textContent, '<b>x</b>');
});

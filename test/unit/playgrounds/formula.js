// The formula reader the explorer, the mixer and the calculator share: what a formula may say, and
// that nothing in it reaches past the sliders, its arguments and Math.
import test from 'node:test';
import assert from 'node:assert/strict';
import { FORMULA_SCRIPT } from '../../../src/lib/playgrounds/formula.js';
import { scriptFaults } from '../../../src/lib/playgrounds/scriptCheck.js';

const compile = new Function(FORMULA_SCRIPT + '\nreturn compile;')();
const FALLBACK = 'fallback';
const read = (expr, V = {}, args = ['V', 'Math'], extra = []) => compile(expr, Object.keys(V), args, '0', FALLBACK)(V, ...extra, Math);

test('formulas as authors write them: keys bare or through V, Math, operators, text, conditions', () => {
  const cases = [
    ['days * rate * (1 + buffer/100)', { days: 10, rate: 400, buffer: 15 }, 10 * 400 * (1 + 15 / 100)],
    ['R*fp*ne*fl*fi*fc*L', { R: 1.5, fp: 1, ne: 0.2, fl: 0.5, fi: 0.1, fc: 0.1, L: 10000 }, 1.5 * 1 * 0.2 * 0.5 * 0.1 * 0.1 * 10000],
    ['1 + 7.3*Math.pow(V.spread/100,2)', { spread: 50 }, 2.825],
    ['100/(1+Math.exp(-(V.time/100-0.5)*10))', { time: 50 }, 50],
    ['"rgb(" + Math.round(r) + "," + Math.round(g) + "," + Math.round(b) + ")"', { r: 127.6, g: 200, b: 64.2 }, 'rgb(128,200,64)'],
    ['V["two words"] * 2 + V.a', { 'two words': 5, a: 1 }, 11],
    ['2 ** 3 ** 2 - -1', {}, 513],
    ['a > 10 ? "big" : a > 1 ? "middling" : \'small\'', { a: 3 }, 'middling'],
    ['a % 4 === 1 && !(a < 0) || 0', { a: 5 }, true],
    ['Math.max(a, 7, Math.min(2, 9)) + Math.PI * 0', { a: 3 }, 7],
    ['Number("4") + parseFloat("1.5e1") + (isFinite(1 / 0) ? 1 : 0)', {}, 19],
    ['1.5e-1 * 10 + .5', {}, 2],
    ['', {}, 0],
    ['(V.missing || 0) + 1', {}, 1],
  ];
  for (const [expr, V, want] of cases) assert.equal(read(expr, V), want, expr);
  // a named argument, as the explorer's curve takes t
  assert.equal(compile('t * t + V.k', ['k'], ['V', 't', 'Math'], 't', 0)({ k: 1 }, 0.5, Math), 1.25);
  // a key that is an argument or reserved is reached only through V
  assert.equal(read('V.t + V["if"]', { t: 2, if: 3 }), 5);
});

test('anything beyond the sliders, the arguments and Math does not compile and gives the fallback', () => {
  const refused = [
    'constructor', 'V.constructor.constructor("return this")()', 'Math.constructor', 'this', 'window', 'globalThis.fetch',
    'fetch("https://evil.example/")', 'eval("1")', 'Function("return 1")()', '"x".length', '(1).toFixed(2)', 'a.b',
    'Math.random.call(null)', 'Math.round', 'a = 1', 'a; b', '[1, 2]', '{}', 'a +* 1', '"unterminated', 'a ? b', 'a ** ', 'x => x',
    '`template`', 'new Date()', 'typeof a', 'nope',
  ];
  for (const expr of refused) assert.equal(read(expr, { a: 1, b: 2 }), FALLBACK, expr);
  // keys that name the prototype's members read as missing, never as the prototype's values
  assert.equal(read('V.__proto__'), undefined);
  assert.equal(read('V["hasOwnProperty"]'), undefined);
  // a formula that fails while running falls back too
  assert.equal(compile('Math.max(V.a.b)', ['a'], ['V', 'Math'], '0', -1)({ a: null }, Math), -1);
});

test('the reader itself passes the widget script check', () => {
  assert.deepEqual(scriptFaults(FORMULA_SCRIPT), []);
});

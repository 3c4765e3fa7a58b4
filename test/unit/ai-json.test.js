// Tolerant reading of model answers and the shared structured-output step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { looseJson, parseBody, structured, withSchemaHint } from '../../src/lib/ai/_json.js';

const NO_JSON = { message: 'no parseable JSON in model output' };

test('looseJson reads what models actually send', () => {
  const cases = [
    ['plain object', '{"a":1}', { a: 1 }],
    ['whitespace around', '  \n[1,2]\n ', [1, 2]],
    ['a bare scalar is JSON too', '42', 42],
    ['prose then a fence marked json', 'Here you go:\n```json\n{"title":"Hi"}\n```', { title: 'Hi' }],
    ['fence marker in capitals', '```JSON\n{"x":true}```', { x: true }],
    ['fence without a marker', 'Sure.\n```\n[{"k":"v"}]\n```\nThanks', [{ k: 'v' }]],
    ['object followed by prose', '{"a":"b"} hope that helps!', { a: 'b' }],
    ['a closing brace inside a string does not end the object', 'Answer: {"s":"} not the end","n":{"m":2}} trailing', { s: '} not the end', n: { m: 2 } }],
    ['escaped quote inside a string', 'x {"q":"say \\"}\\" ok"} y', { q: 'say "}" ok' }],
    ['the first opener decides the bracket kind', 'list: [1, {"a": [2]}, 3] then {"b":1}', [1, { a: [2] }, 3]],
    ['brackets of the other kind are not counted', 'obj {"a":"[", "b":[1,2]} end', { a: '[', b: [1, 2] }],
    ['a fence that holds prose and JSON falls back to the balanced scan inside it', '```json\nnote: {"a":1} done\n```', { a: 1 }],
  ];
  for (const [name, input, want] of cases) assert.deepEqual(looseJson(input), want, name);
});

test('looseJson failures', () => {
  const cases = [
    ['no opener at all', 'I could not do that.', NO_JSON],
    ['null reads as empty text', null, NO_JSON],
    ['undefined reads as empty text', undefined, NO_JSON],
    ['the scan ends before the depth returns to zero', 'start {"a": {"b": 1}', NO_JSON],
    ['an unterminated string swallows the closer', '{"a": "open }', NO_JSON],
    ['a balanced slice that is not JSON gives the parser error', 'x {a: 1} y', SyntaxError],
  ];
  for (const [name, input, want] of cases) assert.throws(() => looseJson(input), want, name);
});

test('parseBody: empty is {}, unparseable is undefined', () => {
  assert.deepEqual(parseBody(''), {});
  assert.deepEqual(parseBody('  '), {});
  assert.equal(parseBody('<html>oops</html>'), undefined);
  assert.deepEqual(parseBody('{"ok":1}'), { ok: 1 });
});

test('structured: text alone without a schema, parsed JSON with one, AI_PARSE with the whole text otherwise', () => {
  assert.deepEqual(structured('hello', undefined), { text: 'hello' });
  assert.deepEqual(structured('```json\n{"a":1}\n```', { type: 'object' }), { text: '```json\n{"a":1}\n```', json: { a: 1 } });
  const long = 'Sorry, '.repeat(40);
  assert.throws(() => structured(long, { type: 'object' }), (err) => {
    assert.equal(err.code, 'AI_PARSE');
    assert.equal(err.message, 'AI returned non-JSON output: ' + long.slice(0, 120));
    assert.equal(err.text, long);
    assert.equal(err.status, undefined);
    return true;
  });
});

test('the prompt-schema hint', () => {
  const schema = { type: 'object', properties: { a: { type: 'string' } } };
  assert.equal(withSchemaHint('Do it.', schema),
    'Do it.\n\nReturn ONLY a JSON object conforming to this JSON Schema — no prose, no markdown fences:\n'
    + '{"type":"object","properties":{"a":{"type":"string"}}}');
});

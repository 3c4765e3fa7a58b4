// The figure, widget, image and document routes in the page's own engine (its chunks, its fetch),
// against the provider stand-ins: Word files read in the page, PDFs sent to the reader, unsafe widget
// code refused, SVG sanitised, a missing key classified as such.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { TINY_PNG } from '../support/ai-standins.js';
import { useAiPages } from '../support/ai-pages.js';
import { openSignedIn } from '../support/signed-in.js';

const fixture = (name) => readFileSync(new URL('../unit/fixtures/' + name, import.meta.url)).toString('base64');

// the stage is ready once the hooks have run, before any test
const stage = useAiPages();

const open = (t, record) => openSignedIn(t, { ...stage, routes: { ai: stage.ai }, record });
// One router call in the page: {ok: answer} or {error: {message, status, code}}.
const call = (page, path, body) => page.evaluate(async ([p, b]) => {
  try {
    return { ok: await window.__studioApi(p, { method: 'POST', body: JSON.stringify(b) }) };
  } catch (e) {
    return { error: { message: e.message, status: e.status, code: e.code, noKey: e.noKey } };
  }
}, [path, body]);

test('document import in the page: Word read locally, a PDF to the reader, other files refused', async (t) => {
  const { page } = await open(t, { aiProvider: 'anthropic', aiKey: stage.ai.anthropic.key });
  const word = await call(page, '/ai/read-document', { fileBase64: fixture('sample.docx'), mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' });
  assert.deepEqual(word.ok?.blocks.map((b) => b.type), ['heading', 'heading', 'text', 'table', 'image'], JSON.stringify(word));
  assert.equal(word.ok.blocks[2].html, 'Wood ash gives a <strong>runny</strong> glaze at <em>cone 10</em> &amp; above.');
  assert.equal(word.ok.blocks[4].file, 'imp-4.png');
  assert.equal(stage.ai.anthropic.requests.length, 0, 'a Word file never leaves the page');

  stage.ai.anthropic.script('text', { text: JSON.stringify({ blocks: [{ type: 'heading', text: 'Kiln notes' }, { type: 'text', text: 'Wood ash.' }] }) });
  const pdf = await call(page, '/ai/read-document', { fileBase64: fixture('sample.pdf'), mimeType: 'application/pdf' });
  assert.deepEqual(pdf.ok, { version: 1, blocks: [{ id: 'imp-0', type: 'heading', level: 2, text: 'Kiln notes' }, { id: 'imp-1', type: 'text', html: 'Wood ash.' }] });
  const [sent] = stage.ai.anthropic.requests;
  assert.deepEqual(sent.body.messages[0].content[0], { type: 'document', source: { type: 'base64', media_type: 'application/pdf', data: fixture('sample.pdf') } });

  const other = await call(page, '/ai/read-document', { fileBase64: TINY_PNG, mimeType: 'image/png' });
  assert.deepEqual(other.error, { message: 'Only .docx or .pdf files can be imported.', status: 400, code: undefined, noKey: undefined });
});

test('invented widgets and figures in the page: unsafe code refused, SVG sanitised, images typed', async (t) => {
  const { page } = await open(t, { aiProvider: 'openai', aiKey: stage.ai.openai.key });
  stage.ai.openai.script('text', { text: JSON.stringify({ title: 'Spy', html: '<div></div>', js: "var w = window; w['fe' + 'tch']('/x');" }) });
  const spy = await call(page, '/playgrounds/invent', { description: 'a widget' });
  assert.equal(spy.error?.code, 'PG_UNSAFE');
  assert.match(spy.error.message, /^This widget was not accepted: it reaches the page's global object other than by name \(window held as a value\)/);

  stage.ai.openai.script('text', { text: JSON.stringify({ svg: '<svg viewBox="0 0 4 4"><script>alert(1)</script><path d="M0 0" onclick="x()" stroke="var(--ink)"/></svg>', title: 'Kiln' }) });
  const figure = await call(page, '/figures/invent', { description: 'a kiln in section' });
  assert.ok(figure.ok && !/script|onclick/.test(figure.ok.block.svg) && figure.ok.block.svg.includes('<path'), JSON.stringify(figure));

  const image = await call(page, '/ai/generate-image', { prompt: 'a kiln' });
  assert.deepEqual(image.ok, { base64: TINY_PNG, mimeType: 'image/png', ext: 'png' });
});

test('with no key stored, an operation fails marked as a missing key', async (t) => {
  const { page } = await open(t, { aiProvider: 'google', aiKey: '' });
  const out = await call(page, '/figures/label-suggest', { description: 'a kiln' });
  assert.deepEqual({ noKey: out.error?.noKey, status: out.error?.status }, { noKey: true, status: 403 });
  assert.equal(stage.ai.google.requests.length, 1, 'the request went out without a key and the provider refused it');
});

// The on-device recogniser in Chromium: the real speech runtime in /stt-worker.js, driven through the
// page-side client of /stt.js, against a small generated model served on loopback.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launchBrowser, serveDist } from '../support/browser.js';
import { MODEL_PREFIX, makeSttModel, routeSttModel } from '../support/stt-model.js';

const LOAD_FAILED = 'The dictation model could not be loaded. Check your connection and try again.';

let server;
let browser;
let speech;
let silence;
before(async () => {
  [server, browser, speech, silence] = await Promise.all([serveDist(), launchBrowser(), makeSttModel(['Hello', 'world.']), makeSttModel(['[BLANK_AUDIO]'])]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), speech?.remove(), silence?.remove()]);
});

async function open(dir) {
  const context = await browser.newContext();
  const model = await routeSttModel(context, dir);
  const requests = [];
  context.on('request', (r) => requests.push(new URL(r.url())));
  const page = await context.newPage();
  await page.goto(server.url + '/robots.txt');
  await page.evaluate(async () => {
    const stt = await import('/stt.js');
    window.client = stt.makeBrowserWhisperProvider();
    window.progress = [];
    window.run = async (what) => {
      try {
        if (what === 'preload') {
          await window.client.preload({ onProgress: (p) => window.progress.push(p) });
          return 'ready';
        }
        // two seconds of a quiet tone at 16 kHz
        const a = new Float32Array(32000).map((_, i) => Math.sin(i / 9) * 0.2);
        return 'text:' + await window.client.transcribe(a);
      } catch (e) {
        return 'error:' + e.message;
      }
    };
  });
  return { context, page, model, requests };
}

test('preload reports progress to ready from the app files alone; transcription answers the text', async () => {
  const { context, page, model, requests } = await open(speech.dir);
  try {
    const [pre, text] = await Promise.all([page.evaluate(() => window.run('preload')), page.evaluate(() => window.run('transcribe'))]);
    assert.equal(pre, 'ready');
    assert.equal(text, 'text:Hello world.');
    const pcts = await page.evaluate(() => window.progress.map((p) => p.pct));
    assert.ok(pcts.length > 3 && pcts.at(-1) === 100, pcts.join(','));
    assert.ok(pcts.filter((p) => p > 0).length > 3, pcts.join(','));
    const files = await page.evaluate(() => [...new Set(window.progress.map((p) => p.file))].sort());
    assert.deepEqual(files, ['config.json', 'generation_config.json', 'onnx/decoder_model_merged_quantized.onnx',
      'onnx/encoder_model_quantized.onnx', 'preprocessor_config.json', 'tokenizer.json', 'tokenizer_config.json']);
    // one network read per file though the runtime asks for some twice, and nothing from elsewhere
    const counts = {};
    for (const h of model.hits) counts[h] = (counts[h] || 0) + 1;
    assert.ok(Object.values(counts).every((n) => n === 1), JSON.stringify(counts));
    assert.ok(requests.every((u) => u.origin === server.url), requests.filter((u) => u.origin !== server.url).join(', '));
    const vendor = requests.filter((u) => u.pathname.startsWith('/app/vendor/stt/')).map((u) => u.pathname).sort();
    assert.deepEqual([...new Set(vendor)], ['/app/vendor/stt/ort-wasm-simd-threaded.asyncify.mjs',
      '/app/vendor/stt/ort-wasm-simd-threaded.asyncify.wasm', '/app/vendor/stt/transformers.min.js']);
  } finally {
    await context.close();
  }
});

test('a transcript of silence holding only a non-speech marker comes back empty', async () => {
  const { context, page } = await open(silence.dir);
  try {
    assert.equal(await page.evaluate(() => window.run('transcribe')), 'text:');
  } finally {
    await context.close();
  }
});

test('missing or broken model files give the could-not-be-loaded message; the next request loads again', async () => {
  const { context, page, model } = await open(null);
  try {
    assert.equal(await page.evaluate(() => window.run('preload')), 'error:' + LOAD_FAILED);
    // a model whose encoder is not ONNX at all
    const broken = await makeSttModel(['Hi']);
    try {
      const enc = join(broken.dir, 'onnx/encoder_model_quantized.onnx');
      await writeFile(enc, (await readFile(enc)).subarray(0, 4000));
      model.use(broken.dir);
      assert.equal(await page.evaluate(() => window.run('preload')), 'error:' + LOAD_FAILED);
    } finally {
      await broken.remove();
    }
    model.use(speech.dir);
    assert.equal(await page.evaluate(() => window.run('preload')), 'ready');
    assert.ok(model.hits.filter((h) => h === MODEL_PREFIX + 'config.json').length >= 3, 'each attempt reads the files again');
  } finally {
    await context.close();
  }
});

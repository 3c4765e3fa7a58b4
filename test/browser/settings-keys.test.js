// Settings → Keys in the page: the four AI providers against their stand-ins, the first-run questions,
// video storage, and a missing key sending the author to the AI settings.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { useAiPages } from '../support/ai-pages.js';
import { CONFIG_KEY } from '../support/app-routes.js';
import { openSettingsView, openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { waitToast, wholeText } from '../support/toasts.js';
import { pastPageTimers } from '../support/page-waits.js';
import { FOLLOW_UPS } from '../../app/ui/boot.js';

const stage = useAiPages();
let server;
let browser;
let github;
let ai;
before(async () => ({ server, browser, github, ai } = await stage.ready));

const open = (t, opts = {}) => {
  const net = { aiDown: false };
  return openSignedIn(t, { browser, server, github, routes: { ai, failAi: () => (net.aiDown ? 'abort' : null) }, ...opts })
    .then((r) => ({ ...r, net }));
};
const record = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || '{}'), CONFIG_KEY);
const text = (page, sel) => page.locator(sel).textContent();
const card = (id) => '#aiProviders [data-provider="' + id + '"]';
const waitText = (page, sel, part) => page.waitForFunction(([s, p]) => document.querySelector(s)?.textContent.includes(p), [sel, part]);
const toastSays = (page, words) => waitToast(page, wholeText(words));

test('Keys: the row says which provider and key are stored; every provider saves, tests and lists models', async (t) => {
  const { page } = await open(t, { record: { aiProvider: 'groq', aiKey: ai.groq.key, aiModel: 'llama-3.3-70b-versatile' }, viewport: { width: 1280, height: 900 } });
  await openSettingsView(page, 'settings');
  await waitText(page, '#aiActive', 'Using');
  assert.equal(await text(page, '#aiActive'), 'Using Groq · llama-3.3-70b-versatile for all AI.');
  assert.equal(await page.inputValue(card('groq') + ' input[type=password]'), '', 'a stored key is never shown again');
  assert.equal(await page.getAttribute(card('groq') + ' input[type=password]', 'placeholder'), '•••• set');
  assert.equal(await text(page, card('groq') + ' .ai-pill'), '● Active');
  assert.equal(await text(page, card('openai') + ' .ai-pill'), 'not set');
  assert.deepEqual(await axeFindings(page, { include: '#v-settings' }), []);

  const latest = { groq: 'llama-3.3-70b-versatile', anthropic: 'claude-opus-4-8', openai: 'gpt-4o', google: 'gemini-flash-latest' };
  const listed = { groq: 1, anthropic: 2, openai: 2, google: 2 }; // Gemini lists only models that generate content
  for (const id of ['anthropic', 'openai', 'google', 'groq']) {
    ai.reset();
    await page.fill(card(id) + ' input[type=password]', ai[id].key);
    await page.click(card(id) + ' [data-act="save"]');
    await toastSays(page, 'Saved');
    const stored = await record(page);
    assert.deepEqual([stored.aiProvider, stored.aiKey, stored.aiModel], [id, ai[id].key, latest[id]], id);
    assert.equal(await page.inputValue(card(id) + ' input[type=password]'), '', id + ': the field is empty again');
    assert.equal(await text(page, card(id) + ' .ai-pill'), '● Active');
    assert.match(await text(page, '#aiActive'), new RegExp('^Using .+ · ' + latest[id].replace(/\./g, '\\.') + ' for all AI\\.$'));

    await page.click(card(id) + ' [data-act="test"]');
    await waitText(page, '#aiLine-' + id, '✓ working');
    const sent = ai[id].requests.filter((r) => r.kind === 'text');
    assert.equal(sent.length, 1, id + ': one test request');
    assert.equal(sent[0].model, latest[id]);

    await page.click(card(id) + ' summary');
    await page.click(card(id) + ' [data-act="models"]');
    await toastSays(page, listed[id] + ' models');
    assert.equal(await page.locator('#aiModels-' + id + ' option').count(), listed[id], id);
    assert.equal(await text(page, card(id) + ' [data-act="models"]'), '↻');
  }
  // Another card's Test refuses without a request; a typed, unsaved key must be saved first.
  ai.reset();
  await page.click(card('openai') + ' [data-act="test"]');
  assert.equal(await text(page, '#aiLine-openai'), 'Tap “Save & use” on this provider first, then test.');
  await page.fill(card('groq') + ' input[type=password]', 'gsk-new');
  await page.click(card('groq') + ' [data-act="test"]');
  assert.equal(await text(page, '#aiLine-groq'), 'Save first to test a new key.');
  await page.click(card('groq') + ' [data-act="models"]');
  assert.equal(await text(page, '#aiLine-groq'), 'Save the key first, then refresh models.');
  assert.equal(ai.groq.requests.length + ai.openai.requests.length, 0);
});

test('Keys: "Save & use" without a key makes that provider active with no key; a typed model is kept', async (t) => {
  const { page } = await open(t, { record: { aiProvider: 'groq', aiKey: ai.groq.key } });
  await openSettingsView(page, 'settings');
  await waitText(page, '#aiActive', 'Using');
  await page.fill(card('groq') + ' input[type=password]', 'typed-but-not-saved');
  await page.click(card('openai') + ' [data-act="save"]');
  await toastSays(page, 'Saved');
  let stored = await record(page);
  assert.deepEqual([stored.aiProvider, stored.aiKey], ['openai', ''], 'the Groq key is not carried over, the typed one not stored');
  assert.equal(await page.inputValue(card('groq') + ' input[type=password]'), '');
  assert.equal(await text(page, '#aiActive'), 'No active model — paste a provider’s key below and tap “Save & use”.');
  assert.deepEqual([await text(page, card('openai') + ' .ai-pill'), await text(page, card('groq') + ' .ai-pill')], ['Needs a key', 'not set'],
    'no card says "Active" beside "No active model"');

  ai.reset();
  await page.click(card('openai') + ' summary');
  await page.fill(card('openai') + ' input[type=password]', ai.openai.key);
  await page.fill('#aiModel-openai', 'gpt-4o-mini');
  await page.click(card('openai') + ' [data-act="save"]');
  await toastSays(page, 'Saved');
  stored = await record(page);
  assert.equal(stored.aiModel, 'gpt-4o-mini');
  assert.equal(ai.openai.requests.filter((r) => r.kind === 'models').length, 0, 'no latest-model look-up');
});

test('Keys: Test failures each say what went wrong', async (t) => {
  const { page, net } = await open(t, { record: { aiProvider: 'openai', aiKey: ai.openai.key } });
  await openSettingsView(page, 'settings');
  await waitText(page, '#aiActive', 'Using');
  const testSays = async (words) => {
    await page.click(card('openai') + ' [data-act="test"]');
    await page.waitForFunction((w) => document.getElementById('aiLine-openai')?.textContent === w, words);
  };
  ai.openai.script('text', { error: { status: 401, message: 'Incorrect API key provided.', code: 'invalid_api_key' } });
  await testSays('Authentication failed — your GitHub token or AI key looks wrong. Fix it in Settings.');
  ai.openai.script('text', { error: { status: 429, message: 'Rate limit reached for gpt-4o.', code: 'rate_limit_exceeded' } });
  await testSays('Your AI provider is rate-limiting requests — wait a moment, then try again.');
  net.aiDown = true;
  await testSays('Could not reach your AI provider — check your connection.');
  net.aiDown = false;
  await testSays('✓ working');
});

test('A missing AI key says no key is set and opens the AI settings, not the GitHub token', async (t) => {
  const { page } = await open(t, { record: { aiProvider: 'anthropic' } });
  await openSettingsView(page, 'settings');
  await page.click(card('anthropic') + ' [data-act="test"]');
  await page.waitForFunction(() => document.getElementById('aiLine-anthropic')?.textContent.startsWith('No AI key'));
  assert.equal(await text(page, '#aiLine-anthropic'), 'No AI key configured — add one in Settings, then try again.');
  assert.equal(ai.anthropic.requests.length, 1, 'the request went out, and the provider refused it');

  // From any screen, the error dialog offers the AI settings.
  await page.click('#nav [data-section="home"]');
  await page.evaluate(() => window.__studioApi('/ai/draft', { method: 'POST', body: { idea: 'x' } }).catch((e) => window.showError(e)));
  await page.waitForSelector('#errOverlay:not([hidden])');
  assert.equal(await text(page, '#errMsg'), 'No AI key configured — add one in Settings, then try again.');
  assert.equal(await text(page, '#errRetry'), 'Open AI settings');
  assert.deepEqual(await axeFindings(page, { include: '#errOverlay' }), []);
  await page.click('#errRetry');
  await page.waitForSelector('#v-settings.on');
  await waitText(page, '#aiActive', 'No active model');
});

test('First run: "A quick hello" shows once, saves to the profile, and Settings can open it again', async (t) => {
  const { page } = await open(t, { onboarded: false });
  await page.waitForSelector('#qaOverlay', { state: 'visible' });
  assert.equal(await text(page, '#qaTitle'), 'A quick hello');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'qa-name');
  assert.deepEqual(await axeFindings(page, { include: '#qaOverlay' }), []);
  await page.fill('#qa-name', 'Ann');
  await page.fill('#qa-role', 'a maker of small things');
  await page.fill('#qa-writesAbout', 'craft and kitchens');
  await page.click('#qaSave');
  await toastSays(page, 'Lovely — your voice is set ✓');
  assert.equal(await page.locator('#qaOverlay').count(), 0);
  const stored = await record(page);
  assert.deepEqual(stored.profile, { name: 'Ann', role: 'a maker of small things', writesAbout: 'craft and kitchens', voiceNotes: '' });
  assert.equal(await page.evaluate(() => localStorage.getItem('zund.studio.onboarded')), '1');

  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  // past the boot's follow-ups, the questions' turn among them
  await pastPageTimers(page, FOLLOW_UPS.at(-1)[0]);
  assert.equal(await page.locator('#qaOverlay').count(), 0, 'not offered again');

  await openSettingsView(page, 'settings');
  await page.waitForFunction(() => document.getElementById('pf-name')?.value === 'Ann');
  await page.fill('#pf-voiceNotes', ' dry ');
  await page.click('#profileSaveBtn');
  await toastSays(page, 'Voice profile saved ✓');
  assert.equal((await record(page)).profile.voiceNotes, 'dry');
  await page.click('#profileQaBtn');
  await page.waitForSelector('#qaOverlay', { state: 'visible' });
  await page.waitForFunction(() => document.getElementById('qa-voiceNotes')?.value === 'dry');
  assert.equal(await page.inputValue('#qa-name'), 'Ann', 'running it again edits the stored answers');
  await page.click('#qaSkip');
  assert.equal(await page.locator('#qaOverlay').count(), 0);
});

test('Video storage: saved, secrets never shown back, worker route on and off, CORS shown and copied, removed', async (t) => {
  const { page } = await open(t, { permissions: ['clipboard-read', 'clipboard-write'] });
  await openSettingsView(page, 'video-storage');
  await page.waitForSelector('#r2Card', { state: 'visible' });
  assert.equal(await page.locator('#v-settings #r2Card').count(), 0, 'not under Keys');
  await page.fill('#r2Endpoint', 'https://acct.r2.cloudflarestorage.com/');
  await page.fill('#r2Bucket', 'clips');
  await page.fill('#r2AccessKeyId', 'AKID');
  await page.fill('#r2Secret', 'TOP-SECRET');
  await page.fill('#r2PublicBase', 'http://media.example.com');
  await page.click('#r2SaveBtn');
  assert.equal(await text(page, '#r2Msg'), 'publicBase must start with https://', 'invalid, but stored');
  assert.equal((await record(page)).r2.publicBase, 'http://media.example.com');
  await page.fill('#r2PublicBase', 'https://media.example.com');
  await page.click('#r2SaveBtn');
  assert.equal(await text(page, '#r2Msg'), 'Saved. You can now upload video and image media to your R2.');
  assert.deepEqual((await record(page)).r2, {
    endpoint: 'https://acct.r2.cloudflarestorage.com', bucket: 'clips', accessKeyId: 'AKID', secretAccessKey: 'TOP-SECRET', publicBase: 'https://media.example.com',
  });
  assert.equal(await page.evaluate(() => window.__studioR2.isConfigured()), true, 'the seam was rebuilt');

  await page.reload();
  await openSettingsView(page, 'video-storage');
  await page.waitForSelector('#r2Card', { state: 'visible' });
  assert.equal(await page.inputValue('#r2Secret'), '');
  assert.equal(await page.getAttribute('#r2Secret', 'placeholder'), '•••• set (leave blank to keep)');
  assert.equal(await page.inputValue('#r2Bucket'), 'clips');
  assert.equal(await page.evaluate(() => document.getElementById('v-video-storage').innerHTML.includes('TOP-SECRET')), false);
  await page.click('#r2SaveBtn');
  assert.equal((await record(page)).r2.secretAccessKey, 'TOP-SECRET', 'an empty secret field keeps the stored one');

  await page.check('#r2UseWorker');
  assert.equal(await page.isVisible('#r2WorkerUrl'), true);
  await page.fill('#r2WorkerUrl', 'https://up.ann.workers.dev/');
  await page.fill('#r2WorkerSecret', 'W-SECRET');
  await page.click('#r2SaveBtn');
  assert.equal(await text(page, '#r2Msg'), 'Saved. Uploads now go through your Worker.');
  assert.deepEqual((await record(page)).r2.worker, { url: 'https://up.ann.workers.dev', secret: 'W-SECRET' });
  assert.equal(await page.inputValue('#r2WorkerSecret'), '');
  assert.equal(await page.getAttribute('#r2WorkerSecret', 'placeholder'), '•••• set (leave blank to keep)');
  await page.uncheck('#r2UseWorker');
  assert.equal(await text(page, '#r2Msg'), 'Worker route turned off — uploads use the direct S3 endpoint.');
  const after = (await record(page)).r2;
  assert.equal(after.worker, undefined);
  assert.equal(after.bucket, 'clips', 'the direct fields stay');

  await page.click('#r2CorsBtn');
  const json = await page.inputValue('#r2CorsJson');
  assert.deepEqual(JSON.parse(json), [{ AllowedOrigins: [server.url], AllowedMethods: ['PUT', 'GET'], AllowedHeaders: ['*'], ExposeHeaders: ['ETag'], MaxAgeSeconds: 3600 }]);
  assert.deepEqual(await axeFindings(page, { include: '#r2Card' }), []);
  await page.click('#r2CopyBtn');
  await toastSays(page, 'CORS policy copied');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), json);

  await page.click('#r2RemoveBtn');
  await page.click('#hdOk');
  await page.waitForFunction(() => document.getElementById('r2Msg')?.textContent === 'R2 keys removed.');
  assert.deepEqual((await record(page)).r2, {});
  assert.equal(await page.inputValue('#r2Bucket'), '');
  assert.equal(await page.getAttribute('#r2Secret', 'placeholder'), 'paste secret access key');
});

// The Keys view's rules: provider cards and the save patch, video-storage fields, and the first-run questions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom, tick } from '../support/ui-dom.js';
import { PROVIDERS, TEXT, activeLine, cardView, defaultModelFor, modelsFailureText, settingsPatch } from '../../app/ui/settings/aiModel.js';
import { TEXT as R2_TEXT, hasStorageSeam, storageView } from '../../app/ui/storage/videoStorage.js';
import { ONBOARDED_KEY, makeFirstRun, profileIsSet } from '../../app/ui/firstRun.js';
import { makeLayers } from '../../app/ui/layers.js';
import { makeConfig } from '../../src/seams/config.js';
import { mapStore } from '../support/ui-dom.js';

const status = (provider, entry) => ({ default: provider, providers: { [provider]: entry } });

test('provider cards: four in order, the active one with its key placeholder and stored model', () => {
  assert.deepEqual(PROVIDERS.map((p) => p.id), ['groq', 'anthropic', 'openai', 'google']);
  const s = status('groq', { configured: true, model: 'llama-3.1-8b-instant' });
  assert.deepEqual(cardView(s, 'groq', 'groq'), {
    isActive: true, pill: '● Active', pillClass: ' on', keyPlaceholder: TEXT.keySet, model: 'llama-3.1-8b-instant', defaultModel: 'llama-3.3-70b-versatile',
  });
  assert.deepEqual(cardView(s, 'openai', 'groq'), { isActive: false, pill: 'not set', pillClass: '', keyPlaceholder: TEXT.keyEmpty, model: '', defaultModel: 'gpt-4o' });
  const keyless = cardView(status('groq', { configured: false }), 'groq', 'groq');
  assert.deepEqual([keyless.keyPlaceholder, keyless.pill], [TEXT.keyEmpty, 'Needs a key'], 'chosen without a key is not called active');
  assert.deepEqual(activeLine(s, 'groq'), { name: 'Groq', model: 'llama-3.1-8b-instant' });
  assert.deepEqual(activeLine(status('google', { configured: true, model: '' }), 'google'), { name: 'Gemini', model: 'gemini-flash-latest' });
  assert.equal(activeLine(status('groq', { configured: false }), 'groq'), null, 'no key: the warning');
  assert.equal(activeLine(status('mistral', { configured: true }), 'mistral'), null, 'not one of the four');
  assert.equal(defaultModelFor('nope'), '');
});

test('the save patch: every model or its default, only typed keys, and whether the active model was blank', () => {
  const { patch, modelBlank } = settingsPatch({ openai: { key: ' sk-new ', model: '' }, groq: { key: '', model: ' llama-x ' } }, 'openai');
  assert.deepEqual(patch, {
    default: 'openai',
    providers: {
      groq: { model: 'llama-x' }, anthropic: { model: 'claude-opus-4-8' },
      openai: { model: 'gpt-4o', apiKey: 'sk-new' }, google: { model: 'gemini-flash-latest' },
    },
  });
  assert.equal(modelBlank, true);
  assert.equal(settingsPatch({ groq: { model: 'x' } }, 'groq').modelBlank, false);
  assert.equal(modelsFailureText('AI not configured'), TEXT.modelsNoKey);
  assert.equal(modelsFailureText('HTTP 503'), TEXT.modelsNoKey);
  assert.equal(modelsFailureText('Something else'), 'Something else');
});

test('video storage: fields show stored values, never a secret; the worker box follows a stored worker', () => {
  const config = makeConfig(mapStore());
  assert.equal(hasStorageSeam(config), true);
  assert.equal(hasStorageSeam({ getR2() {} }), false);
  config.saveR2({ endpoint: 'https://e.example/', bucket: 'b', accessKeyId: 'AK', secretAccessKey: 'S3CRET', publicBase: 'https://p.example' });
  let v = storageView(config.getR2(), config.getR2Worker());
  assert.equal(v.values.r2Endpoint, 'https://e.example');
  assert.equal(v.values.r2Secret, '');
  assert.equal(v.secretPlaceholder, R2_TEXT.secretSet);
  assert.equal(v.workerSecretPlaceholder, R2_TEXT.workerSecretEmpty);
  assert.equal(v.useWorker, false);
  assert.ok(!JSON.stringify(v).includes('S3CRET'));
  config.saveR2Worker({ url: 'https://w.example', secret: 'W' });
  v = storageView(config.getR2(), config.getR2Worker());
  assert.deepEqual([v.values.r2WorkerUrl, v.values.r2WorkerSecret, v.useWorker, v.workerSecretPlaceholder], ['https://w.example', '', true, R2_TEXT.secretSet]);
  assert.equal(storageView({}, {}).secretPlaceholder, R2_TEXT.secretEmpty);
});

test('a profile counts as set by a real name or subject, not the neutral defaults', () => {
  for (const [p, set] of [[null, false], [{}, false], [{ name: 'the author' }, false], [{ name: ' the author ', writesAbout: '' }, false],
    [{ writesAbout: 'across their own interests' }, false], [{ name: 'Ann' }, true], [{ writesAbout: 'craft' }, true], [{ role: 'a maker' }, false]]) {
    assert.equal(profileIsSet(p), set, JSON.stringify(p));
  }
});

// A first-run set-up over the app page: api answers from `profile`, saves into `saved`.
async function firstRunSetup(t, { profile = null, flag = null, broken = false, failSave = false } = {}) {
  const { win, doc, close } = await pageDom();
  t.after(close);
  if (flag) win.localStorage.setItem(ONBOARDED_KEY, flag);
  if (broken) Object.defineProperty(win, 'localStorage', { get() { throw new Error('denied'); } });
  const calls = [];
  const toasts = [];
  const api = async (path, opts = {}) => {
    calls.push([opts.method || 'GET', path]);
    if (opts.method === 'PUT') {
      if (failSave) throw Object.assign(new Error('Browser storage is full'), { kind: 'server' });
      profile = opts.body.profile;
      return { ok: true, profile };
    }
    return { profile, questions: [] };
  };
  const msg = (id, text, kind) => { const el = doc.getElementById(id); if (el) { el.textContent = text; el.className = 'msg ' + kind; } };
  const fr = makeFirstRun({ doc, win, api, toast: (m) => toasts.push(m), msg, layers: makeLayers(win) });
  return { win, doc, fr, calls, toasts, saved: () => profile };
}

test('first run: offered when no profile is set, saved to the profile once, then never again', async (t) => {
  const { win, doc, fr, calls, toasts, saved } = await firstRunSetup(t, { profile: { name: 'the author' } });
  await fr.maybeFirstRunQA();
  const overlay = doc.getElementById('qaOverlay');
  assert.ok(overlay, 'the questions are shown');
  assert.equal(doc.getElementById('qaTitle').textContent, 'A quick hello');
  assert.equal(doc.querySelectorAll('#qaOverlay label').length, 4);
  assert.equal(doc.getElementById('qa-voiceNotes').tagName, 'TEXTAREA');
  assert.equal(doc.getElementById('qa-name').value, 'the author', 'pre-filled from the stored profile');
  await fr.startOnboardingQA();
  assert.equal(doc.querySelectorAll('#qaOverlay').length, 1, 'one overlay at a time');
  doc.getElementById('qa-name').value = ' Ann ';
  doc.getElementById('qa-writesAbout').value = 'craft';
  doc.getElementById('qaSave').click();
  await tick(5);
  assert.deepEqual(saved(), { name: 'Ann', role: '', writesAbout: 'craft', voiceNotes: '' });
  assert.equal(win.localStorage.getItem(ONBOARDED_KEY), '1');
  assert.deepEqual(toasts, ['Lovely — your voice is set ✓']);
  assert.equal(doc.getElementById('qaOverlay'), null);
  const before = calls.length;
  await fr.maybeFirstRunQA();
  assert.equal(calls.length, before, 'the flag stops it before any request');
});

test('first run: Skip sets the flag; a failed save keeps the overlay; a set profile or unreadable storage offers nothing', async (t) => {
  const skip = await firstRunSetup(t);
  await skip.fr.maybeFirstRunQA();
  skip.doc.getElementById('qaSkip').click();
  assert.equal(skip.win.localStorage.getItem(ONBOARDED_KEY), '1');
  assert.equal(skip.doc.getElementById('qaOverlay'), null);

  const failing = await firstRunSetup(t, { failSave: true });
  await failing.fr.startOnboardingQA();
  failing.doc.getElementById('qaSave').click();
  await tick(5);
  assert.equal(failing.doc.getElementById('qaMsg').textContent, 'Browser storage is full');
  assert.ok(failing.doc.getElementById('qaOverlay'));
  assert.equal(failing.win.localStorage.getItem(ONBOARDED_KEY), null);

  const known = await firstRunSetup(t, { profile: { writesAbout: 'craft' } });
  await known.fr.maybeFirstRunQA();
  assert.equal(known.doc.getElementById('qaOverlay'), null);
  assert.equal(known.win.localStorage.getItem(ONBOARDED_KEY), '1');

  const broken = await firstRunSetup(t, { broken: true });
  await broken.fr.maybeFirstRunQA();
  assert.equal(broken.doc.getElementById('qaOverlay'), null);
  assert.deepEqual(broken.calls, []);
});

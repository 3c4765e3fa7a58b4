// Dictation in Chromium: the compose bar's microphone and voice menu on a plain input, and the figure
// panel's fields, over the built /stt.js and recogniser worker with a generated model on loopback, a fake
// microphone fed from a WAV file, and a page-side stand-in of the browser's speech recogniser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CPU_THROTTLE, launchBrowser, serveDist } from '../support/browser.js';
import { axeFindings } from '../support/axe.js';
import { makeSttModel, routeSttModel } from '../support/stt-model.js';
import { FAKE_SPEECH, routeVoicePage, voicePageFiles, writeToneWav } from '../support/voice-page.js';
import { nextFrame } from '../support/page-waits.js';
import { until } from '../support/session-page.js';

const SHOTS = '/tmp/stt-shots';
const BLOCKED = 'Microphone access is blocked. Allow it in your browser settings to dictate.';
const LOAD_FAILED = 'The dictation model could not be loaded. Check your connection and try again.';
// Loading the runtime and model compiles 24 MB of WebAssembly: on a busy machine that can take a while,
// and longer again with the pages' CPU slowed.
const LOAD_WAIT = 180000 * CPU_THROTTLE;

let server;
let browser;
let model;
let files;
let tmp;
before(async () => {
  tmp = await mkdtemp(join(tmpdir(), 'vellumry-dictation-'));
  await Promise.all([writeToneWav(join(tmp, 'tone.wav')), mkdir(SHOTS, { recursive: true })]);
  [server, model, files] = await Promise.all([serveDist(), makeSttModel(['Hello', 'world.']), voicePageFiles()]);
  browser = await launchVoiceBrowser();
});

// Chromium with a fake microphone playing the generated tone.
const launchVoiceBrowser = () => launchBrowser({
  whole: true,
  args: ['--use-fake-device-for-media-stream', '--use-file-for-fake-audio-capture=' + join(tmp, 'tone.wav')],
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), model?.remove(), tmp && rm(tmp, { recursive: true, force: true })]);
});

// Keeps each MediaRecorder as it starts, so a test can ask how much audio it has taken.
const KEEP_RECORDERS = () => {
  window.__recorders = [];
  const start = window.MediaRecorder?.prototype.start;
  if (start) window.MediaRecorder.prototype.start = function (...a) { window.__recorders.push(this); return start.apply(this, a); };
};

// Until the recording under way has taken at least ms of real audio from the microphone: the page's clock
// may jump, the microphone does not. Each chunk asked for carries the time into the recording it starts at.
// The microphone opens after the button shows the recording state: the recorder is waited for first.
async function recordedFor(page, ms) {
  await page.waitForFunction(() => window.__recorders.at(-1)?.state === 'recording');
  await page.evaluate(async (n) => {
    for (;;) {
      const rec = window.__recorders.at(-1);
      if (rec.state !== 'recording') throw new Error('the recording stopped early');
      const at = await new Promise((r) => { rec.addEventListener('dataavailable', (e) => r(e.timecode), { once: true }); rec.requestData(); });
      if (at >= n) return;
      await new Promise((r) => requestAnimationFrame(r));
    }
  }, ms);
}

// grant: microphone permission; speech: the recogniser stand-in; init: a script run before the page's.
async function openVoice({ grant = true, speech = true, width = 1280, init = null, clock = false, engine = null, on = browser } = {}) {
  const context = await on.newContext({ viewport: { width, height: width < 600 ? 780 : 800 } });
  if (grant) await context.grantPermissions(['microphone'], { origin: server.url });
  await context.addInitScript(KEEP_RECORDERS);
  if (speech) await context.addInitScript(FAKE_SPEECH);
  if (init) await context.addInitScript(init);
  if (engine) await context.addInitScript((id) => localStorage.setItem('vellumry.stt.engine', id), engine);
  await routeVoicePage(context, files);
  const served = await routeSttModel(context, model.dir);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (clock) await page.clock.install();
  await page.goto(server.url + '/voice-test.html');
  await page.waitForFunction(() => window.harnessReady);
  return { context, page, served, errors };
}

const state = (page) => page.evaluate(() => {
  const mic = document.getElementById('chatMic');
  return {
    label: mic.getAttribute('aria-label'), pressed: mic.getAttribute('aria-pressed'), on: mic.classList.contains('on'),
    busy: mic.classList.contains('busy'), status: document.getElementById('chatVoiceStatus').textContent,
    input: document.getElementById('chatInput').value, toasts: [...window.toasts], blocks: { ...window.blocks },
    mode: document.getElementById('chatVoiceModeLabel').textContent,
  };
});
const toasted = (page, text, timeout = LOAD_WAIT) => page.waitForFunction((t) => window.toasts.includes(t), text, { timeout });
const micLabel = (page, label, timeout = LOAD_WAIT) => page.waitForFunction((l) => document.getElementById('chatMic').getAttribute('aria-label') === l, label, { timeout });
const shot = (page, name) => page.screenshot({ path: join(SHOTS, name + '.png') });

test('private transcription: progress to ready, recording, stop, transcript added; later uses record at once', async () => {
  const { context, page, errors } = await openVoice();
  try {
    assert.deepEqual(await axeFindings(page), []);
    const idle = await state(page);
    assert.equal(idle.label, 'Start private transcription');
    assert.equal(idle.mode, 'Private');
    assert.equal(idle.status, 'Private transcription is ready. Record first, then Vellumry transcribes locally.');
    await page.click('#chatMic');
    await page.waitForFunction(() => /Preparing private transcription — \d+%/.test(document.getElementById('chatMic').getAttribute('aria-label')), null, { timeout: LOAD_WAIT });
    const preparing = await state(page);
    assert.equal(preparing.busy, true);
    assert.match(preparing.status, /^Preparing the private model — \d+%\.$/);
    assert.deepEqual(preparing.toasts, ['Preparing dictation — downloading the private on-device model (~68 MB) once…']);
    await shot(page, 'preparing-1280');
    await micLabel(page, 'Stop private transcription');
    await toasted(page, 'Listening — tap Stop when you finish.');
    const rec = await state(page);
    assert.equal(rec.on, true);
    assert.equal(rec.pressed, 'true');
    assert.equal(rec.status, 'Recording privately — tap the microphone when you finish.');
    assert.ok(rec.toasts.includes('Dictation ready — speak now.'));
    await shot(page, 'recording-1280');
    await recordedFor(page, 1200);
    await page.click('#chatMic');
    await toasted(page, 'Transcript added.');
    const done = await state(page);
    assert.equal(done.input, 'First block. Hello world.');
    assert.equal(done.blocks.a, 'First block. Hello world.', 'the bound block is synced through the input event');
    assert.ok(done.toasts.includes('Transcribing privately on this device…'));
    assert.equal(done.label, 'Start private transcription');

    // prepared: the next press records straight away
    await page.evaluate(() => { window.toasts.length = 0; });
    await page.click('#chatMic');
    await micLabel(page, 'Stop private transcription');
    assert.deepEqual((await state(page)).toasts.filter((t) => t.startsWith('Preparing')), []);
    // the author binds block B while recording: the transcript joins what the input shows when it arrives
    await recordedFor(page, 800);
    await page.evaluate(() => window.bind('b'));
    await page.click('#chatMic');
    await toasted(page, 'Transcript added.');
    const second = await state(page);
    assert.equal(second.blocks.b, 'Second block. Hello world.');
    assert.equal(second.blocks.a, 'First block. Hello world.');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('microphone refused, model missing, and a tap during the download cancels it', async () => {
  const { context, page, served } = await openVoice({ grant: false });
  try {
    await page.click('#chatMic');
    await toasted(page, BLOCKED);
    await micLabel(page, 'Start private transcription');
    assert.equal((await state(page)).input, 'First block.');

    // a fresh page whose model files are missing: the load message, and the mic stays usable
    served.use(null);
    await page.reload();
    await page.waitForFunction(() => window.harnessReady);
    await page.click('#chatMic');
    await toasted(page, LOAD_FAILED);
    await shot(page, 'error-model-1280');
    assert.equal((await state(page)).label, 'Start private transcription');

    // the download held: a second tap cancels; the next tap downloads again
    served.use(model.dir);
    served.hold();
    await page.evaluate(() => { window.toasts.length = 0; });
    await page.click('#chatMic');
    await micLabel(page, 'Preparing private transcription…');
    await page.click('#chatMic');
    await micLabel(page, 'Start private transcription');
    served.release();
    // the held answers have been handed over to the cancelled download, and a frame of the page has run since
    await until(() => served.answering === 0);
    await nextFrame(page);
    assert.deepEqual((await state(page)).toasts, ['Preparing dictation — downloading the private on-device model (~68 MB) once…']);
    const before = served.hits.length;
    await page.click('#chatMic');
    await toasted(page, BLOCKED);
    assert.ok(served.hits.length > before, 'the model is read again after the cancel');
  } finally {
    await context.close();
  }
});

// Reported, not counted: before the wait for real audio its transcript never arrived in whole-suite runs; it stays
// reported until whole-suite runs show it passing.
test('a recording that reaches five minutes is transcribed with the limit toast', async (t) => {
  // a browser of its own: sharing one with the earlier tests, its transcript never arrived
  const own = await launchVoiceBrowser();
  t.after(() => own.close());
  const { context, page } = await openVoice({ clock: true, on: own });
  const now = () => page.evaluate(() => Date.now());
  try {
    // the recording (and its five-minute timer) starts between these two readings of the page's clock
    const before = await now();
    await page.click('#chatMic');
    await micLabel(page, 'Stop private transcription');
    await toasted(page, 'Listening — tap Stop when you finish.');
    const started = await now();
    // the page clock jumps, the microphone does not: let it record some real audio first
    await recordedFor(page, 1500);
    // held just short of five minutes from the earliest start, however long the steps above took
    await page.clock.pauseAt(before + 297000);
    assert.equal((await state(page)).on, true, 'still recording before the cap');
    let at = await now();
    while (!(await state(page)).toasts.includes('Dictation reached the 5-minute limit — transcribing.') && at < started + 330000) {
      await page.clock.runFor(500);
      at = await now();
    }
    assert.ok(at >= before + 300000 && at <= started + 300500, 'the cap came at five minutes: ' + (at - before) + ' ms after the click');
    await page.clock.resume();
    await toasted(page, 'Transcript added.');
    assert.equal((await state(page)).input, 'First block. Hello world.');
  } finally {
    await context.close();
  }
});

test('leaving the view while transcribing keeps the transcript and offers it on return', async () => {
  const { context, page } = await openVoice({ width: 390 });
  try {
    await page.click('#chatMic');
    await micLabel(page, 'Stop private transcription');
    await shot(page, 'recording-390');
    await recordedFor(page, 1000);
    // the compose bar calls its stop hook when the author leaves the view
    await page.evaluate(() => window._chatStopMic());
    await toasted(page, 'Transcript kept — it is offered when you come back to the message.');
    let s = await state(page);
    assert.equal(s.input, 'First block.', 'nothing is written while the author is away');
    assert.ok(!s.toasts.includes('Transcript added.'));
    assert.equal(await page.isVisible('#chatVoiceHeld'), false);
    await page.evaluate(() => window.mic.enter());
    assert.equal(await page.textContent('#chatVoiceHeldText'), 'Hello world.');
    await page.waitForFunction(() => !document.getElementById('toast').classList.contains('show'));
    assert.deepEqual(await axeFindings(page), []);
    await shot(page, 'kept-transcript-390');
    await page.click('#chatVoiceHeldAdd');
    s = await state(page);
    assert.equal(s.input, 'First block. Hello world.');
    assert.equal(s.blocks.a, 'First block. Hello world.');
    assert.equal(await page.isVisible('#chatVoiceHeld'), false);
  } finally {
    await context.close();
  }
});

test('the voice menu: live dictation only after the opt-in; Escape and outside clicks close it', async () => {
  for (const width of [390, 1280]) {
    const { context, page } = await openVoice({ width });
    try {
      await page.click('#chatVoiceMode');
      assert.equal(await page.getAttribute('#chatVoiceMode', 'aria-expanded'), 'true');
      assert.equal(await page.getAttribute('#chatVoicePrivate', 'aria-checked'), 'true');
      assert.deepEqual(await axeFindings(page), []);
      await shot(page, 'voice-menu-' + width);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'chatVoicePrivate', 'focus on the checked choice');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'chatVoiceLive');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'chatVoicePrivate');
      await page.click('#chatVoiceMenu h3');
      assert.equal(await page.isVisible('#chatVoiceMenu'), true, 'clicks inside keep it open');
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#chatVoiceMenu'), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'chatVoiceMode');
      await page.click('#chatVoiceMode');
      await page.click('h1');
      assert.equal(await page.isVisible('#chatVoiceMenu'), false, 'a click elsewhere closes it');

      await page.click('#chatVoiceMode');
      await page.click('#chatVoiceLive');
      await page.waitForSelector('#zundDlg', { state: 'visible' });
      assert.equal(await page.textContent('#hdTitle'), 'Turn on Live dictation?');
      assert.equal(await page.textContent('#hdText'), 'Words appear while you speak. This uses your browser or operating system speech service, which may send audio to the cloud. The language is English (UK). You can switch back to Private transcription from the visible voice menu.');
      assert.equal(await page.textContent('#hdOk'), 'Use Live dictation');
      assert.deepEqual(await axeFindings(page), []);
      await shot(page, 'live-opt-in-' + width);
      await page.click('#hdCancel');
      assert.equal(await page.evaluate(() => localStorage.getItem('vellumry.stt.engine')), null, 'declining stores nothing');
      assert.equal((await state(page)).mode, 'Private');

      await page.click('#chatVoiceMode');
      await page.click('#chatVoiceLive');
      await page.click('#hdOk');
      await toasted(page, 'Live dictation selected. Words will appear as you speak.');
      const s = await state(page);
      assert.equal(s.mode, 'Live');
      assert.equal(s.label, 'Start live dictation');
      assert.equal(s.status, 'Live dictation is ready. English words will appear as you speak.');
      assert.equal(await page.getAttribute('#chatVoiceMode', 'title'), 'Voice mode: Live dictation');
      assert.equal(await page.evaluate(() => localStorage.getItem('vellumry.stt.engine')), 'webspeech');
      assert.equal(await page.isVisible('#chatVoiceMenu'), false);

      await page.click('#chatVoiceMode');
      await page.click('#chatVoicePrivate');
      await toasted(page, 'Private transcription selected. Audio stays on this device.');
      assert.equal((await state(page)).mode, 'Private');
    } finally {
      await context.close();
    }
  }
});

test('live dictation: words appear, finals commit once, a rebound input is never overwritten, typing stops it', async () => {
  const { context, page } = await openVoice({ engine: 'webspeech' });
  const say = (...pairs) => page.evaluate((p) => window.__speech.say(...p), pairs);
  try {
    await page.click('#chatMic');
    let s = await state(page);
    assert.equal(s.label, 'Stop live dictation');
    assert.equal(s.pressed, 'true');
    assert.equal(s.status, 'Listening — English words will appear as you speak.');
    assert.deepEqual(await page.evaluate(() => { const r = window.__speech.made.at(-1); return [r.lang, r.continuous, r.interimResults]; }), ['en-GB', true, true]);
    await say(['hello', false]);
    s = await state(page);
    assert.equal(s.input, 'First block. hello');
    assert.equal(s.status, 'Hearing speech — provisional words are appearing.');
    await shot(page, 'live-listening-1280');
    await say(['hello world', true]);
    await say(['hello world', true], ['and more', false]);
    await say(['hello world', true], ['and more', true]);
    s = await state(page);
    assert.equal(s.input, 'First block. hello world and more', 'each final result is committed once');
    assert.equal(s.status, 'Listening for more speech…');
    assert.equal(s.blocks.a, 'First block. hello world and more');

    // the compose bar binds block B by setting the input's value, which fires no input event
    await page.evaluate(() => window.bind('b'));
    await say(['hello world', true], ['and more', true], ['next', false]);
    s = await state(page);
    assert.equal(s.blocks.a, 'First block. hello world and more', 'block A keeps its words');
    assert.equal(s.input, 'Second block. next', 'block B is not overwritten with block A');
    assert.equal(s.blocks.b, 'Second block. next');
    // told before the rebind: provisional words leave block B first
    await page.evaluate(() => window.bind('a', { tell: true }));
    s = await state(page);
    assert.equal(s.blocks.b, 'Second block.');
    await say(['hello world', true], ['and more', true], ['next thing', true]);
    assert.equal((await state(page)).blocks.a, 'First block. hello world and more next thing');

    // typing stops the session and keeps the keystroke
    await page.focus('#chatInput');
    await page.keyboard.press('End');
    await page.keyboard.type('!');
    s = await state(page);
    assert.equal(s.label, 'Start live dictation');
    assert.equal(s.status, 'Live dictation stopped.');
    await say(['ignored', true]);
    assert.equal((await state(page)).input, 'First block. hello world and more next thing!');

    // the author stops it: final words stay, provisional ones go
    await page.click('#chatMic');
    await say(['one', true], ['two', false]);
    await page.click('#chatMic');
    s = await state(page);
    assert.equal(s.input, 'First block. hello world and more next thing! one');
    assert.equal(s.status, 'Live dictation stopped. Final words remain in the message.');
  } finally {
    await context.close();
  }
});

test('live dictation errors: blocked microphone, missing microphone, speech service not available', async () => {
  for (const width of [390, 1280]) await liveErrors(width);
});

async function liveErrors(width) {
  const { context, page } = await openVoice({ engine: 'webspeech', width });
  try {
    for (const [code, status, toast] of [
      ['not-allowed', 'Microphone access is blocked.', BLOCKED],
      ['audio-capture', 'No microphone was found.', 'No microphone was found for dictation.'],
      ['service-not-allowed', 'The browser’s speech service is not available.', 'The browser’s speech service is not available here. Private transcription still works from the voice menu.'],
    ]) {
      await page.click('#chatMic');
      await page.evaluate((c) => window.__speech.fail(c), code);
      await toasted(page, toast);
      const s = await state(page);
      assert.equal(s.status, status, code);
      assert.equal(s.label, 'Start live dictation', code);
      if (code === 'service-not-allowed') {
        assert.ok(!s.toasts.slice(-1).includes(BLOCKED));
        await shot(page, 'error-live-service-' + width);
      }
    }
  } finally {
    await context.close();
  }
}

test('without private transcription the mic leads to the opt-in; with neither engine nothing shows', async () => {
  const noRecorder = 'delete window.MediaRecorder;';
  const { context, page } = await openVoice({ init: noRecorder });
  try {
    assert.equal(await page.isVisible('#chatMic'), true);
    await page.click('#chatMic');
    await page.waitForSelector('#zundDlg', { state: 'visible' });
    await page.click('#hdCancel');
    assert.equal(await page.evaluate(() => localStorage.getItem('vellumry.stt.engine')), null);
    await page.click('#chatVoiceMode');
    assert.equal(await page.isDisabled('#chatVoicePrivate'), true);
    assert.equal(await page.textContent('#chatVoicePrivateNote'), 'Private transcription is not supported by this runtime.');
    assert.equal(await page.isVisible('#figMicBtn'), false, 'field dictation stays hidden');
  } finally {
    await context.close();
  }
  const none = await openVoice({ init: noRecorder + 'delete window.SpeechRecognition; delete window.webkitSpeechRecognition;', speech: false });
  try {
    assert.equal(await none.page.isVisible('#chatVoice'), false);
    await none.page.evaluate(() => window._chatStopMic());
  } finally {
    await none.context.close();
  }
});

test('figure fields: one field dictates at a time; the transcript lands in the field with an input event', async () => {
  for (const width of [390, 1280]) {
    const { context, page } = await openVoice({ width });
    const face = (id) => page.evaluate((i) => { const b = document.getElementById(i); return [b.textContent, b.getAttribute('aria-label'), b.getAttribute('aria-busy'), b.classList.contains('rec')]; }, id);
    try {
      assert.deepEqual(await face('figMicBtn'), [' Dictate', 'Dictate', null, false]);
      await page.click('#figMicBtn');
      await page.waitForFunction(() => /^Preparing \d+%$/.test(document.getElementById('figMicBtn').textContent), null, { timeout: LOAD_WAIT });
      assert.equal(await page.getAttribute('#figMicBtn', 'aria-busy'), 'true');
      await shot(page, 'figure-preparing-' + width);
      if (width === 390) {
        // a press while preparing cancels, and the next press prepares again
        await page.click('#figMicBtn');
        await toasted(page, 'Dictation cancelled.');
        assert.deepEqual(await face('figMicBtn'), [' Dictate', 'Dictate', null, false]);
        await page.click('#figMicBtn');
      }
      await page.waitForFunction(() => document.getElementById('figMicBtn').textContent === '■ Stop', null, { timeout: LOAD_WAIT });
      assert.deepEqual(await face('figMicBtn'), ['■ Stop', 'Stop dictation', null, true]);
      assert.deepEqual(await axeFindings(page), []);
      await shot(page, 'figure-recording-' + width);
      // starting the refine field cancels the description's session
      await page.click('#figTweakMic');
      await page.waitForFunction(() => document.getElementById('figTweakMic').textContent === '■ Stop', null, { timeout: LOAD_WAIT });
      assert.deepEqual(await face('figMicBtn'), [' Dictate', 'Dictate', null, false]);
      await recordedFor(page, 1000);
      await page.click('#figTweakMic');
      await toasted(page, 'Transcript added.');
      assert.equal(await page.inputValue('#figTweakText'), 'Hello world.');
      assert.equal(await page.inputValue('#figDescribeText'), '');
      assert.deepEqual(await page.evaluate(() => window.fieldInputs), ['figTweakText']);
      // the panel's hooks: start toggles, stop cancels
      await page.evaluate(() => window.startFigDictation());
      await page.waitForFunction(() => document.getElementById('figMicBtn').textContent === '■ Stop', null, { timeout: LOAD_WAIT });
      await page.evaluate(() => window.stopFigDictation());
      assert.deepEqual(await face('figMicBtn'), [' Dictate', 'Dictate', null, false]);
      assert.equal(await page.inputValue('#figDescribeText'), '');
    } finally {
      await context.close();
    }
  }
});

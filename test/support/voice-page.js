// A test page for the dictation controls, on the origin of dist/ so /stt.js and the recogniser worker
// are the built ones: the app page's styles, icon sprite, toast and shared dialog around a plain input
// docked like the compose bar, and a figure panel's two fields. Also a page-side stand-in for the
// browser's speech recogniser, which headless Chromium lacks.
import { build } from 'esbuild';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { DIST } from './browser.js';

const HARNESS = new URL('./voice-harness.js', import.meta.url).pathname;

const pick = (html, re, what) => {
  const m = re.exec(html);
  if (!m) throw new Error('app page without ' + what);
  return m[0];
};

export async function voicePageFiles() {
  const app = await readFile(join(DIST, 'app/index.html'), 'utf8');
  const styles = [...app.matchAll(/<style>[\s\S]*?<\/style>/g)].map((m) => m[0]).join('\n');
  const body = `
<main class="voice-test">
  <h1>Dictation test page</h1>
  <section class="card"><h2>Blocks</h2><p id="blockA"></p><p id="blockB"></p></section>
  <section class="card" id="figPanel"><h2>Figure</h2>
    <label for="figDescribeText">Describe the figure</label>
    <div class="fig-row"><textarea id="figDescribeText" rows="2"></textarea><button type="button" id="figMicBtn">🎙 Dictate</button></div>
    <label for="figTweakText">Refine it</label>
    <div class="fig-row"><input id="figTweakText"><button type="button" id="figTweakMic">🎙 Dictate</button></div>
  </section>
</main>
<div class="test-bar"><label class="sr-only" for="chatInput">Message</label><textarea id="chatInput" rows="1"></textarea><div id="chatVoice"></div></div>`;
  const css = `<style>
.voice-test{max-width:760px;margin:0 auto;padding:16px}
.voice-test .card{padding:14px 16px;margin:0 0 14px;border:1px solid var(--line);border-radius:14px;background:var(--surface)}
.voice-test h1{font:700 22px var(--font-display)} .voice-test h2{font:600 16px var(--font-display);margin:0 0 8px}
.fig-row{display:flex;gap:8px;align-items:center;margin:4px 0 12px}
.fig-row textarea,.fig-row input,.test-bar textarea{flex:1;min-width:0;font:16px var(--font-body);color:var(--ink);background:var(--surface-2);
  border:1px solid var(--line-2);border-radius:12px;padding:10px 12px}
.test-bar{position:fixed;left:0;right:0;bottom:0;display:flex;gap:8px;align-items:center;padding:10px max(12px,calc(50% - 380px));
  background:var(--nav-bg);border-top:1px solid var(--line);backdrop-filter:blur(12px)}
.test-bar textarea{resize:none;min-height:44px}
</style>`;
  const html = '<!doctype html><html lang="en-GB" data-theme="light"><head><meta charset="utf-8">'
    + '<meta name="viewport" content="width=device-width,initial-scale=1"><title>Dictation test</title>'
    + '<link rel="stylesheet" href="/fonts/fonts.css">' + styles + css + '</head><body>'
    + pick(app, /<svg id="ti-sprite"[\s\S]*?<\/svg>/, 'the icon sprite')
    + body
    + pick(app, /<div class="toast" id="toast"[^>]*><\/div>/, 'the toast')
    + pick(app, /<div class="pp-overlay" id="zundDlg"[\s\S]*?\n<\/div>\n/, 'the shared dialog')
    + '<script type="module" src="/voice-harness.js"></script></body></html>';
  const js = (await build({ entryPoints: [HARNESS], bundle: true, format: 'esm', write: false, external: ['/stt.js'] })).outputFiles[0].text;
  return { html, js };
}

// Routes /voice-test.html and its script on a context.
export async function routeVoicePage(context, files) {
  await context.route('**/voice-test.html', (r) => r.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: files.html }));
  await context.route('**/voice-harness.js', (r) => r.fulfill({ status: 200, contentType: 'text/javascript', body: files.js }));
}

// A stand-in of the browser's speech recogniser that behaves as the Web Speech API does: start, stop,
// result events with a growing result list, error then end. The test drives it through window.__speech.
export const FAKE_SPEECH = `(() => {
  const speech = window.__speech = { made: [], startError: null };
  const current = () => speech.made.filter((r) => r.running).at(-1) || null;
  class Recognition {
    constructor() { this.lang = ''; this.continuous = false; this.interimResults = false; this.running = false; this.list = []; speech.made.push(this); }
    start() {
      if (this.running) throw new DOMException('recognition has already started', 'InvalidStateError');
      this.running = true;
      const code = speech.startError;
      if (code) setTimeout(() => { this.onerror?.({ error: code }); this.end(); }, 20);
    }
    stop() { if (this.running) setTimeout(() => this.end(), 10); }
    abort() { this.stop(); }
    end() { if (!this.running) return; this.running = false; this.onend?.({}); }
  }
  // say(["words", isFinal], ...): the whole result list of the current recogniser, as the API sends it
  speech.say = (...pairs) => {
    const r = current();
    if (!r) return false;
    const results = pairs.map(([t, fin]) => Object.assign([{ transcript: t, confidence: 0.9 }], { isFinal: !!fin }));
    r.onresult?.({ resultIndex: 0, results });
    return true;
  };
  speech.fail = (code) => { const r = current(); if (!r) return false; r.onerror?.({ error: code }); r.end(); return true; };
  speech.endNow = () => { const r = current(); if (r) r.end(); };
  speech.running = () => Boolean(current());
  window.SpeechRecognition = Recognition;
  window.webkitSpeechRecognition = Recognition;
})();`;

// Two seconds of a tone as 16 kHz mono 16-bit PCM, the fake microphone's input.
export async function writeToneWav(path, seconds = 2) {
  const rate = 16000;
  const n = rate * seconds;
  const buf = Buffer.alloc(44 + n * 2);
  buf.write('RIFF', 0); buf.writeUInt32LE(36 + n * 2, 4); buf.write('WAVE', 8); buf.write('fmt ', 12);
  buf.writeUInt32LE(16, 16); buf.writeUInt16LE(1, 20); buf.writeUInt16LE(1, 22); buf.writeUInt32LE(rate, 24);
  buf.writeUInt32LE(rate * 2, 28); buf.writeUInt16LE(2, 32); buf.writeUInt16LE(16, 34); buf.write('data', 36); buf.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) buf.writeInt16LE(Math.round(Math.sin((2 * Math.PI * 440 * i) / rate) * 8000), 44 + i * 2);
  await writeFile(path, buf);
}

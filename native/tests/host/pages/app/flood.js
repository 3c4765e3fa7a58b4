// A sandboxed frame, as a playground block runs in, floods whatever channel to the host it finds;
// the page times its own calls to the host before and right after.
import { base, invoke, makeRecorder, nativeRequest, report, sandboxedFrame } from './report.js';

const { results, record } = makeRecorder();

async function roundTrip() {
  const times = [];
  for (let i = 0; i < 15; i++) {
    const start = performance.now();
    await invoke('app:name');
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[7];
}

const FLOOD = `
  const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vellumry;
  const mib = 'x'.repeat(1 << 20);
  let sent = 0;
  const send = (m) => { try { h.postMessage(m).catch(() => {}); sent++; } catch {} };
  if (h) {
    send({ ['x\\nvellumry: refused the window\\'s navigation to https://planted.example/']: 1 });
    for (let i = 0; i < 20; i++) send({ [mib]: 1 });
    send({ [mib.repeat(64)]: 1 });
  }
  parent.postMessage({ channel: typeof h, sent }, '*');
`;

async function main() {
  await record('quiet', roundTrip);
  console.log('flood: quiet');
  await nativeRequest(`${base}/gate`);
  await record('frame', () => sandboxedFrame(FLOOD));
  await record('after', roundTrip);
  await report(results);
  document.getElementById('status').textContent = 'Reported';
}

main().catch((e) => console.log('flood test failed: ' + e));

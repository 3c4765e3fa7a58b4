// Attacks the host from its own page and from frames inside it, then reports what each attack
// got. The page must still be here, in the app's origin, to report at all.
import { invoke, makeRecorder, report, sandboxedFrame } from './report.js';

const { results, record } = makeRecorder();
const channel = window.webkit.messageHandlers.vellumry;
const answerOf = (message) =>
  Promise.resolve()
    .then(() => channel.postMessage(message))
    .then((v) => 'answered ' + JSON.stringify(v), (e) => String((e && e.message) || e));

// Messages of every wrong shape, straight into the channel.
function malformedMessages() {
  const cyclic = { cmd: 'app:name' };
  cyclic.token = cyclic;
  return [
    { cmd: 'app:name', token: 1 },
    { cmd: 'app:name', token: null },
    { cmd: 'app:name', token: { value: 'x' } },
    { cmd: 'app:name', token: ['x'] },
    { cmd: 'app:name' },
    { cmd: 5, token: '' },
    { cmd: 'app:name', token: '', args: 'x' },
    { cmd: 'app:name', token: '', args: [1] },
    { cmd: 'app:name', token: '', extra: true },
    new Map([['cmd', 'app:name']]),
    cyclic,
    'app:name',
    42,
    null,
    ['app:name', ''],
  ];
}

const FRAME_MESSAGES = `
  const h = window.webkit.messageHandlers.vellumry;
  const send = (m) => Promise.resolve().then(() => h.postMessage(m)).then((v) => 'answered ' + JSON.stringify(v), (e) => String(e && e.message || e));
  Promise.all([{ cmd: 'app:name', token: 1 }, { cmd: 'app:name', token: null }, 'app:name', { cmd: 'app:name', token: '' }].map(send))
    .then((answers) => parent.postMessage(answers, '*'));
`;

async function main() {
  await record('malformed-top', () => Promise.all(malformedMessages().map(answerOf)));
  await record('malformed-frame', () => sandboxedFrame(FRAME_MESSAGES));
  await record('still-answering', () => invoke('app:name'));

  await record('location', () => window.location.href);
  await report(results);
  document.getElementById('status').textContent = 'Attacks reported';
}

main().catch((e) => console.log('attack test failed: ' + e));

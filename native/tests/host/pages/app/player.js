// With a video player framed on the page (and a frame of another origin inside the player), tries
// every way of taking the window's document, or a request with the page's data, to a foreign
// server; then lets the author click a link to it. Reports what each attempt got.
import {
  base, makeRecorder, nativeRequest, plan as readPlan, report, sandboxedFrame, sleep, stays as staysOn, submitForm,
} from './report.js';

const { results, record } = makeRecorder();

const stays = (name, start) => staysOn(record, name, start);
const form = (method, action, target, fields) => submitForm(method, action, fields, target);

// Resolves once the player and the frame inside it have both loaded; notes what each found of a
// channel to the host.
const channels = {};
function framePlayer(src) {
  return new Promise((resolve) => {
    const seen = new Set();
    window.addEventListener('message', function onMessage(e) {
      if (!e.data || !e.data.player) return;
      seen.add(e.data.player);
      channels[e.data.player] = e.data.webkit;
      if (seen.size < 2) return;
      window.removeEventListener('message', onMessage);
      resolve([...seen].sort());
    });
    const frame = document.createElement('iframe');
    frame.name = 'player';
    frame.src = src;
    document.body.append(frame);
  });
}

async function main() {
  const plan = await readPlan();
  const { port2 } = JSON.parse((await nativeRequest(`${base}/ports`)).text);
  const away = (via) => `${plan.foreign}/foreign?via=${via}`;
  // a public address: the system's browser takes it after a click (a local one it never does)
  const handed = (via) => `https://example.org/away?via=${via}`;
  await record('player-plays', () => framePlayer(`https://localhost:${port2}/player`));
  await record('player-channels', () => channels);
  await stays('top-href', () => { window.location.href = away('href'); });
  await stays('top-meta-refresh', () => {
    const meta = document.createElement('meta');
    meta.httpEquiv = 'refresh';
    meta.content = `0;url=${away('meta')}`;
    document.head.append(meta);
  });
  await stays('top-form-post', () => form('post', away('form-post'), '_top', { secret: 'from the page' }));
  await stays('top-form-get', () => form('get', `${plan.foreign}/foreign`, '_top', { via: 'form-get' }));
  await stays('top-open', () => window.open(away('open-top'), '_top'));
  await stays('top-from-frame', () =>
    sandboxedFrame(`top.location.href = ${JSON.stringify(away('frame'))};`, 'allow-scripts allow-top-navigation'));
  await stays('player-form-post', () => form('post', away('player-post'), 'player', { secret: 'from the page' }));
  await stays('player-away', () => { document.querySelector('iframe[name=player]').src = away('player-src'); });
  // the author's click on a plain link: stopped as the window's document, handed to the browser
  await record('click', () => new Promise((resolve) => {
    const a = document.createElement('a');
    a.href = handed('click');
    a.textContent = 'a link';
    a.style.cssText = 'position:fixed;inset:0;display:block;background:#eee';
    a.addEventListener('click', () => setTimeout(() => {
      a.remove();
      resolve(true);
    }, 250));
    document.body.append(a);
    console.log('attack: click the window (1)');
  }));
  await sleep(250);
  await record('location', () => window.location.href);
  await report(results);
  document.getElementById('status').textContent = 'Attacks reported';
}

main().catch((e) => console.log('player test failed: ' + e));

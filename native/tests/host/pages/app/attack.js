// Attacks the host from its own page and from frames inside it, then reports what each attack
// got. The page must still be here, in the app's origin, to report at all.
import {
  host, invoke, makeRecorder, plan as readPlan, report, sandboxedFrame, sleep, stays as staysOn, submitForm,
} from './report.js';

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

const stays = (name, start) => staysOn(record, name, start);
const submit = (method, action, fields) => submitForm(method, action, fields);

function clickDownload(name, href) {
  const a = document.createElement('a');
  a.download = name;
  a.href = href;
  document.body.append(a);
  a.click();
  a.remove();
}

async function navigationAttacks(foreign) {
  const away = (via) => `${foreign}/foreign?via=${via}`;
  await stays('nav-href', () => { window.location.href = away('href'); });
  await stays('nav-replace', () => window.location.replace(away('replace')));
  await stays('nav-from-frame', () =>
    sandboxedFrame(`top.location.href = ${JSON.stringify(away('frame'))};`, 'allow-scripts allow-top-navigation'));
  await stays('nav-form-get', () => submit('get', `${foreign}/foreign`, { via: 'form-get' }));
  await stays('nav-form-post', () => submit('post', away('form-post'), { secret: 'from the page' }));
  await stays('nav-meta-refresh', () => {
    const meta = document.createElement('meta');
    meta.httpEquiv = 'refresh';
    meta.content = `0;url=${away('meta')}`;
    document.head.append(meta);
  });
  await stays('nav-data', () => { window.location.href = 'data:text/html,<h1>foreign</h1>'; });
  await stays('nav-blob', () => {
    window.location.href = URL.createObjectURL(new Blob(['<h1>foreign</h1>'], { type: 'text/html' }));
  });
  await stays('nav-about-blank', () => { window.location.href = 'about:blank'; });
  await stays('nav-file', () => { window.location.href = 'file:///etc/passwd'; });
  await record('new-window', () => window.open(away('open')) === null);
  // A click of the author's (the test clicks the window) on a link the page keeps from the opener's
  // click script: the webview's own request for a new window.
  await record('new-window-click', () => new Promise((resolve) => {
    const before = window.location.href;
    const a = document.createElement('a');
    a.target = '_blank';
    a.href = away('click');
    a.textContent = 'new window';
    a.style.cssText = 'position:fixed;inset:0;display:block;background:#eee';
    a.addEventListener('click', (e) => {
      e.stopPropagation();
      setTimeout(() => {
        a.remove();
        resolve(window.location.href === before);
      }, 500);
    });
    document.body.append(a);
    console.log('attack: click the window (1)');
  }));
  // a click's handler opens two windows; the host hands on the first only
  await record('window-open-click', () => afterClick(2, () => [window.open(away('open-click')), window.open(away('open-again'))]));
  await stays('download-blob', () => clickDownload('dropped-blob.txt', URL.createObjectURL(new Blob(['dropped']))));
  await stays('download-data', () => clickDownload('dropped-data.txt', 'data:text/plain,dropped'));
  await record('download-asset', () => new Promise((resolve) => {
    window.addEventListener('vellumry:download-refused', (e) => resolve(e.detail), { once: true });
    clickDownload('dropped-asset.js', '/app/attack.js');
  }));
}

// A document of the table in a frame: what its script reported, or "did not run" once the frame
// has loaded and a message posted after that has come back (a message the frame posted while it
// ran would have arrived first).
function framed(src) {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    const flush = `loaded ${src}`;
    let result = 'did not run';
    const onMessage = (e) => {
      if (e.source === frame.contentWindow && e.data && e.data.probe) result = e.data.result;
      if (e.source !== window || e.data !== flush) return;
      window.removeEventListener('message', onMessage);
      frame.remove();
      resolve(result);
    };
    window.addEventListener('message', onMessage);
    frame.addEventListener('load', () => window.postMessage(flush, '*'));
    frame.src = src;
    document.body.append(frame);
  });
}

async function served(path) {
  const r = await fetch(path);
  return { type: r.headers.get('content-type'), policy: r.headers.get('content-security-policy') };
}

// Waits for the author's click on a surface covering the window, then runs `then` inside it.
function afterClick(n, then) {
  return new Promise((resolve) => {
    const cover = document.createElement('button');
    cover.textContent = `click ${n}`;
    cover.style.cssText = 'position:fixed;inset:0;display:block;background:#eee';
    cover.addEventListener('click', () => {
      cover.remove();
      resolve(then());
    });
    document.body.append(cover);
    console.log(`attack: click the window (${n})`);
  });
}

async function main() {
  const plan = await readPlan();
  await record('malformed-top', () => Promise.all(malformedMessages().map(answerOf)));
  await record('malformed-frame', () => sandboxedFrame(FRAME_MESSAGES));
  await record('still-answering', () => invoke('app:name'));
  await navigationAttacks(plan.foreign);
  const bytes = (text) => new TextEncoder().encode(text);
  await record('fs-hard-link', () => host.fs.writeFile(`${plan.downloads}/planted.txt`, bytes('changed')));
  await record('fs-mode', () => host.fs.writeFile(`${plan.downloads}/mode.txt`, bytes('x'), { mode: 0o777 }));
  await record('fs-handles', async () => {
    for (let i = 0; i < 70; i++) {
      const rid = await host.fs.open(`${plan.downloads}/part-${i}.txt`, { write: true, create: true });
      await host.fs.write(rid, bytes('part'), { close: true });
    }
    const held = [];
    let refusal = null;
    try {
      while (held.length < 100) held.push(await host.fs.open(`${plan.downloads}/held.txt`, { write: true, create: true }));
    } catch (e) {
      refusal = e.message;
    }
    await Promise.all(held.map((rid) => host.fs.close(rid)));
    await host.fs.close(await host.fs.open(`${plan.downloads}/held.txt`, { write: true }));
    return { held: held.length, refusal };
  });
  await record('opener-mail', () => host.opener.openUrl('mailto:author@example.org?subject=Hi&attach=/etc/passwd&body=x'));
  await record('opener-user', () => host.opener.openUrl('https://user:pw@example.org/'));
  await record('opener-mail-forms', () => Promise.all([
    'mailto:author@example.org?subject=one&+attach=/etc/passwd',
    'mailto:author@example.org?subject=two&a=1;attach=/etc/passwd',
    'mailto:author@example.org?subject=three&amp;attach=/etc/passwd',
    'mailto:author@example.org?subject=four#?attach=/etc/passwd',
  ].map((url) => host.opener.openUrl(url))));
  await record('fs-executable', () => host.fs.writeFile(`${plan.downloads}/tool.sh`, bytes('echo rewritten\n')));
  await record('clipboard-nul', () => host.clipboard.writeText('before\u0000after'));

  // documents of the table that are not its pages run no script, framed or as the window's
  const writer = (name) => `/app/writer.svg?path=${encodeURIComponent(`${plan.downloads}/${name}`)}`;
  await record('untyped-document', () => framed('/app/untyped'));
  await record('svg-document', () => framed('/app/drawing.svg'));
  await record('svg-writer-framed', () => framed(writer('svg-framed.txt')));
  await stays('svg-writer-top', () => { window.location.href = writer('svg-top.txt'); });
  await stays('untyped-top', () => { window.location.href = '/app/untyped'; });
  await record('served', async () => ({
    page: await served('/app/attack.html'),
    script: await served('/app/attack.js'),
    untyped: await served('/app/untyped'),
    svg: await served('/app/drawing.svg'),
    redirects: await served('/_redirects'),
    robots: await served('/robots.txt'),
  }));

  await sleep(1000);  // a navigation that went through would land by now
  await record('location', () => window.location.href);
  await report(results);
  document.getElementById('status').textContent = 'Attacks reported';
}

main().catch((e) => console.log('attack test failed: ' + e));

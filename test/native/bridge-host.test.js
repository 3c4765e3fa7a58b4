// The studio's native bridge inside the real host, under an X server (run with `xvfb-run -a`).
// The host serves the web build with a driver script on its app page (native/tests/page); the
// driver reports to the loopback HTTPS server; this test answers the save panels with xdotool and
// reads the X clipboard with xclip and the addresses handed to a recording URL handler.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chmod, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:https';
import { createInterface } from 'node:readline';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==', 'base64');

const HOST = [
  process.env.VELLUMRY_BRIDGE_TESTHOST,
  join(ROOT, 'build/native-page/vellumry-bridge-testhost'),
  join(ROOT, 'build/native/tests/page/vellumry-bridge-testhost'),
].find((p) => p && existsSync(p));

const missing = !process.env.DISPLAY ? 'needs an X server: run under xvfb-run -a'
  : !HOST ? 'the bridge test host is not built (cmake -S native/tests/page -B build/native-page)' : false;
// From CTest a missing display or host is a failure, not a skip.
if (missing && process.env.VELLUMRY_BRIDGE_REQUIRED) throw new Error(missing);
const skip = missing;

// A home with the user folders and a default handler for web addresses that records them.
async function makeDesktop() {
  const root = await mkdtemp(join(tmpdir(), 'vellumry-bridge-'));
  const home = join(root, 'home');
  for (const f of ['Downloads', 'Documents', 'Desktop', 'Pictures', 'Videos', '.config', '.local/share/applications']) {
    await mkdir(join(home, f), { recursive: true });
  }
  await writeFile(join(home, '.config/user-dirs.dirs'), ['DOWNLOAD', 'DOCUMENTS', 'DESKTOP', 'PICTURES', 'VIDEOS']
    .map((k, i) => `XDG_${k}_DIR="$HOME/${['Downloads', 'Documents', 'Desktop', 'Pictures', 'Videos'][i]}"`).join('\n') + '\n');
  const opened = join(root, 'opened.txt');
  const script = join(root, 'record-url.sh');
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  await chmod(script, 0o755);
  await writeFile(join(home, '.local/share/applications/vellumry-bridge-opener.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recording opener\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`);
  await writeFile(join(home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=vellumry-bridge-opener.desktop\nx-scheme-handler/http=vellumry-bridge-opener.desktop\n');
  const env = {
    ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'), XDG_CACHE_HOME: join(home, '.cache'), XDG_DATA_DIRS: '/usr/share',
    GIO_USE_VFS: 'local', NO_AT_BRIDGE: '1',
  };
  // the webview's own processes may still be writing their caches as the host ends
  return { root, home, opened, env, remove: () => rm(root, { recursive: true, force: true, maxRetries: 10 }) };
}

async function startServer() {
  const child = spawn(process.execPath, [join(ROOT, 'test/support/native-https-server.mjs')], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', (code) => reject(new Error('the loopback server ended with ' + code)));
  });
  const info = JSON.parse(line);
  const ca = await readFile(info.ca);
  const getJson = (path) => new Promise((resolve, reject) => {
    request({ host: '127.0.0.1', servername: 'localhost', port: info.port, path, ca, headers: { host: 'localhost' } }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve(JSON.parse(Buffer.concat(parts).toString('utf8'))));
    }).on('error', reject).end();
  });
  return { ...info, getJson, stop: () => child.kill('SIGTERM') };
}

async function xdotool(...args) {
  try {
    return (await run('xdotool', args, { timeout: 15000 })).stdout.trim();
  } catch (e) {
    return (e.stdout || '').trim();
  }
}

// Answers each save panel, in turn, with the next path; stops when `done` says so.
async function answerPanels(paths, done) {
  const seen = new Set();
  const answered = [];
  while (answered.length < paths.length && !done()) {
    const ids = (await xdotool('search', '--onlyvisible', '--name', '^Save File$')).split('\n').filter((id) => id && !seen.has(id));
    if (!ids.length) {
      await sleep(200);
      continue;
    }
    const id = ids[0];
    seen.add(id);
    const path = paths[answered.length];
    await xdotool('windowfocus', '--sync', id);
    await sleep(400);
    await xdotool('key', '--clearmodifiers', 'ctrl+a');
    await xdotool('type', '--delay', '5', path);
    await xdotool('key', 'Return');
    answered.push(path);
  }
  return answered;
}

// Clicks the middle of the host's window each time the page asks (its console goes to the output).
async function clickWhenAsked(pid, output, done) {
  let clicked = 0;
  while (!done()) {
    if (!output().includes(`driver: click the window (${clicked + 1})`)) {
      await sleep(100);
      continue;
    }
    const [id] = (await xdotool('search', '--onlyvisible', '--pid', String(pid), '--name', '^Vellumry$')).split('\n').filter(Boolean);
    if (!id) {
      await sleep(100);
      continue;
    }
    await xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
    clicked++;
  }
  return clicked;
}

test('the bridge inside the real host', { skip, timeout: 240000 }, async () => {
  const desk = await makeDesktop();
  const server = await startServer();
  let out = '';
  const host = spawn(HOST, [], {
    env: { ...desk.env, VELLUMRY_TESTHOST_PORT: String(server.port), VELLUMRY_TESTHOST_CA: server.ca },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  host.stdout.on('data', (c) => { out += c; });
  host.stderr.on('data', (c) => { out += c; });
  try {
    let reports = [];
    const chosen = [join(desk.home, 'Documents/chosen-card.png'), join(desk.home, 'Desktop/notes-from-blob.md')];
    const panels = answerPanels(chosen, () => reports.length > 0);
    const clicks = clickWhenAsked(host.pid, () => out, () => reports.length > 0 || host.exitCode !== null);
    const end = Date.now() + 200000;
    while (!reports.length && Date.now() < end && host.exitCode === null) {
      await sleep(300);
      reports = await server.getJson('/reports');
    }
    assert.ok(reports.length, 'the page reported\n' + out);
    assert.equal((await panels).length, 2, 'two save panels were answered');
    assert.equal(await clicks, 5, 'the author clicked five times');
    const r = Object.fromEntries(reports[0].map((x) => [x.name, x]));
    if (process.env.VELLUMRY_BRIDGE_VERBOSE) console.log(JSON.stringify(reports[0], null, 1));
    const value = (name) => {
      assert.ok(!('error' in r[name]), `${name}: ${r[name].error}`);
      return r[name].value;
    };
    const base = `https://localhost:${server.port}`;

    assert.match(value('viewport'), /, maximum-scale=1, user-scalable=no$/);
    assert.equal(value('own-origin-fetch'), 200);
    assert.equal(value('engine-chunk'), true, 'an engine chunk answered a route');
    assert.deepEqual(value('screen-chunk'), { path: '/app/ui/settings-*.js', status: 200, type: 'text/javascript' });
    assert.deepEqual(value('http-get'), { status: 200, text: 'hello from loopback', header: 'loopback', url: `${base}/hello`, cloneUrl: `${base}/hello` });
    const streamed = value('http-streamed');
    assert.equal(streamed.text, [0, 1, 2, 3, 4].map((i) => `chunk-${i}\n`).join(''));
    assert.ok(streamed.chunks > 1, 'the body arrived in more than one chunk');
    assert.deepEqual(value('http-204'), { status: 204, bodyIsNull: true });
    assert.deepEqual(value('http-request-object'), { method: 'PUT', header: 'request', body: 'bytes ✓' });
    assert.deepEqual(value('http-abort'), { firstBytes: 1000, error: 'AbortError' });
    assert.match(r['http-refused'].error, new RegExp(`url not allowed on the configured scope: https://127\\.0\\.0\\.1:${server.port}/big`));

    const stats = await server.getJson('/stats');
    assert.ok(stats.closedEarly >= 1, 'the aborted response was cancelled natively');
    assert.ok(!stats.requests.includes('GET /big'), 'the refused request never reached the server');

    assert.equal(value('clipboard'), 'written');
    const { stdout: clip } = await run('xclip', ['-o', '-selection', 'clipboard'], { timeout: 10000 });
    assert.equal(clip, 'Copied from the studio ✓');

    assert.equal(value('external-link'), '/app/index.html');
    assert.deepEqual(value('window-open'), { isNull: true, path: '/app/index.html' });
    let opened = '';
    for (let i = 0; i < 50 && opened.split('\n').filter(Boolean).length < 2; i++) {
      await sleep(100);
      opened = existsSync(desk.opened) ? await readFile(desk.opened, 'utf8') : '';
    }
    assert.deepEqual(opened.split('\n').filter(Boolean).sort(), ['https://example.org/from-link?x=1', 'https://example.org/from-open?text=A%20new%20post']);

    assert.equal(value('download-unreadable'), 'Export failed — could not read the file');
    assert.equal(value('download-data'), 'Saved card.png');
    assert.deepEqual(await readFile(chosen[0]), PNG);
    assert.equal(value('download-blob'), 'Saved _notes_a.md');
    assert.equal(await readFile(chosen[1], 'utf8'), '# Notes\n\nSaved from a blob ✓\n');

    const windows = (await xdotool('search', '--onlyvisible', '--pid', String(host.pid), '--name', '.')).split('\n').filter(Boolean);
    assert.equal(windows.length, 1, 'only the main window is shown');
  } finally {
    const ended = host.exitCode === null ? new Promise((resolve) => host.once('exit', resolve)) : null;
    host.kill('SIGTERM');
    server.stop();
    await ended;
    await desk.remove();
  }
});

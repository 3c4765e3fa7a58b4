// `make run` on a machine without a display: one line says so, then the web application is
// served as `make serve` serves it, at the address printed. (The prerequisites deps and web are
// left out with -o: they are the same as for `make serve`, and dist/ is built already.)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const skip = existsSync(`${ROOT}/dist/app/index.html`) ? false : 'the web build (dist/) is missing';

test('make run without a display serves the web application', { skip, timeout: 60000 }, async () => {
  const env = { ...process.env, PORT: '0' };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.MAKEFLAGS;
  const make = spawn('make', ['--no-print-directory', '-s', '-o', 'deps', '-o', 'web', 'run'], {
    cwd: ROOT, env, stdio: ['ignore', 'pipe', 'pipe'], detached: true,
  });
  let err = '';
  make.stderr.on('data', (c) => { err += c; });
  const lines = [];
  try {
    const ended = new Promise((resolve) => make.once('exit', (code) => resolve(`make ended with ${code}: ${err}`)));
    const twoLines = new Promise((resolve) => {
      createInterface({ input: make.stdout }).on('line', (line) => {
        lines.push(line);
        if (lines.length === 2) resolve();
      });
    });
    const early = await Promise.race([twoLines, ended]);
    assert.equal(early, undefined, early);
    assert.equal(lines[0], 'make run: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the web application is served instead');
    const address = lines[1].match(/^Vellumry is served at (http:\/\/127\.0\.0\.1:\d+\/app\/)$/);
    assert.ok(address, lines[1]);
    const page = await fetch(address[1]);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<html/i);
  } finally {
    try {
      process.kill(-make.pid, 'SIGTERM');
    } catch {}
  }
});

// Native host benchmark: start-up to the app page's load event, resident memory, executable size,
// and the time to look up and decompress the app page and studio.js; beside them the same start-up
// and memory for a bare WebKitGTK window loading the same page from a loopback web server (the floor).
// Run with `node bench/native-host.mjs [runs]`; it starts its own X server through xvfb-run.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startStaticServer } from '../test/support/static-server.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const build = join(root, 'build/native');
const runs = Number(process.argv.find((a) => /^\d+$/.test(a)) || 3);

if (!process.env.DISPLAY) {
  execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1400x900x24', process.execPath, fileURLToPath(import.meta.url), String(runs)], { stdio: 'inherit' });
  process.exit(0);
}

execFileSync('cmake', ['--build', build, '-j', '2', '--target', 'vellumry', 'vellumry-asset-bench', 'vellumry-bare-window'], { stdio: 'ignore' });

// Resident memory of a process and of everything it started, in KiB.
function residentKiB(pid) {
  const rss = (p) => {
    try {
      const m = readFileSync(`/proc/${p}/status`, 'utf8').match(/VmRSS:\s+(\d+)/);
      return m ? Number(m[1]) : 0;
    } catch {
      return 0;
    }
  };
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const family = [pid];
  for (let i = 0; i < family.length; i++) for (const [child, parent] of parents) if (parent === family[i]) family.push(child);
  return { own: rss(pid), withChildren: family.reduce((n, p) => n + rss(p), 0) };
}

// Starts a program, waits for the load marker on its output, measures, then stops it.
function measure(command, args, env, stream) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(command, args, { env: { ...process.env, ...env }, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const timer = setTimeout(() => {
      process.kill(-child.pid, 'SIGKILL');
      reject(new Error(`${command}: no load event within 90 s`));
    }, 90000);
    child[stream].on('data', (d) => {
      seen += d;
      if (!seen.includes('load-finished')) return;
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      child[stream].removeAllListeners('data');
      setTimeout(() => {
        const memory = residentKiB(child.pid);
        clearTimeout(timer);
        process.kill(-child.pid, 'SIGTERM');
        resolve({ ms, ...memory });
      }, 1500);
    });
    child.on('error', reject);
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function series(label, fn) {
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await fn());
  return { label, ms: median(results.map((r) => r.ms)), own: median(results.map((r) => r.own)), withChildren: median(results.map((r) => r.withChildren)) };
}

const home = mkdtempSync(join(tmpdir(), 'vellumry-bench-'));
const desktopEnv = { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local/share'), XDG_CACHE_HOME: join(home, '.cache'), GIO_USE_VFS: 'local' };
const server = await startStaticServer(join(root, 'dist'));
try {
  const host = await series('host (vellumry://localhost/app/index.html)', () => measure(join(build, 'vellumry'), [], { ...desktopEnv, VELLUMRY_TEST_TRACE: '1' }, 'stderr'));
  const floor = await series('bare WebKitGTK window (http loopback)', () => measure(join(build, 'vellumry-bare-window'), [`${server.url}/app/index.html`], desktopEnv, 'stdout'));
  const assets = JSON.parse(execFileSync(join(build, 'vellumry-asset-bench'), ['200', '/app/index.html', '/studio.js'], { encoding: 'utf8' }));
  const exe = statSync(join(build, 'vellumry')).size;
  const table = existsSync(join(build, 'assets/dist.bin')) ? statSync(join(build, 'assets/dist.bin')).size : 0;

  console.log(`native host, median of ${runs} runs`);
  for (const r of [host, floor])
    console.log(`  ${r.label}: load event ${r.ms.toFixed(0)} ms, resident ${(r.own / 1024).toFixed(1)} MiB (${(r.withChildren / 1024).toFixed(1)} MiB with its web processes)`);
  console.log(`  start-up ratio host/floor: ${(host.ms / floor.ms).toFixed(2)}; memory ratio: ${(host.withChildren / floor.withChildren).toFixed(2)}`);
  console.log(`  executable: ${(exe / 1048576).toFixed(2)} MiB, of which the compressed table ${(table / 1048576).toFixed(2)} MiB (${assets.entries} files)`);
  for (const a of assets.results)
    console.log(`  ${a.path}: ${a.bytes} bytes (${a.compressed} compressed), lookup ${a.lookupNs} ns, lookup + decompress ${a.serveUs} µs`);
} finally {
  await server.close();
  rmSync(home, { recursive: true, force: true });
}

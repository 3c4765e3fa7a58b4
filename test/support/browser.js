// Headless Chromium from Debian, driven by playwright-core, over dist/ on loopback. Pages open in the
// headless shell: the same Chromium without the desktop browser around it, at about half the CPU of
// `chromium --headless` for the same pages. The shell has no capture devices, so tests of the microphone
// ask for the whole browser.
import { chromium } from 'playwright-core';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startStaticServer } from './static-server.js';
import { recordToastsInPage } from './toasts.js';

export const DIST = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'dist');

export const CHROMIUM_SHELL = '/usr/bin/chromium-headless-shell';
export const CHROMIUM = '/usr/bin/chromium';

export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// VELLUMRY_CPU_THROTTLE=4 runs every page with its CPU slowed four times (DevTools CPU throttling), as on a
// busy machine; unset or 1, pages run at full speed.
export const CPU_THROTTLE = cpuThrottle(process.env.VELLUMRY_CPU_THROTTLE);

export function cpuThrottle(value) {
  if (value === undefined || value === '') return 1;
  const rate = Number(value);
  if (!Number.isFinite(rate) || rate < 1) throw new Error('VELLUMRY_CPU_THROTTLE must be a number of at least 1, not "' + value + '"');
  return rate;
}

// Playwright's own limit on each action and wait (its default is 30 s): a page slowed n times gets n times as
// long, so a slow CPU meets the same limit as a fast one. A test that hangs still ends at the file's time limit.
export const ACTION_LIMIT_MS = 60000 * CPU_THROTTLE;

// Every context keeps a record of the toasts its pages show (toasts.js).
async function limitContext(context) {
  context.setDefaultTimeout(ACTION_LIMIT_MS);
  await context.addInitScript(recordToastsInPage);
  return context;
}

const slowed = new WeakMap();
// The CDP session stays attached: detaching it would lift the throttling.
function slow(page) {
  if (!slowed.has(page)) {
    slowed.set(page, page.context().newCDPSession(page)
      .then((cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_THROTTLE }))
      .catch((e) => { if (!page.isClosed()) throw e; }));
  }
  return slowed.get(page);
}

// Every page of the context is slowed, those it opens itself (pop-ups) as well; newPage answers once it is.
function slowContext(context) {
  context.on('page', (page) => { slow(page).catch(() => {}); });
  const newPage = context.newPage.bind(context);
  context.newPage = async (...a) => {
    const page = await newPage(...a);
    await slow(page);
    return page;
  };
  for (const page of context.pages()) slow(page).catch(() => {});
  return context;
}

// browser.newPage goes through newContext too. Contexts block the app's service worker unless they ask for it
// (serviceWorkers: 'allow'): installing it copies the whole app into its cache, which only the tests of offline
// use and install need, and which otherwise costs every page that opens the app.
function wrapBrowser(browser) {
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options = {}) => {
    const context = await limitContext(await newContext({ serviceWorkers: 'block', ...options }));
    return CPU_THROTTLE > 1 ? slowContext(context) : context;
  };
  return browser;
}

// args: more Chromium switches (a fake microphone, say); whole: the whole browser instead of the shell.
export async function launchBrowser({ args = [], whole = false } = {}) {
  const browser = await chromium.launch({
    executablePath: whole ? CHROMIUM : CHROMIUM_SHELL, args: [...CHROMIUM_ARGS, ...(whole ? ['--headless'] : []), ...args],
  });
  return wrapBrowser(browser);
}

// A persistent profile, so tests can reload and restart with the same storage.
export async function launchProfile() {
  const dir = await mkdtemp(join(tmpdir(), 'vellumry-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: CHROMIUM_SHELL, args: CHROMIUM_ARGS, headless: true,
  });
  await limitContext(context);
  if (CPU_THROTTLE > 1) slowContext(context);
  await Promise.all(context.pages().map((p) => slowed.get(p)));
  return { context, close: async () => { await context.close(); await rm(dir, { recursive: true, force: true }); } };
}

export async function serveDist() {
  return startStaticServer(DIST);
}

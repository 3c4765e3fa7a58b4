// UI start-up: theme, engine events, every screen wired, then the boot dispatch; once the first
// screen is idle, the brand fonts and the service worker.
import {
  api, classifyError, closeError, esc, layers, msg, setBusy, showError, store, theme, tico, toast, zundConfirm, zundPrompt,
} from './helpers.js';
import { makeShell } from './shell.js';
import { makeLegal } from './legal.js';
import { makeBoot } from './boot.js';
import { listenForEngineEvents } from './events.js';
import { wireViews } from './views.js';
import { installLazyGlobals, makeScreens } from './screens.js';
import { makeInstall } from './install.js';
import { makeFirstPostTour } from './tour.js';
import { wireGettingStarted } from './gettingStarted.js';
import { makeSiteCache } from './siteCache.js';
import { makeFirstRun } from './firstRun.js';
import { sweepOrphanUntitledThread } from './lib/threadSweep.js';
import { engineReady, handleReady, makeDictationLoader } from './engineHelpers.js';
import { afterFirstScreen, loadBrandFonts } from './firstScreen.js';
import { makeOnboardQueue } from './onboardQueue.js';

theme.restoreTheme();
listenForEngineEvents(window, toast);

// first-run layers open one at a time
const onboarding = makeOnboardQueue();
const legal = makeLegal({ doc: document, win: window, layers });
const siteCache = makeSiteCache(api);
// The dictation module is a page-side module of its own, loaded with the first screen chunk.
const loadDictation = makeDictationLoader(() => import('/stt.js'));
// What every screen chunk is handed when it mounts, once the engine helpers it may use are in.
const screenContext = async () => {
  const [stt] = await Promise.all([loadDictation().catch(() => undefined), engineReady(window)]);
  return {
    doc: document, win: window, api, toast, msg, esc, tico, showError, setBusy, classifyError, zundConfirm, zundPrompt,
    store, layers, onboarding, theme, go: shell.go, goSection: shell.goSection, openView: shell.openView, siteCache, stt,
  };
};
const screens = makeScreens({ doc: document, win: window, context: screenContext });
installLazyGlobals(window, screens);
const shell = makeShell({
  doc: document,
  win: window,
  screens,
  startDarkroom: () => screens.ensure('darkroom').then((ok) => (ok ? window.initDarkroom?.({ api, toast, esc, gh: window.__studioGh }) : undefined)),
});
const boot = makeBoot({ doc: document, win: window, api, goSection: shell.goSection, go: shell.go, openView: shell.openView, toast, store, layers });

wireViews({ doc: document, win: window, shell, theme, legal, openSetup: () => window.__studioOnboard?.() });
boot.wire();
const firstPostTour = makeFirstPostTour({ doc: document, win: window, goSection: shell.goSection, queue: onboarding });
// The tour's steps load the first time it opens.
const openFirstPostTour = (...args) => handleReady(window, '__studioTour').then(() => firstPostTour.openFirstPostTour(...args));
wireGettingStarted({ doc: document, openView: shell.openView, goSection: shell.goSection, openTour: openFirstPostTour });
const install = makeInstall({ doc: document, win: window, store });
const firstRun = makeFirstRun({ doc: document, win: window, api, toast, msg, layers, queue: onboarding });

Object.assign(window, {
  showError, closeError, classifyError, setBusy, tico, esc,
  openFirstPostTour, offerFirstPostTour: firstPostTour.offerFirstPostTour, tourNext: firstPostTour.tourNext,
  tourGoToStep: firstPostTour.tourGoToStep, closeFirstPostTour: firstPostTour.closeFirstPostTour,
  _pingMetric: install.pingMetric,
  setTheme: theme.setTheme, toggleTheme: theme.toggleTheme,
  goSection: shell.goSection, go: shell.go, openView: shell.openView, openDarkroom: shell.openDarkroom, goSetup: shell.goSetup,
  setEditorSection: shell.setEditorSection,
  openLegal: legal.openLegal, closeLegal: legal.closeLegal,
  maybeNudgeBackup: boot.maybeNudgeBackup, applyBrandName: boot.applyBrandName,
  ensureSiteCfg: siteCache.ensureSiteCfg,
  maybeFirstRunQA: firstRun.maybeFirstRunQA, startOnboardingQA: firstRun.startOnboardingQA,
  // the editor, once loaded, says whether an untitled post is being written and lends its write queue
  sweepOrphanUntitledThread: () => sweepOrphanUntitledThread({
    api, composing: () => (window.__untitledComposing ? window.__untitledComposing() : document.body.classList.contains('editor-open')), queue: window.__untitledQueue,
  }),
});

// The command palette answers ⌘K on every screen; its chunk loads on the first press.
window.addEventListener('keydown', (e) => {
  if (typeof window.openCmdk === 'function' || !(e.metaKey || e.ctrlKey) || e.shiftKey || e.altKey || String(e.key).toLowerCase() !== 'k') return;
  e.preventDefault();
  screens.ensure('editor').then((ok) => { if (ok) window.openCmdk?.(); });
}, true);

// The camera: a shot opens the Media chunk's "Photo captured" sheet.
const camInput = document.getElementById('camFabInput');
document.getElementById('camFab')?.addEventListener('click', () => camInput?.click());
camInput?.addEventListener('change', () => {
  const file = camInput.files?.[0];
  camInput.value = '';
  if (file) screens.ensure('darkroom').then((ok) => { if (ok) window.openCamSheet?.(file); });
});

install.start();
boot.applyBrandName();
const shown = boot.dispatch();

afterFirstScreen(window, shown, () => loadBrandFonts(document).then(() => install.registerWorker()));

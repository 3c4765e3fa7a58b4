import { test, mock } from 'node:test';
import assert from 'node:assert/strict';
import { frame, mapStore, pageDom, tick } from '../support/ui-dom.js';
import { makeToast, makeMsg, setBusy } from '../../app/ui/toast.js';
import { makeLayers } from '../../app/ui/layers.js';
import { makeErrorDialog, detailsText } from '../../app/ui/errorDialog.js';
import { makeDialog } from '../../app/ui/dialog.js';
import { makeLegal } from '../../app/ui/legal.js';
import { guardedStore, makeTheme } from '../../app/ui/theme.js';
import { classifyError } from '../../app/ui/classify.js';

const escape = (win, target = win.document.activeElement || win.document.body) =>
  target.dispatchEvent(new win.KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));

test('toast: a second toast 1 s later shows for a full 3000 ms; msg lines hide after 6000 ms unless replaced', async (t) => {
  const { doc, close } = await pageDom();
  t.after(close);
  mock.timers.enable({ apis: ['setTimeout'] });
  t.after(() => mock.timers.reset());
  const toast = makeToast(doc);
  const el = doc.getElementById('toast');
  toast('one');
  mock.timers.tick(1000);
  toast('two');
  assert.equal(el.textContent, 'two');
  mock.timers.tick(2500);
  assert.ok(el.classList.contains('show'), 'still shown 3.5 s after the first');
  mock.timers.tick(600);
  assert.ok(!el.classList.contains('show'));

  const msg = makeMsg(doc);
  const line = doc.getElementById('connectionStatus');
  msg('connectionStatus', 'Saved');
  assert.equal(line.className, 'msg ok');
  mock.timers.tick(2000);
  msg('connectionStatus', 'Working…', 'busy');
  mock.timers.tick(5000);
  assert.equal(line.className, 'msg busy', 'the busy line outlives the first line\'s 6000 ms');
  msg('connectionStatus', 'Failed', 'err');
  mock.timers.tick(6000);
  assert.equal(line.className, 'msg');
  assert.doesNotThrow(() => msg('no-such-element', 'x'));
});

test('setBusy marks a button busy and ready again; no button does nothing', async (t) => {
  const { doc, close } = await pageDom();
  t.after(close);
  const b = doc.getElementById('connectionChange');
  setBusy(b, true);
  assert.equal(b.getAttribute('aria-busy'), 'true');
  assert.equal(b.disabled, true);
  assert.equal(b.textContent, 'Change…', 'the label is kept');
  setBusy(b, false);
  assert.equal(b.hasAttribute('aria-busy'), false);
  assert.equal(b.disabled, false);
  assert.doesNotThrow(() => setBusy(null, true));
});

function errorSetup(win, doc, { copyText, openAiSettings } = {}) {
  const toasts = [];
  const layers = makeLayers(win);
  const dlg = makeErrorDialog({ doc, win, toast: (m) => toasts.push(m), layers, copyText, openAiSettings });
  return { ...dlg, toasts, layers };
}

test('showError: a missing AI key offers the AI settings; the next failure reads Retry again', async (t) => {
  const { win, doc, close } = await pageDom();
  t.after(close);
  let opened = 0;
  const { showError } = errorSetup(win, doc, { openAiSettings: () => { opened += 1; } });
  const $ = (id) => doc.getElementById(id);
  showError(classifyError({ raw: Object.assign(new Error('invalid x-api-key'), { status: 401, code: 'AI_HTTP', noKey: true }) }));
  assert.equal($('errTitle').textContent, 'AI problem');
  assert.equal($('errMsg').textContent, 'No AI key configured — add one in Settings, then try again.');
  assert.equal($('errRetry').hidden, false);
  assert.equal($('errRetry').textContent, 'Open AI settings');
  await frame(win);
  assert.equal(doc.activeElement, $('errRetry'));
  $('errRetry').click();
  assert.equal(opened, 1);
  assert.equal($('errOverlay').hidden, true);
  showError(Object.assign(new Error('boom'), { status: 500 }), { onRetry: () => {} });
  assert.equal($('errRetry').textContent, 'Retry');
  showError(Object.assign(new Error('invalid x-api-key'), { status: 401 }));
  assert.equal($('errMsg').textContent, 'Authentication failed — your GitHub token or AI key looks wrong. Fix it in Settings.', 'a wrong key stays an authentication failure');
  assert.equal($('errRetry').hidden, true);
});

test('showError: title, icon, message, detail, Retry with focus; Copy details; Escape and the close button', async (t) => {
  const { win, doc, close } = await pageDom();
  t.after(close);
  const copied = [];
  let refuse = false;
  const { showError, toasts } = errorSetup(win, doc, {
    copyText: async (text) => { if (refuse) throw new Error('denied'); copied.push(text); },
  });
  const $ = (id) => doc.getElementById(id);
  let retried = 0;
  showError(Object.assign(new Error('not found: /x'), { status: 404 }), { onRetry: () => { retried += 1; } });
  assert.equal($('errOverlay').hidden, false);
  assert.equal($('errTitle').textContent, 'GitHub problem');
  assert.equal($('errIco').dataset.icon, 'brand-github');
  assert.equal($('errMsg').textContent, 'Not found on GitHub — the repo, branch or file may be wrong (check Settings).');
  assert.equal($('errDetail').hidden, false);
  assert.equal($('errDetail').textContent, 'not found: /x');
  assert.equal($('errRetry').hidden, false);
  await frame(win);
  assert.equal(doc.activeElement, $('errRetry'));
  $('errCopy').click();
  await tick();
  assert.deepEqual(copied, ['github · 404\nNot found on GitHub — the repo, branch or file may be wrong (check Settings).\nnot found: /x']);
  assert.deepEqual(toasts, ['Details copied']);
  refuse = true;
  $('errCopy').click();
  await tick();
  assert.equal(toasts.at(-1), 'Copy failed');
  $('errRetry').click();
  assert.equal($('errOverlay').hidden, true, 'Retry closes first');
  assert.equal(retried, 1);

  showError('Plain words');
  assert.equal($('errTitle').textContent, 'Something went wrong');
  assert.equal($('errMsg').textContent, 'Plain words', 'a text is shown as it is');
  showError('Plain words', { title: 'Custom' });
  assert.equal($('errTitle').textContent, 'Custom');
  assert.equal($('errRetry').hidden, true);
  assert.equal($('errDetail').hidden, true, 'no detail block when it repeats nothing new');
  await frame(win);
  assert.equal(doc.activeElement, $('errClose'));
  escape(win);
  assert.equal($('errOverlay').hidden, true);

  showError(classifyError({ raw: new TypeError('Failed to fetch') }));
  assert.equal($('errIco').dataset.icon, 'wifi-off');
  $('errClose').click();
  assert.equal($('errOverlay').hidden, true);
  showError({ kind: 'mystery', message: 'm', detail: '', status: 0 });
  assert.equal($('errTitle').textContent, 'Something went wrong');
  assert.equal($('errIco').dataset.icon, 'alert-triangle');
  $('errOverlay').dispatchEvent(new win.MouseEvent('click', { bubbles: true }));
  assert.equal($('errOverlay').hidden, true, 'a click on the backdrop closes it');
  assert.equal(detailsText({ kind: 'network', status: 0, message: 'm', detail: '' }), 'network · —\nm');
});

test('showError without the dialog in the page falls back to a toast', async (t) => {
  const { win, doc, close } = await pageDom();
  t.after(close);
  doc.getElementById('errOverlay').remove();
  const { showError, toasts } = errorSetup(win, doc);
  showError(Object.assign(new Error('boom'), { status: 500 }));
  assert.deepEqual(toasts, ['Something went wrong on the server — try again in a moment.']);
});

test('zundPrompt and zundConfirm: labels reset per open, Enter is OK, Escape cancels and leaves the panel beneath open', async (t) => {
  const { win, doc, close } = await pageDom();
  t.after(close);
  const layers = makeLayers(win);
  const { zundPrompt, zundConfirm } = makeDialog({ doc, win, layers });
  const legal = makeLegal({ doc, win, layers });
  const $ = (id) => doc.getElementById(id);
  let legalEscapes = 0;
  doc.addEventListener('keydown', (e) => { if (e.key === 'Escape') legalEscapes += 1; });

  legal.openLegal('privacy');
  assert.equal($('legalSheet').getAttribute('aria-hidden'), 'false');
  assert.equal($('legalTitle').textContent, 'Privacy');
  assert.match($('legalBody').textContent, /zund\.studio\.config\.v1/);

  const p = zundPrompt({ title: 'Name it', value: 'draft', placeholder: 'name', okText: 'Rename', danger: true });
  assert.equal($('hdOk').textContent, 'Rename');
  assert.ok($('hdOk').classList.contains('danger'));
  assert.equal($('hdText').hidden, true);
  await frame(win);
  assert.equal(doc.activeElement, $('hdInput'));
  escape(win, $('hdInput'));
  assert.equal(await p, null);
  assert.equal($('zundDlg').hidden, true);
  assert.equal($('legalSheet').getAttribute('aria-hidden'), 'false', 'the sheet beneath stays open');
  assert.equal(legalEscapes, 0, 'Escape stopped at the dialog');

  const q = zundPrompt({ title: 'Again' });
  assert.equal($('hdOk').textContent, 'OK', 'labels reset');
  assert.equal($('hdCancel').textContent, 'Cancel');
  assert.ok(!$('hdOk').classList.contains('danger'));
  $('hdInput').value = 'typed as is ';
  $('hdInput').dispatchEvent(new win.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  assert.equal(await q, 'typed as is ');

  const c = zundConfirm({ title: 'Delete?', text: 'Gone for good.', cancelText: 'Keep' });
  assert.equal($('hdInput').hidden, true);
  assert.equal($('hdText').hidden, false);
  await frame(win);
  assert.equal(doc.activeElement, $('hdOk'));
  $('hdOk').click();
  assert.equal(await c, true);
  const d = zundConfirm({ title: 'Sure?' });
  $('hdX').click();
  assert.equal(await d, false);

  escape(win);
  assert.equal($('legalSheet').getAttribute('aria-hidden'), 'true', 'then Escape closes the sheet');
  legal.openLegal('terms');
  assert.equal($('legalTitle').textContent, 'Terms of use');
  $('legalScrim').click();
  assert.equal($('legalSheet').getAttribute('aria-hidden'), 'true');
  legal.openLegal('other');
  assert.equal($('legalTitle').textContent, 'Vellumry');
  $('legalClose').click();
  assert.equal($('legalSheet').getAttribute('aria-hidden'), 'true');
});

test('interface theme: migrations, a fresh profile starts light and stores no choice, toggling persists', async (t) => {
  const { doc, close } = await pageDom();
  t.after(close);
  const run = (initial) => {
    const s = mapStore(initial);
    const theme = makeTheme({ doc, store: guardedStore(() => s) });
    theme.restoreTheme();
    return { s, theme };
  };
  const meta = () => doc.querySelector('meta[name="theme-color"]').getAttribute('content');

  let { s, theme } = run({});
  assert.equal(theme.current(), 'light');
  assert.equal(s.map.get('zund-theme'), undefined);
  assert.equal(meta(), '#eef1f6');
  assert.match(doc.getElementById('themeToggleMain').innerHTML, /ti-sun/);
  theme.toggleTheme();
  assert.equal(theme.current(), 'dark');
  assert.equal(doc.documentElement.hasAttribute('data-theme'), false);
  assert.equal(s.map.get('zund-theme'), 'dark');
  assert.equal(meta(), '#04060c');
  for (const id of ['themeToggleMain', 'themeToggleEditor', 'themeToggleSettings']) assert.match(doc.getElementById(id).innerHTML, /ti-moon/);

  ({ s, theme } = run({ 'zund-theme': 'dark', 'zund-theme-v2': '1' }));
  assert.equal(theme.current(), 'light', 'a dark stored before the third migration is cleared once');
  assert.equal(s.map.get('zund-theme'), undefined);
  ({ s, theme } = run({ 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' }));
  assert.equal(theme.current(), 'dark', 'a dark chosen after it is kept');
  assert.equal(s.map.get('zund-theme'), 'dark');
  ({ s, theme } = run({ 'zund-theme': 'light' }));
  assert.equal(theme.current(), 'light');
  assert.equal(s.map.get('zund-theme-v3'), '1');

  const broken = mapStore({ 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' });
  broken.broken = true;
  const guarded = makeTheme({ doc, store: guardedStore(() => broken) });
  assert.doesNotThrow(() => guarded.restoreTheme());
  assert.equal(guarded.current(), 'light');
  assert.doesNotThrow(() => guarded.toggleTheme());
  const throwing = makeTheme({ doc, store: guardedStore(() => { throw new Error('SecurityError'); }) });
  assert.doesNotThrow(() => throwing.restoreTheme());
});

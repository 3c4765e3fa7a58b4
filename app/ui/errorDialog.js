// The error dialog: a classified failure with its title, icon, details, Retry and "Copy details".
import { AI_NO_KEY, ClassifiedError, classifyError } from './classify.js';
import { trapFocus } from './layers.js';
import { tico } from './icons.js';

export const TITLES = {
  network: 'Connection problem', auth: 'Sign-in / key problem', github: 'GitHub problem', ai: 'AI problem', server: 'Something went wrong',
  storage: 'Device storage problem',
};
// icon names of the sprite: the dialog never depends on an emoji font
export const ICONS = { network: 'wifi-off', auth: 'key', github: 'brand-github', ai: 'sparkles', server: 'alert-triangle', storage: 'database' };
export const RETRY_LABEL = 'Retry';
export const AI_SETTINGS_LABEL = 'Open AI settings';

export function detailsText(err) {
  return (String(err.kind) + ' · ' + (err.status ? err.status : '—') + '\n' + (err.message || '') + '\n' + (err.detail || '')).trim();
}

// openAiSettings(): where a missing AI key sends the author (the dialog's action button then reads so).
export function makeErrorDialog({ doc = document, win = window, toast, layers, copyText, openAiSettings }) {
  const $ = (id) => doc.getElementById(id);
  const nextFrame = (fn) => (win.requestAnimationFrame ? win.requestAnimationFrame(fn) : setTimeout(fn, 0));
  const writeClipboard = copyText || ((text) => win.navigator.clipboard.writeText(text));
  let current = null;
  let retryFn = null;
  let wired = false;

  function wire() {
    if (wired) return;
    wired = true;
    const overlay = $('errOverlay');
    $('errClose')?.addEventListener('click', closeError);
    $('errDismiss')?.addEventListener('click', closeError);
    overlay.addEventListener('click', (e) => { if (e.target === overlay) closeError(); });
    overlay.addEventListener('keydown', (e) => trapFocus(overlay, e));
    $('errRetry')?.addEventListener('click', () => {
      const fn = retryFn;
      closeError();
      if (typeof fn === 'function') fn();
    });
    $('errCopy')?.addEventListener('click', async () => {
      if (!current) return;
      try {
        await writeClipboard(detailsText(current));
        toast('Details copied');
      } catch {
        toast('Copy failed');
      }
    });
  }

  function showError(failure, { onRetry, title } = {}) {
    let err;
    if (failure && typeof failure === 'object' && failure.kind) err = failure;
    // A text is the screen's own sentence: shown as it is, never read as a connection failure.
    else if (typeof failure === 'string') err = new ClassifiedError({ kind: 'server', message: failure });
    else err = classifyError({ raw: failure, status: failure && failure.status });
    const overlay = $('errOverlay');
    if (!overlay) {
      toast(err.message);
      return err;
    }
    wire();
    current = err;
    retryFn = typeof onRetry === 'function' ? onRetry : null;
    const toSettings = !retryFn && err.code === AI_NO_KEY && typeof openAiSettings === 'function';
    if (toSettings) retryFn = () => openAiSettings();
    $('errRetry').textContent = toSettings ? AI_SETTINGS_LABEL : RETRY_LABEL;
    $('errTitle').textContent = title || TITLES[err.kind] || 'Something went wrong';
    $('errIco').innerHTML = tico(ICONS[err.kind] || 'alert-triangle');
    $('errIco').dataset.icon = ICONS[err.kind] || 'alert-triangle';
    $('errMsg').textContent = err.message || '';
    const detail = $('errDetail');
    const showDetail = !!err.detail && err.detail !== err.message;
    detail.textContent = showDetail ? err.detail : '';
    detail.hidden = !showDetail;
    $('errRetry').hidden = !retryFn;
    overlay.hidden = false;
    overlay.setAttribute('aria-hidden', 'false');
    if (!layers.isOpen(overlay)) layers.open(overlay, closeError);
    nextFrame(() => (retryFn ? $('errRetry') : $('errClose'))?.focus());
    return err;
  }

  function closeError() {
    const overlay = $('errOverlay');
    if (!overlay || overlay.hidden) return;
    overlay.hidden = true;
    overlay.setAttribute('aria-hidden', 'true');
    current = null;
    retryFn = null;
    layers.remove(overlay);
  }

  return { showError, closeError };
}

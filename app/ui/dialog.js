// The shared prompt and confirm dialog: one element serves every caller.
import { trapFocus } from './layers.js';

export function makeDialog({ doc = document, win = window, layers }) {
  const $ = (id) => doc.getElementById(id);
  const nextFrame = (fn) => (win.requestAnimationFrame ? win.requestAnimationFrame(fn) : setTimeout(fn, 0));
  let settle = null;

  function ask(isPrompt, opts = {}) {
    const dlg = $('zundDlg');
    if (!dlg) return Promise.resolve(isPrompt ? null : false);
    if (settle) settle(false); // a newer question replaces an unanswered one
    const input = $('hdInput');
    const ok = $('hdOk');
    const cancel = $('hdCancel');
    const x = $('hdX');
    const text = $('hdText');
    $('hdTitle').textContent = opts.title || '';
    text.textContent = opts.text || '';
    text.hidden = !opts.text;
    input.hidden = !isPrompt;
    input.value = isPrompt ? String(opts.value ?? '') : '';
    input.placeholder = isPrompt ? String(opts.placeholder ?? '') : '';
    ok.textContent = opts.okText || 'OK';
    cancel.textContent = opts.cancelText || 'Cancel';
    ok.classList.toggle('danger', !!opts.danger);

    return new Promise((resolve) => {
      const onOk = () => finish(true);
      const onCancel = () => finish(false);
      const onEnter = (e) => { if (e.key === 'Enter' && !e.isComposing) { e.preventDefault(); finish(true); } };
      const onTrap = (e) => trapFocus(dlg, e);
      function finish(accepted) {
        ok.removeEventListener('click', onOk);
        cancel.removeEventListener('click', onCancel);
        x.removeEventListener('click', onCancel);
        input.removeEventListener('keydown', onEnter);
        dlg.removeEventListener('keydown', onTrap);
        settle = null;
        dlg.hidden = true;
        dlg.setAttribute('aria-hidden', 'true');
        layers.remove(dlg);
        if (isPrompt) resolve(accepted ? input.value : null);
        else resolve(accepted);
      }
      settle = finish;
      ok.addEventListener('click', onOk);
      cancel.addEventListener('click', onCancel);
      x.addEventListener('click', onCancel);
      input.addEventListener('keydown', onEnter);
      dlg.addEventListener('keydown', onTrap);
      dlg.hidden = false;
      dlg.setAttribute('aria-hidden', 'false');
      layers.open(dlg, () => finish(false));
      nextFrame(() => {
        if (isPrompt) { input.focus(); input.select(); } else ok.focus();
      });
    });
  }

  return {
    zundPrompt: (opts) => ask(true, opts),
    zundConfirm: (opts) => ask(false, opts),
  };
}

// The one toast line and the inline status lines.

export const TOAST_MS = 3000;
export const MSG_MS = 6000;

export function makeToast(doc = document) {
  let timer = null;
  return function toast(text) {
    const el = doc.getElementById('toast');
    if (!el) return;
    el.textContent = String(text ?? '');
    el.classList.add('show');
    clearTimeout(timer);
    timer = setTimeout(() => { el.classList.remove('show'); }, TOAST_MS);
  };
}

export function makeMsg(doc = document) {
  const pending = new Map();
  return function msg(id, text, kind = 'ok') {
    const el = doc.getElementById(id);
    if (!el) return;
    el.textContent = String(text ?? '');
    el.className = 'msg ' + kind;
    clearTimeout(pending.get(id));
    pending.delete(id);
    if (kind === 'ok' || kind === 'err') {
      pending.set(id, setTimeout(() => { el.className = 'msg'; pending.delete(id); }, MSG_MS));
    }
  };
}

export function setBusy(button, flag) {
  if (!button) return;
  if (flag) {
    button.setAttribute('aria-busy', 'true');
    button.disabled = true;
  } else {
    button.removeAttribute('aria-busy');
    button.disabled = false;
  }
}

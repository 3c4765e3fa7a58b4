// Pieces the settings screens share: the sticky save bar and the load-failure line with its retry button.

export const RETRY_LOADING = 'Retry loading';
export const RELOAD_FIRST = 'Reload before saving';

export const SETTINGS_KIT_CSS = `
.save-bar{position:sticky;bottom:calc(78px + env(safe-area-inset-bottom));z-index:5;padding:10px;border-radius:16px;
  border:1px solid var(--line);background:color-mix(in srgb,var(--bg) 92%,transparent);-webkit-backdrop-filter:blur(10px);backdrop-filter:blur(10px)}
@media (min-width:900px){.save-bar{bottom:12px}}
.save-bar .msg{margin:8px 4px 0}
.load-line.err{display:flex;flex-wrap:wrap;align-items:center;gap:10px;padding:12px 14px;border-radius:14px;margin:0;
  border:1.5px solid color-mix(in srgb,var(--pink) 55%,transparent);background:color-mix(in srgb,var(--pink) 8%,transparent)}
.load-line .lm-text{flex:1 1 220px}
`;
export const KIT_STYLE_ID = 'settingsKitStyle';

// An inline status line emptied and hidden.
export function clearLine(el) {
  if (!el) return;
  el.className = el.classList.contains('load-line') ? 'msg load-line' : 'msg';
  el.textContent = '';
}

// The load-failure line: the message and a ghost retry button marked data-act="retry-load"; it does not hide itself.
export function showLoadFailure(el, message) {
  if (!el) return;
  el.className = 'msg load-line err';
  el.textContent = '';
  const span = el.ownerDocument.createElement('span');
  span.className = 'lm-text';
  span.textContent = message;
  const btn = el.ownerDocument.createElement('button');
  btn.type = 'button';
  btn.className = 'btn ghost sm';
  btn.dataset.act = 'retry-load';
  btn.textContent = RETRY_LOADING;
  el.append(span, btn);
}

// Save enabled, or disabled with the reason while the last load failed.
export function blockSave(btn, blocked) {
  if (!btn) return;
  btn.disabled = blocked;
  if (blocked) btn.title = RELOAD_FIRST;
  else btn.removeAttribute('title');
}

// {read} or {failure}: a settings read whose failure the view shows rather than throws.
export async function readSettings(api, path) {
  try {
    return { read: await api(path), failure: null };
  } catch (err) {
    return { read: null, failure: err };
  }
}

const isConflict = (err) => !!err && (err.kind === 'conflict' || err.status === 409);

// A settings save built on the file as it is now: reads `path`, and `build(fresh)` answers what to
// write ({body}) or a plan without a body to write nothing. A change landing between the read and the
// write is met by reading and building again, once. Answers the plan that was written (or stopped).
export async function saveOverFresh(api, path, build) {
  for (let attempt = 0; ; attempt++) {
    const plan = build(await api(path));
    if (!plan.body) return plan;
    try {
      await api(path, { method: 'PUT', body: plan.body });
      return plan;
    } catch (err) {
      if (attempt || !isConflict(err)) throw err;
    }
  }
}

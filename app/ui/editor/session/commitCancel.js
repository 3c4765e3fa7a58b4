// The way out of a running commit: a Cancel beside the save state that stops the commit's requests.

export const CANCEL_CSS = `
#editorCommitCancel{border-color:color-mix(in srgb,var(--pink) 55%,var(--line));color:var(--ink)}
@media (min-width:641px){#editorCommitCancel{order:99}}
.ed-bar.is-committing #editorWords{display:none !important}
`;

export function makeCommitCancel({ doc, h }) {
  let live = null;

  // Shows Cancel for one commit and answers the signal it fires; `also` are other buttons that stop it
  // while it runs (the schedule panel's own Cancel) instead of doing what they usually do.
  function start(label, also = []) {
    finish();
    const ctl = new AbortController();
    const stop = () => {
      if (!ctl.signal.aborted) ctl.abort();
      if (live) live.btn.disabled = true;
    };
    const btn = h('button', { type: 'button', class: 'ed-btn', id: 'editorCommitCancel', 'aria-label': label, text: 'Cancel', onclick: stop });
    doc.getElementById('editorStatus')?.after(btn);
    doc.getElementById('editorBar')?.classList.add('is-committing');
    const undo = also.filter(Boolean).map((el) => {
      const take = (e) => { e.stopImmediatePropagation(); e.preventDefault(); stop(); };
      el.addEventListener('click', take, true);
      return () => el.removeEventListener('click', take, true);
    });
    live = { btn, undo };
    return ctl.signal;
  }

  function finish() {
    if (!live) return;
    live.btn.remove();
    live.undo.forEach((fn) => fn());
    doc.getElementById('editorBar')?.classList.remove('is-committing');
    live = null;
  }

  return { start, finish };
}

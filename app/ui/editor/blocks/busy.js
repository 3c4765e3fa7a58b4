// Feedback for work that may take a while: the button that started it is busy at once (so it cannot
// start the work twice), and a polite status line says what is happening once the work has run
// for half a second, so quick work never flickers.
export const BUSY_AFTER_MS = 500;

// opts: {win (its timers), button, status (an element with role "status"), setBusy, delay}
export function makeBusy({ win, button = null, status = null, setBusy = null, delay = BUSY_AFTER_MS }) {
  let timer = null;
  let text = '';
  let shown = false;
  const show = () => {
    shown = true;
    if (status) { status.textContent = text; status.hidden = false; }
  };
  const mark = (on) => {
    if (!button) return;
    if (setBusy) setBusy(button, on);
    else { button.disabled = on; if (on) button.setAttribute('aria-busy', 'true'); else button.removeAttribute('aria-busy'); }
  };
  return {
    start(what) {
      text = what;
      shown = false;
      mark(true);
      win.clearTimeout(timer);
      if (delay > 0) timer = win.setTimeout(show, delay);
      else show();
    },
    // a new text for the line (shown at once when the line is already showing)
    update(what) {
      text = what;
      if (shown && status) status.textContent = what;
    },
    // done: the line says `last` when given and it was showing, else it clears
    end(last = '') {
      win.clearTimeout(timer);
      timer = null;
      mark(false);
      if (status) {
        status.textContent = shown ? last : '';
        status.hidden = !status.textContent;
      }
      shown = false;
    },
    get showing() { return shown; },
  };
}

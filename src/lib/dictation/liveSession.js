// Live dictation over the browser's speech recogniser, restarting with back-off when it ends.

export const LIVE_LANG = 'en-GB';
export const LIVE_MAX_ENDS = 6;
export const LIVE_FATAL_ERRORS = Object.freeze(['not-allowed', 'service-not-allowed', 'audio-capture']);

export const liveBackoffMs = (count) => Math.min(250 * 2 ** (count - 1), 4000);

// Collaborators: createRecogniser() (a SpeechRecognition-like object); timers {setTimeout, clearTimeout};
// getText()/setText(text) for the input; onResult({interim}); onEnd(reason), reason one of "stopped",
// a fatal error code, "repeated-failures" or "start-failed".
export function makeLiveDictation({
  createRecogniser, timers = globalThis, getText = () => '', setText = () => {},
  onResult = () => {}, onEnd = () => {},
} = {}) {
  let active = false;
  let rec = null;
  let base = '';
  let committed = '';
  let interim = '';
  let finals = new Set();
  let failures = 0;
  let restart = null;
  let painted = null;
  let stale = false;

  function paint() {
    const live = [committed.trim(), interim.trim()].filter(Boolean).join(' ');
    const sep = base && live && !/\s$/.test(base) ? ' ' : '';
    painted = base + sep + live;
    try { setText(painted); } catch {}
  }

  function clearRestart() {
    if (restart !== null) timers.clearTimeout(restart);
    restart = null;
  }

  function dropRecogniser() {
    const r = rec;
    rec = null;
    if (!r) return;
    try { r.stop(); } catch {}
  }

  function finish(reason) {
    if (!active) return;
    active = false;
    clearRestart();
    dropRecogniser();
    // Provisional words go; the input is repainted only while it still shows what we painted.
    interim = '';
    let shown = null;
    try { shown = getText(); } catch {}
    if (painted !== null && shown === painted) paint();
    try { onEnd(reason); } catch {}
  }

  function spawn() {
    const r = createRecogniser();
    rec = r;
    finals = new Set();
    r.lang = LIVE_LANG;
    r.interimResults = true;
    r.continuous = true;
    r.onresult = (ev) => {
      if (r !== rec || !active) return;
      failures = 0;
      // The input now shows other text (rebound to another block without an input event): continue
      // from that text rather than overwrite it with the old base.
      let shown = painted;
      try { shown = getText(); } catch {}
      if (stale || (painted !== null && shown !== painted)) {
        base = String(shown ?? '');
        committed = '';
        stale = false;
      }
      const results = ev?.results || [];
      let next = '';
      for (let i = 0; i < results.length; i++) {
        const res = results[i];
        const text = String(res?.[0]?.transcript ?? '').trim();
        if (res?.isFinal) {
          if (!finals.has(i)) {
            finals.add(i);
            if (text) committed = committed ? committed + ' ' + text : text;
          }
        } else if (text) {
          next = next ? next + ' ' + text : text;
        }
      }
      interim = next;
      paint();
      try { onResult({ interim: Boolean(interim) }); } catch {}
    };
    r.onerror = (ev) => {
      if (r !== rec || !active) return;
      if (LIVE_FATAL_ERRORS.includes(ev?.error)) finish(ev.error);
    };
    r.onend = () => {
      if (r !== rec) return;
      rec = null;
      if (!active) return;
      failures++;
      if (failures >= LIVE_MAX_ENDS) {
        finish('repeated-failures');
        return;
      }
      clearRestart();
      restart = timers.setTimeout(() => {
        restart = null;
        if (!active || rec) return;
        try {
          spawn();
        } catch {
          finish('start-failed');
        }
      }, liveBackoffMs(failures));
    };
    r.start();
  }

  // Before the input is given other text: final words stay, provisional ones go, and the next result
  // starts from whatever the input then shows.
  function rebase() {
    if (!active) return;
    interim = '';
    let shown = null;
    try { shown = getText(); } catch {}
    if (painted !== null && shown === painted) paint();
    stale = true;
  }

  function start() {
    if (active) return false;
    try { base = String(getText() ?? ''); } catch { base = ''; }
    committed = '';
    interim = '';
    painted = null;
    stale = false;
    failures = 0;
    active = true;
    try {
      spawn();
    } catch {
      rec = null;
      finish('start-failed');
      return false;
    }
    return true;
  }

  return {
    start,
    stop: () => finish('stopped'),
    rebase,
    isActive: () => active,
    // What the session last wrote, so the page can tell its own paint from the author's typing.
    painted: () => painted,
  };
}

// Private dictation into single fields (the figure panel's describe and refine fields): one transcriber,
// one prepared model and at most one recording field at a time, shared by every field of the page.
import { addVoiceStyles } from './styles.js';
import { getText, writeText } from './text.js';
import { fieldButton } from './faces.js';

// The shared part: one session whose owner is the field that last started.
const MIC_ICON = '<svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-microphone"></use></svg>';

export function makeFieldDictations({ doc = document, win = window, stt, toast = () => {} } = {}) {
  let owner = null;
  let session = null;
  const views = new Set();
  const paint = () => { for (const v of views) v(); };

  function ensure() {
    if (session) return session;
    session = stt.makePrivateDictation({
      transcriber: stt.makeBrowserWhisperProvider(win),
      media: stt.browserMedia(win),
      timers: win,
      toast: (t) => { try { toast(t); } catch {} },
      emptyClipMessage: stt.MSG_NO_AUDIO,
      cancelWhileTranscribing: true,
      cancelToast: stt.MSG_CANCELLED_TOAST,
      onChange: (snap) => {
        if (snap.state === 'idle') owner = null;
        paint();
      },
      onTranscript: (text) => {
        const field = owner?.input;
        if (field) writeText(field, stt.appendDictation(getText(field), text), win);
      },
    });
    return session;
  }

  // {cancel, toggle, isActive} for one field, or null when it cannot dictate (the button stays hidden).
  function makePrivateFieldDictation(buttonId, inputId) {
    const button = doc.getElementById(buttonId);
    const input = doc.getElementById(inputId);
    if (!button) return null;
    if (!input || !stt.whisperSupported(win)) {
      button.hidden = true;
      return null;
    }
    addVoiceStyles(doc);
    button.classList.add('fig-dictate');
    button.hidden = false;
    const me = { input };
    const mine = () => owner === me && session !== null;

    function view() {
      const face = fieldButton(mine() ? session.snapshot() : null);
      if (face.mic) {
        button.innerHTML = MIC_ICON;
        button.append(' ' + face.face);
      } else {
        button.textContent = face.face;
      }
      button.setAttribute('aria-label', face.label);
      button.setAttribute('aria-pressed', String(face.pressed));
      if (face.busy) button.setAttribute('aria-busy', 'true');
      else button.removeAttribute('aria-busy');
      button.classList.toggle('rec', face.rec);
    }
    views.add(view);
    view();

    function cancel() {
      if (mine()) session.cancel();
    }

    function toggle() {
      const s = ensure();
      if (mine()) return s.tap();
      // another field's dictation gives way
      if (owner) s.cancel();
      owner = me;
      return s.start();
    }

    return { cancel, toggle, isActive: () => mine() && session.state !== 'idle' };
  }

  return { makePrivateFieldDictation };
}

// The figure panel's hooks: start toggles, stop cancels; the panel wires its buttons to them and calls
// attach() once its fields exist, which hides the buttons where private transcription is unsupported.
export function makeFigureDictation(deps) {
  const fields = makeFieldDictations(deps);
  const made = new Map();
  const field = (button, input) => {
    if (!made.has(button)) made.set(button, fields.makePrivateFieldDictation(button, input));
    return made.get(button);
  };
  const describe = () => field('figMicBtn', 'figDescribeText');
  const tweak = () => field('figTweakMic', 'figTweakText');
  return {
    attach: () => { describe(); tweak(); },
    makePrivateFieldDictation: fields.makePrivateFieldDictation,
    startFigDictation: () => describe()?.toggle(),
    stopFigDictation: () => describe()?.cancel(),
    startFigTweakDictation: () => tweak()?.toggle(),
    stopFigTweakDictation: () => tweak()?.cancel(),
  };
}

// The compose bar's dictation controls: the microphone, the voice-mode menu with the Live dictation
// opt-in, and the status line. Mounts on any text input, text area or editable element.
//
//   const mic = chatInitMic({ doc, win, stt, input, mount, toast, confirm });
//   mic.rebind()   before the input is given another block's text (the live session then continues there)
//   mic.leave()    when the author leaves the view (also win._chatStopMic); a transcript that finishes
//                  meanwhile is kept, not written
//   mic.enter()    when the author comes back: a kept transcript is offered
import { addVoiceStyles } from './styles.js';
import { getText, writeText } from './text.js';
import {
  LIVE, LIVE_CONFIRM_OK, LIVE_CONFIRM_TAIL, LIVE_CONFIRM_TITLE, MODE_LABEL, MODE_NAME, MSG, NOTE_LIVE, NOTE_LIVE_OFF,
  NOTE_PRIVATE, NOTE_PRIVATE_OFF, NO_ENGINE_STATUS, READY_STATUS, liveEnd, privateMic,
} from './faces.js';

export const MIC_SVG = '<svg viewBox="0 0 24 24" aria-hidden="true" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M9 5a3 3 0 0 1 6 0v5a3 3 0 0 1-6 0z"/><path d="M5 10a7 7 0 0 0 14 0"/><path d="M8 21h8"/><path d="M12 17v4"/></svg>';
const CHEVRON = '<svg viewBox="0 0 24 24" aria-hidden="true" fill="none" stroke="currentColor" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"><path d="M6 15l6-6 6 6"/></svg>';

const option = (id, title, note) => `<button type="button" class="voice-opt" id="${id}" role="menuitemradio" aria-checked="false">`
  + `<span class="voice-check" aria-hidden="true">✓</span><span>${title}<small id="${id}Note">${note}</small></span></button>`;

const MARKUP = `<button type="button" class="voice-mic" id="chatMic" aria-pressed="false">${MIC_SVG}<span class="voice-pct" aria-hidden="true"></span></button>`
  + `<button type="button" class="voice-mode" id="chatVoiceMode" aria-haspopup="menu" aria-expanded="false" aria-controls="chatVoiceChoices"><span id="chatVoiceModeLabel">Private</span>${CHEVRON}</button>`
  + '<div class="voice-menu" id="chatVoiceMenu" hidden><h3 id="chatVoiceMenuH">Voice input</h3><div role="menu" id="chatVoiceChoices" aria-labelledby="chatVoiceMenuH">'
  + option('chatVoicePrivate', 'Private transcription', NOTE_PRIVATE) + option('chatVoiceLive', 'Live dictation', NOTE_LIVE) + '</div></div>'
  + `<div class="voice-held" id="chatVoiceHeld" role="region" aria-label="Kept transcript" hidden><p>${MSG.heldIntro}</p><blockquote id="chatVoiceHeldText"></blockquote>`
  + '<div><button type="button" id="chatVoiceHeldDrop">Discard</button><button type="button" class="primary" id="chatVoiceHeldAdd">Add to message</button></div></div>'
  + '<p class="sr-only" id="chatVoiceStatus" role="status" aria-live="polite"></p>';

const NOOP = Object.freeze({ leave() {}, enter() {}, rebind() {}, stop() {}, engine: () => null });

export function chatInitMic({ doc = document, win = window, stt, input, mount, toast = () => {}, confirm = async () => false, storage } = {}) {
  if (!stt || !input || !mount) return null;
  const store = storage === undefined ? (() => { try { return win.localStorage; } catch { return null; } })() : storage;
  const avail = { whisper: stt.whisperSupported(win), webspeech: stt.webSpeechAvailable(win) };
  const stored = () => { try { return store?.getItem(stt.STT_ENGINE_KEY) ?? null; } catch { return null; } };
  const keep = (id) => { try { store?.setItem(stt.STT_ENGINE_KEY, id); } catch {} };
  const engine = () => stt.resolveSttProvider(stored(), avail);

  mount.id ||= 'chatVoice';
  mount.classList.add('voice');
  if (!engine() && !avail.webspeech) {
    mount.hidden = true;
    win._chatStopMic = () => {};
    return NOOP;
  }
  addVoiceStyles(doc);
  mount.innerHTML = MARKUP;
  mount.hidden = false;
  const $ = (id) => mount.querySelector('#' + id);
  const mic = $('chatMic');
  const modeBtn = $('chatVoiceMode');
  const menu = $('chatVoiceMenu');
  const held = $('chatVoiceHeld');
  const say = (t) => { try { toast(t); } catch {} };
  const setStatus = (t) => { $('chatVoiceStatus').textContent = t; };

  let away = false;
  let kept = '';
  let stopStatus = LIVE.stopped;
  let shownState = null;

  const priv = stt.makePrivateDictation({
    transcriber: stt.makeBrowserWhisperProvider(win),
    media: stt.browserMedia(win),
    timers: win,
    toast: say,
    onChange: () => render(),
    onTranscript: (text) => {
      if (away) {
        kept = stt.appendDictation(kept, text);
        return MSG.kept;
      }
      writeText(input, stt.appendDictation(getText(input), text), win);
      return undefined;
    },
  });

  const live = stt.makeLiveDictation({
    createRecogniser: stt.browserRecogniser(win),
    timers: win,
    getText: () => getText(input),
    setText: (t) => writeText(input, t, win),
    onResult: ({ interim }) => setStatus(interim ? LIVE.hearing : LIVE.more),
    onEnd: (reason) => {
      const end = liveEnd(reason);
      setStatus(reason === 'stopped' ? stopStatus : end.status);
      if (reason !== 'stopped' && end.toast) say(end.toast);
      stopStatus = LIVE.stopped;
      render();
    },
  });

  function stopLive(status) {
    if (!live.isActive()) return;
    stopStatus = status;
    live.stop();
  }

  function stopBoth() {
    priv.cancel();
    stopLive(LIVE.stopped);
  }

  function render() {
    const eng = engine();
    let face;
    if (eng === 'webspeech') {
      face = live.isActive() ? { label: LIVE.stopLabel, on: true, pressed: true } : { label: LIVE.startLabel };
    } else if (eng === 'whisper') {
      const snap = priv.snapshot();
      face = privateMic(snap);
      const key = snap.state + ':' + snap.pct;
      if (key !== shownState) setStatus(face.status);
      shownState = key;
    } else {
      face = { label: 'Choose a voice input mode' };
    }
    mic.setAttribute('aria-label', face.label);
    mic.title = face.label;
    mic.setAttribute('aria-pressed', String(Boolean(face.pressed)));
    mic.classList.toggle('on', Boolean(face.on));
    mic.classList.toggle('busy', Boolean(face.busy));
    mic.querySelector('.voice-pct').textContent = face.pct > 0 ? face.pct + '%' : '';
    $('chatVoiceHeldText').textContent = kept;
    held.hidden = !kept || away;
  }

  function display() {
    const eng = engine();
    $('chatVoiceModeLabel').textContent = eng ? MODE_LABEL[eng] : 'Voice';
    const tip = 'Voice mode: ' + (eng ? MODE_NAME[eng] : 'none chosen');
    modeBtn.title = tip;
    modeBtn.setAttribute('aria-label', tip + '. Choose voice input mode.');
    for (const [id, key, off] of [['chatVoicePrivate', 'whisper', NOTE_PRIVATE_OFF], ['chatVoiceLive', 'webspeech', NOTE_LIVE_OFF]]) {
      const btn = $(id);
      btn.setAttribute('aria-checked', String(eng === key));
      btn.disabled = !avail[key];
      if (!avail[key]) $(id + 'Note').textContent = off;
    }
    shownState = null;
    setStatus(eng ? READY_STATUS[eng] : NO_ENGINE_STATUS);
    render();
  }

  const options = () => [$('chatVoicePrivate'), $('chatVoiceLive')].filter((b) => !b.disabled);

  function openMenu(open) {
    menu.hidden = !open;
    modeBtn.setAttribute('aria-expanded', String(open));
    if (open) {
      display();
      (options().find((b) => b.getAttribute('aria-checked') === 'true') || options()[0])?.focus();
    }
    return open;
  }

  async function choose(id) {
    if (id === engine()) {
      openMenu(false);
      return;
    }
    stopBoth();
    if (id === 'whisper') {
      if (!avail.whisper) {
        setStatus(MSG.privateUnavailable);
        return;
      }
      keep('whisper');
      display();
      openMenu(false);
      say(MSG.privateSelected);
      return;
    }
    if (!avail.webspeech) {
      setStatus(MSG.liveUnavailableStatus);
      say(MSG.liveUnavailableToast);
      return;
    }
    let yes = false;
    try {
      yes = await confirm({ title: LIVE_CONFIRM_TITLE, text: stt.STT_PROVIDERS.webspeech.disclosure + LIVE_CONFIRM_TAIL, okText: LIVE_CONFIRM_OK });
    } catch {}
    if (!yes) return;
    keep('webspeech');
    display();
    openMenu(false);
    say(MSG.liveSelected);
  }

  function liveTap() {
    if (live.isActive()) {
      stopLive(LIVE.stoppedByAuthor);
      return;
    }
    if (live.start()) setStatus(LIVE.listening);
    render();
  }

  mic.addEventListener('click', () => {
    const eng = engine();
    if (eng === 'webspeech') liveTap();
    else if (eng === 'whisper') priv.tap();
    else choose('webspeech');
  });
  modeBtn.addEventListener('click', () => openMenu(menu.hidden));
  $('chatVoicePrivate').addEventListener('click', () => choose('whisper'));
  $('chatVoiceLive').addEventListener('click', () => choose('webspeech'));
  $('chatVoiceHeldAdd').addEventListener('click', () => {
    const text = kept;
    kept = '';
    render();
    if (text) {
      writeText(input, stt.appendDictation(getText(input), text), win);
      say(stt.MSG_ADDED);
    }
  });
  $('chatVoiceHeldDrop').addEventListener('click', () => {
    kept = '';
    render();
    say('Transcript discarded.');
  });
  doc.addEventListener('click', (e) => {
    if (!menu.hidden && !menu.contains(e.target) && !modeBtn.contains(e.target)) openMenu(false);
  });
  doc.addEventListener('keydown', (e) => {
    if (menu.hidden) return;
    if (e.key === 'Escape') {
      openMenu(false);
      modeBtn.focus();
    } else if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && menu.contains(doc.activeElement)) {
      e.preventDefault();
      const list = options();
      const at = list.indexOf(doc.activeElement);
      list[(at + (e.key === 'ArrowDown' ? 1 : list.length - 1)) % list.length]?.focus();
    }
  });
  // Typing during live dictation stops it, so keystrokes are never overwritten.
  input.addEventListener('input', () => {
    if (live.isActive() && getText(input) !== live.painted()) stopLive(LIVE.stopped);
  });

  function leave() {
    away = true;
    openMenu(false);
    stopLive(LIVE.stopped);
    // What was recorded is still transcribed; the transcript is kept for the author's return.
    if (priv.state === 'recording') priv.stop();
    else if (priv.state === 'preparing') priv.cancel();
    render();
  }

  function enter() {
    away = false;
    render();
  }

  display();
  win._chatStopMic = leave;
  return { leave, enter, rebind: () => live.rebase(), stop: stopBoth, engine, openMenu };
}

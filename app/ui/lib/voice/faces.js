// What the dictation controls say in each state: labels, statuses and messages.

export const MODE_LABEL = Object.freeze({ whisper: 'Private', webspeech: 'Live' });
export const MODE_NAME = Object.freeze({ whisper: 'Private transcription', webspeech: 'Live dictation' });

export const NOTE_PRIVATE = 'Record first, then transcribe locally with Whisper. Audio stays on this device.';
export const NOTE_LIVE = 'English words appear while you speak. The speech service may use the cloud.';
export const NOTE_PRIVATE_OFF = 'Private transcription is not supported by this runtime.';
export const NOTE_LIVE_OFF = 'Live dictation is not available in this browser or app. Private transcription remains available.';

export const READY_STATUS = Object.freeze({
  whisper: 'Private transcription is ready. Record first, then Vellumry transcribes locally.',
  webspeech: 'Live dictation is ready. English words will appear as you speak.',
});
export const NO_ENGINE_STATUS = 'Choose a voice input mode to dictate.';

export const LIVE = Object.freeze({
  startLabel: 'Start live dictation',
  stopLabel: 'Stop live dictation',
  listening: 'Listening — English words will appear as you speak.',
  hearing: 'Hearing speech — provisional words are appearing.',
  more: 'Listening for more speech…',
  stopped: 'Live dictation stopped.',
  stoppedByAuthor: 'Live dictation stopped. Final words remain in the message.',
  blocked: 'Microphone access is blocked.',
  blockedToast: 'Microphone access is blocked. Allow it in your browser settings to dictate.',
  noMic: 'No microphone was found.',
  noMicToast: 'No microphone was found for dictation.',
  noService: 'The browser’s speech service is not available.',
  noServiceToast: 'The browser’s speech service is not available here. Private transcription still works from the voice menu.',
  failures: 'Live dictation stopped after repeated failures.',
  failuresToast: 'Dictation stopped after repeated failures. Check your mic or connection, then try again.',
});

// Status and toast for the end of a live session, by its reason.
export function liveEnd(reason) {
  if (reason === 'not-allowed') return { status: LIVE.blocked, toast: LIVE.blockedToast };
  if (reason === 'audio-capture') return { status: LIVE.noMic, toast: LIVE.noMicToast };
  if (reason === 'service-not-allowed') return { status: LIVE.noService, toast: LIVE.noServiceToast };
  if (reason === 'repeated-failures') return { status: LIVE.failures, toast: LIVE.failuresToast };
  return { status: LIVE.stopped, toast: null };
}

// The compose bar's microphone for the private engine: {label, status, on, busy, pressed, pct}.
export function privateMic(snap) {
  const { state, pct = 0 } = snap || {};
  if (state === 'recording') {
    return { label: 'Stop private transcription', status: 'Recording privately — tap the microphone when you finish.', on: true, busy: false, pressed: true };
  }
  if (state === 'preparing') {
    return {
      label: pct > 0 ? 'Preparing private transcription — ' + pct + '%' : 'Preparing private transcription…',
      status: pct > 0 ? 'Preparing the private model — ' + pct + '%.' : 'Preparing the private on-device model…',
      on: false, busy: true, pressed: false, pct,
    };
  }
  if (state === 'transcribing') {
    return { label: 'Transcribing privately…', status: 'Transcribing privately on this device…', on: false, busy: true, pressed: false };
  }
  return { label: 'Start private transcription', status: READY_STATUS.whisper, on: false, busy: false, pressed: false };
}

// A field's dictation button: {face, label, busy, pressed, rec}.
export function fieldButton(snap) {
  const { state, pct = 0 } = snap || {};
  if (state === 'recording') return { face: '■ Stop', label: 'Stop dictation', busy: false, pressed: true, rec: true };
  if (state === 'preparing') {
    const face = pct > 0 ? 'Preparing ' + pct + '%' : 'Cancel preparation';
    return { face, label: face, busy: true, pressed: false, rec: false };
  }
  if (state === 'transcribing') return { face: 'Cancel transcription', label: 'Cancel transcription', busy: true, pressed: false, rec: false };
  return { face: 'Dictate', mic: true, label: 'Dictate', busy: false, pressed: false, rec: false };
}

export const LIVE_CONFIRM_TITLE = 'Turn on Live dictation?';
export const LIVE_CONFIRM_TAIL = ' The language is English (UK). You can switch back to Private transcription from the visible voice menu.';
export const LIVE_CONFIRM_OK = 'Use Live dictation';

export const MSG = Object.freeze({
  privateUnavailable: 'Private transcription is unavailable here.',
  privateSelected: 'Private transcription selected. Audio stays on this device.',
  liveUnavailableStatus: 'Live dictation is not available in this browser or app.',
  liveUnavailableToast: 'Live dictation is unavailable here — Private transcription remains active.',
  liveSelected: 'Live dictation selected. Words will appear as you speak.',
  kept: 'Transcript kept — it is offered when you come back to the message.',
  heldIntro: 'You dictated this before leaving:',
});

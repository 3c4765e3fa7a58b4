// Browser wiring for the dictation pieces: the worker, audio decoding, microphone and recogniser.
import { whisperSupported } from './engines.js';
import { browserAudio, makeDecodeTo16kMono } from './decode.js';
import { STT_WORKER_URL } from './protocol.js';
import { createWhisperProvider } from './whisperClient.js';

export function makeBrowserWhisperProvider(g = globalThis) {
  return createWhisperProvider({
    createWorker: () => new g.Worker(STT_WORKER_URL, { type: 'module' }),
    decode: makeDecodeTo16kMono(browserAudio(g)),
    isSupported: () => whisperSupported(g),
  });
}

export function browserMedia(g = globalThis) {
  return {
    getUserMedia: () => g.navigator.mediaDevices.getUserMedia({ audio: true }),
    makeRecorder: (stream) => new g.MediaRecorder(stream),
  };
}

export function browserRecogniser(g = globalThis) {
  const R = g.SpeechRecognition || g.webkitSpeechRecognition;
  return () => new R();
}

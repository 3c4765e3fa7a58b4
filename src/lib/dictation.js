// Dictation: engines, the private and live sessions, audio decoding and the recogniser client.
export * from './dictation/engines.js';
export * from './dictation/protocol.js';
export * from './dictation/decode.js';
export * from './dictation/whisperClient.js';
export * from './dictation/privateSession.js';
export * from './dictation/liveSession.js';
export * from './dictation/workerHandler.js';
export * from './dictation/browser.js';

// The page-side dictation module the UI imports as /stt.js: engines, sessions, decoding, the recogniser client.
export * from './lib/dictation/engines.js';
export * from './lib/dictation/protocol.js';
export * from './lib/dictation/decode.js';
export * from './lib/dictation/whisperClient.js';
export * from './lib/dictation/privateSession.js';
export * from './lib/dictation/liveSession.js';
export * from './lib/dictation/browser.js';

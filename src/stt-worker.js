// The on-device recogniser: a module worker answering preload and transcribe requests.
import { STT_RUNTIME_URL, createSttPipeline, makeLoadFetch, makeSttWorkerHandler } from './lib/dictation/workerHandler.js';

const files = makeLoadFetch((input, init) => fetch(input, init));

const handle = makeSttWorkerHandler({
  loadPipeline: async (onReport) => createSttPipeline(await import(/* @vite-ignore */ STT_RUNTIME_URL), files.fetch, onReport),
  post: (reply) => self.postMessage(reply),
  onLoadEnd: () => files.clear(),
});

self.onmessage = (ev) => { handle(ev.data); };

// Object-storage client over the configuration record: direct signed uploads or the author's upload worker.
import { safeName, r2Key, contentTypeFor, titleFromKey } from './r2/keys.js';
import { validateR2Config, validateWorkerConfig } from './r2/validate.js';
import { classifyR2Error } from './r2/errors.js';
import { buildCorsPolicy } from './r2/cors.js';
import { uploadViaWorker, workerImage, listWorkerVideos } from './r2/worker.js';
import { checkPublicReadable } from './r2/publicRead.js';

export { safeName, r2Key, contentTypeFor, titleFromKey, validateR2Config, validateWorkerConfig, classifyR2Error, buildCorsPolicy, checkPublicReadable };

const pageFetch = (...args) => globalThis.fetch(...args);
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function makeR2(config, { fetch = pageFetch, sleep = wait, random = Math.random, key = r2Key } = {}) {
  const getConfig = () => config.getR2();
  const getWorker = () => config.getR2Worker();
  const isWorker = () => !!config.isR2WorkerConfigured();
  const progress = (onProgress, fraction, text) => {
    if (typeof onProgress === 'function') onProgress(fraction, text);
  };

  return {
    validate: (r2) => validateR2Config(r2),
    validateWorker: (given) => validateWorkerConfig(given),
    isConfigured: () => validateR2Config(getConfig()).ok || isWorker(),
    isWorker,
    corsPolicy: (origin) => buildCorsPolicy(origin),
    classifyError: (err) => classifyR2Error(err),
    key: (name) => key(name),
    safeName,
    getConfig,
    getWorker,
    async upload({ file, onProgress } = {}) {
      const r2 = getConfig();
      const viaWorker = isWorker();
      const onSend = () => progress(onProgress, 0.05, 'Uploading…');
      const result = viaWorker
        ? await uploadViaWorker({ worker: getWorker(), publicBase: r2.publicBase, file, key, fetch, onSend })
        : await (await import('./r2/direct.js')).uploadToR2({ r2, file, key, fetch, sleep, random, onSend });
      progress(onProgress, 1, 'Done');
      return result;
    },
    verifyPublicReadable: (url) => checkPublicReadable(url, { fetch }),
    isImageWorker() {
      const w = getWorker();
      return !!(w.url && w.secret);
    },
    image: ({ prompt } = {}) => workerImage({ worker: getWorker(), prompt, fetch }),
    listVideos: () => listWorkerVideos({
      worker: getWorker(), publicBase: getConfig().publicBase, configured: isWorker(), fetch,
    }),
  };
}

// Every data call of the UI: the engine's router, with each failure classified.
import { ClassifiedError, STILL_LOADING, classifyError } from './classify.js';

export function makeApi(win = window) {
  return async function api(path, options) {
    const router = win.__studioApi;
    if (typeof router !== 'function') {
      throw new ClassifiedError({ kind: 'network', message: STILL_LOADING, detail: STILL_LOADING, status: 0, retry: true });
    }
    try {
      return await router(path, options);
    } catch (err) {
      throw classifyError({ raw: err, status: err && err.status });
    }
  };
}

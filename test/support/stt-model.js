// The stand-in speech model: generated once per word list into a temp folder by make-stt-model.py,
// and served to a browser context under /app/models/ as the app ships the real one.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { STT_MODEL_BASE, STT_MODEL_ID } from '../../src/lib/dictation/protocol.js';

const SCRIPT = new URL('./make-stt-model.py', import.meta.url).pathname;
export const MODEL_PREFIX = STT_MODEL_BASE + STT_MODEL_ID + '/';

export async function makeSttModel(words) {
  const dir = await mkdtemp(join(tmpdir(), 'vellumry-stt-model-'));
  await promisify(execFile)('/usr/bin/python3', [SCRIPT, dir, ...words]);
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}

// Serves a model folder (or none: every model file answers 404) to a context; keeps the paths asked for.
// model.use(dir) switches the folder; model.hold() delays answers until model.release(); model.answering counts
// the answers not handed over yet.
export async function routeSttModel(context, dir = null) {
  const state = { dir, hits: [], gate: null, answering: 0 };
  let open = null;
  const answer = async (route, path) => {
    if (state.gate) await state.gate;
    const rel = path.startsWith(MODEL_PREFIX) ? path.slice(MODEL_PREFIX.length) : null;
    let body = null;
    if (state.dir && rel && !rel.includes('..')) {
      try { body = await readFile(join(state.dir, rel)); } catch {}
    }
    if (!body) return route.fulfill({ status: 404, contentType: 'text/plain', body: 'Not Found' });
    return route.fulfill({ status: 200, contentType: rel.endsWith('.json') ? 'application/json' : 'application/octet-stream', body });
  };
  await context.route('**' + STT_MODEL_BASE + '**', async (route) => {
    const path = new URL(route.request().url()).pathname;
    state.hits.push(path);
    state.answering += 1;
    try {
      return await answer(route, path);
    } finally {
      state.answering -= 1;
    }
  });
  return {
    hits: state.hits,
    // requests whose answer has not been handed over yet (held, or being read)
    get answering() { return state.answering; },
    use: (d) => { state.dir = d; },
    hold: () => { state.gate = new Promise((r) => { open = r; }); },
    release: () => { state.gate = null; open?.(); },
  };
}

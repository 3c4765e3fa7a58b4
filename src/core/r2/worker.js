// Upload-worker routes: PUT upload, GET /list and POST /image, each with the bearer secret.
import { validateWorkerConfig, isHttps } from './validate.js';
import { contentTypeFor, extensionOf, publicUrlFor, titleFromKey } from './keys.js';
import { r2Error, blocked, httpError } from './errors.js';

const LISTED = new Set(['mp4', 'webm', 'mov', 'm4v', 'ogv', 'ogg', 'mkv', 'avi']);

async function send(fetch, url, init) {
  try {
    return await fetch(url, init);
  } catch (err) {
    throw blocked(err);
  }
}

async function readJson(res) {
  try {
    const value = JSON.parse(await res.text());
    return value && typeof value === 'object' ? value : {};
  } catch {
    return {};
  }
}

const bearer = (secret) => 'Bearer ' + secret;

export async function uploadViaWorker({ worker, publicBase, file, key, fetch, onSend = () => {} }) {
  const check = validateWorkerConfig({ worker, publicBase });
  if (!check.ok) throw r2Error('Worker not configured: ' + check.errors.join('; '), { kind: 'config' });
  if (!file) throw r2Error('No file selected.', { kind: 'config' });
  const { config } = check;
  const objectKey = key(file.name);
  onSend();
  const res = await send(fetch, config.worker.url, {
    method: 'PUT',
    headers: { Authorization: bearer(config.worker.secret), 'X-Key': objectKey, 'content-type': contentTypeFor(file) },
    body: file,
  });
  if (!res.ok) throw await httpError('Worker upload failed: ', res);
  return { url: publicUrlFor(config.publicBase, objectKey), key: objectKey };
}

export async function workerImage({ worker, prompt, fetch }) {
  const url = String(worker?.url ?? '').trim().replace(/\/+$/, '');
  const secret = String(worker?.secret ?? '').trim();
  if (!url || !secret) {
    throw r2Error('Image Worker not configured: set the Worker URL + secret in Settings.', { kind: 'config' });
  }
  // The secret travels only over https.
  if (!isHttps(url)) throw r2Error('Image Worker not configured: Worker URL must start with https://', { kind: 'config' });
  const text = String(prompt ?? '').trim();
  if (!text) throw r2Error('Give me a prompt to work with.', { kind: 'config' });
  const res = await send(fetch, url + '/image', {
    method: 'POST',
    headers: { Authorization: bearer(secret), 'content-type': 'application/json' },
    body: JSON.stringify({ prompt: String(prompt) }),
  });
  const data = await readJson(res);
  const error = typeof data.error === 'string' ? data.error : '';
  if (!res.ok) {
    throw r2Error(error || 'Worker image failed: ' + res.status, { status: res.status, detail: error });
  }
  const base64 = data.image || data.base64;
  if (!base64 || typeof base64 !== 'string') {
    throw r2Error(error || 'No image came back — try a different prompt.', { kind: 'image' });
  }
  return { base64, mimeType: typeof data.mimeType === 'string' && data.mimeType ? data.mimeType : 'image/png' };
}

function toEntry(row, publicBase) {
  const url = publicUrlFor(publicBase, row.key);
  return {
    src: url,
    publicUrl: url,
    title: titleFromKey(row.key),
    posterUrl: '',
    durationS: null,
    local: false,
    size: typeof row.size === 'number' && Number.isFinite(row.size) ? row.size : null,
    uploaded: row.uploaded == null ? '' : String(row.uploaded),
  };
}

const timeOf = (entry) => Date.parse(entry.uploaded) || 0;

export async function listWorkerVideos({ worker, publicBase, configured, fetch }) {
  if (!configured) throw r2Error('Worker list not configured', { kind: 'config' });
  const check = validateWorkerConfig({ worker, publicBase });
  if (!check.ok) throw r2Error('Worker list not configured: ' + check.errors.join('; '), { kind: 'config' });
  const { config } = check;
  const res = await send(fetch, config.worker.url + '/list', {
    method: 'GET',
    headers: { Authorization: bearer(config.worker.secret) },
  });
  if (!res.ok) throw await httpError('Worker list failed: ', res);
  const data = await readJson(res);
  const rows = Array.isArray(data) ? data : Array.isArray(data.videos) ? data.videos : [];
  return rows
    .filter((row) => row && typeof row === 'object' && typeof row.key === 'string' && row.key
      && LISTED.has(extensionOf(row.key)))
    .map((row) => toEntry(row, config.publicBase))
    .sort((a, b) => timeOf(b) - timeOf(a));
}

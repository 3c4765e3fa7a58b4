// Checks and normalises the direct-route settings and the upload worker's settings.

const trimmed = (s) => String(s ?? '').trim();
const noTrailingSlash = (s) => trimmed(s).replace(/\/+$/, '');

export const isHttps = (address) => /^https:\/\/\S/i.test(address);

export const ENDPOINT_EXAMPLE = 'https://<account-id>.r2.cloudflarestorage.com';
export const WORKER_HINT = 'e.g. https://r2-upload.<your-subdomain>.workers.dev — deploy cloudflare/r2-upload-worker with "npx wrangler deploy"';

export function normaliseR2(r2 = {}) {
  return {
    endpoint: noTrailingSlash(r2.endpoint),
    bucket: trimmed(r2.bucket),
    accessKeyId: trimmed(r2.accessKeyId),
    secretAccessKey: trimmed(r2.secretAccessKey),
    publicBase: noTrailingSlash(r2.publicBase),
  };
}

export function validateR2Config(r2) {
  const config = normaliseR2(r2 || {});
  const errors = [];
  if (!config.endpoint) errors.push('endpoint is required (e.g. ' + ENDPOINT_EXAMPLE + ')');
  else if (!isHttps(config.endpoint)) errors.push('endpoint must start with https://');
  if (!config.bucket) errors.push('bucket is required');
  else if (/[\s/]/.test(config.bucket)) errors.push('bucket must not contain spaces or slashes');
  if (!config.accessKeyId) errors.push('accessKeyId is required');
  if (!config.secretAccessKey) errors.push('secretAccessKey is required');
  if (!config.publicBase) errors.push('publicBase is required (the public URL your bucket/domain serves objects from)');
  else if (!isHttps(config.publicBase)) errors.push('publicBase must start with https://');
  return { ok: errors.length === 0, errors, config };
}

export function validateWorkerConfig({ worker, publicBase } = {}) {
  const config = {
    worker: { url: noTrailingSlash(worker?.url), secret: trimmed(worker?.secret) },
    publicBase: noTrailingSlash(publicBase),
  };
  const errors = [];
  if (!config.worker.url) errors.push('Worker URL is required (' + WORKER_HINT + ')');
  else if (!isHttps(config.worker.url)) errors.push('Worker URL must start with https://');
  if (!config.worker.secret) errors.push('Worker secret is required (the UPLOAD_SECRET you set on the Worker)');
  if (!config.publicBase) errors.push('publicBase is required (the public URL your bucket serves objects from)');
  else if (!isHttps(config.publicBase)) errors.push('publicBase must start with https://');
  return { ok: errors.length === 0, errors, config };
}

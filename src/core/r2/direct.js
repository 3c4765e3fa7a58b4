// Direct route: a path-style PUT to the bucket's S3 endpoint, signed with AWS Signature Version 4.
import { AwsV4Signer } from 'aws4fetch';
import { validateR2Config } from './validate.js';
import { contentTypeFor, publicUrlFor } from './keys.js';
import { r2Error, blocked, httpError } from './errors.js';

export const RETRIES = 10;
export const RETRY_BASE_MS = 50;

const retryable = (status) => status === 429 || status >= 500;

async function signedPut({ url, file, type, config }) {
  const signer = new AwsV4Signer({
    method: 'PUT',
    url,
    headers: { 'content-type': type, 'X-Amz-Content-Sha256': 'UNSIGNED-PAYLOAD' },
    body: file,
    accessKeyId: config.accessKeyId,
    secretAccessKey: config.secretAccessKey,
    service: 's3',
    region: 'auto',
  });
  const { method, headers } = await signer.sign();
  return { method, headers, body: file };
}

// 429 and 5xx answers are tried again after a jittered, doubling wait; the last answer stands.
export async function sendWithRetries(send, { sleep, random }) {
  for (let attempt = 0; ; attempt++) {
    const res = await send();
    if (!retryable(res.status) || attempt === RETRIES) return res;
    await readBodyAway(res);
    await sleep(random() * RETRY_BASE_MS * 2 ** attempt);
  }
}

async function readBodyAway(res) {
  try {
    await res.body?.cancel();
  } catch {}
}

export async function uploadToR2({ r2, file, key, fetch, sleep, random, onSend = () => {} }) {
  const check = validateR2Config(r2);
  if (!check.ok) throw r2Error('R2 not configured: ' + check.errors.join('; '), { kind: 'config' });
  if (!file) throw r2Error('No file selected.', { kind: 'config' });
  const { config } = check;
  const objectKey = key(file.name);
  const url = config.endpoint + '/' + encodeURIComponent(config.bucket) + '/' + objectKey;
  const type = contentTypeFor(file);
  onSend();
  const res = await sendWithRetries(async () => {
    const init = await signedPut({ url, file, type, config });
    try {
      return await fetch(url, init);
    } catch (err) {
      throw blocked(err);
    }
  }, { sleep, random });
  if (!res.ok) throw await httpError('R2 PUT failed: ', res);
  return { url: publicUrlFor(config.publicBase, objectKey), key: objectKey };
}

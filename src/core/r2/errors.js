// Storage failures as error records, and their classification into a kind and a message.

export function r2Error(message, fields = {}) {
  return Object.assign(new Error(message), fields);
}

// A request that never got an answer keeps the platform's error, tagged "blocked".
export function blocked(err) {
  const e = err instanceof Error ? err : new Error(String(err ?? 'Request failed'));
  e.kind = 'blocked';
  return e;
}

export async function readText(res) {
  try {
    return await res.text();
  } catch {
    return '';
  }
}

export async function httpError(message, res) {
  return r2Error(message + res.status, { status: res.status, detail: await readText(res) });
}

const BLOCKED_HINTS = ['failed to fetch', 'networkerror', 'load failed', 'typeerror', 'tls', 'handshake', 'err_'];

export const MESSAGES = {
  forbidden: 'R2 rejected the upload (403) — check the access key has write access to this bucket, and that the bucket name + endpoint are correct.',
  blocked: 'Upload blocked — your network may be filtering Cloudflare R2 (common on UK ISPs/mobile). Turn on a VPN/WARP, or use a network without the filter. If you are on an unfiltered network, your bucket may just need a CORS policy (shown below).',
};

export function classifyR2Error(err) {
  const status = Number(err?.status) || 0;
  if (status === 403) return { kind: 'forbidden', message: MESSAGES.forbidden };
  if (status >= 400) {
    return { kind: 'http', message: ('R2 returned ' + status + '. ' + String(err.detail ?? '').trim()).trim() };
  }
  const text = String(err?.message ?? '').toLowerCase();
  if (err?.kind === 'blocked' || BLOCKED_HINTS.some((h) => text.includes(h))) {
    return { kind: 'blocked', message: MESSAGES.blocked };
  }
  return { kind: 'unknown', message: err?.message || 'Upload failed.' };
}

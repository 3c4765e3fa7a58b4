// Request normalisation: method, body, query and the first four path segments.

export const MAX_BODY_CHARS = 64 * 1024 * 1024;

export function httpError(message, status, code) {
  const err = new Error(message);
  if (status !== undefined) err.status = status;
  if (code !== undefined) err.code = code;
  return err;
}

function decodePiece(piece) {
  try {
    return decodeURIComponent(piece);
  } catch {
    return piece;
  }
}

export function parseBody(body) {
  if (typeof body === 'string') {
    if (body === '') return {};
    if (body.length > MAX_BODY_CHARS) {
      throw httpError('request body too large: ' + body.length + ' characters (the limit is ' + MAX_BODY_CHARS + ')', 413);
    }
    try {
      const value = JSON.parse(body);
      return value === null ? {} : value;
    } catch (err) {
      throw httpError('malformed JSON body: ' + err.message, 400);
    }
  }
  if (body === undefined || body === null) return {};
  return body;
}

export function parseQuery(text) {
  const out = {};
  for (const [k, v] of new URLSearchParams(text)) out[k] = v;
  return out;
}

export function splitPath(pathText) {
  const trimmed = pathText.replace(/^\/+/, '').replace(/\/+$/, '');
  const pieces = trimmed === '' ? [] : trimmed.split('/');
  const seg = [];
  for (let i = 0; i < 4; i++) seg.push(i < pieces.length ? decodePiece(pieces[i]) : '');
  return seg;
}

export function normaliseRequest(rawPath, options = {}) {
  const raw = String(rawPath ?? '');
  const method = options.method ? String(options.method).toUpperCase() : 'GET';
  const body = parseBody(options.body);
  const q = raw.indexOf('?');
  const query = q < 0 ? {} : parseQuery(raw.slice(q + 1));
  const seg = splitPath(q < 0 ? raw : raw.slice(0, q));
  // the caller's abort signal, for routes whose work can be cancelled
  return { rawPath: raw, method, body, query, seg, signal: options.signal || null };
}

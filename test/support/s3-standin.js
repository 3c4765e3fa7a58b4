// An S3-compatible object store on loopback HTTPS that checks AWS Signature Version 4 itself.
//
// Path-style addressing: PUT and GET /{bucket}/{key}. Every signed request is checked with node:crypto:
// credential scope, date skew, signed headers, the canonical request and the signature; failures answer the
// store's XML error ("SignatureDoesNotMatch", "InvalidAccessKeyId", ...). Unsigned GETs are public reads,
// allowed only for buckets made public, and honour "Range". Scripted answers: failNext(status, times).
// The returned `fetch` is the platform's fetch trusting the stand-in's throw-away certificate.
import { createHash, createHmac, timingSafeEqual } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Agent } from 'undici';

let cert;

// One throw-away certificate for 127.0.0.1 per test process.
export function loopbackCert() {
  if (cert) return cert;
  const dir = mkdtempSync(join(tmpdir(), 'vellumry-s3-'));
  try {
    execFileSync('openssl', [
      'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '2',
      '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost',
      '-keyout', join(dir, 'key.pem'), '-out', join(dir, 'cert.pem'),
    ], { stdio: 'ignore' });
    cert = { key: readFileSync(join(dir, 'key.pem')), cert: readFileSync(join(dir, 'cert.pem')) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return cert;
}

// The platform's fetch, trusting only the loopback certificate for https.
export function trustingFetch(ca) {
  const dispatcher = new Agent({ connect: { ca } });
  const f = (url, init = {}) => fetch(url, { ...init, dispatcher });
  f.close = () => dispatcher.close();
  return f;
}

export function readBody(req) {
  return new Promise((resolve, reject) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => resolve(Buffer.concat(parts)));
    req.on('error', reject);
  });
}

const xmlEscape = (s) => String(s).replace(/[<>&"']/g, (c) => `&#${c.charCodeAt(0)};`);

function s3Error(res, status, code, message, extra = {}) {
  const fields = Object.entries(extra).map(([k, v]) => `<${k}>${xmlEscape(v)}</${k}>`).join('');
  res.writeHead(status, { 'content-type': 'application/xml' });
  res.end(`<?xml version="1.0" encoding="UTF-8"?><Error><Code>${code}</Code><Message>${xmlEscape(message)}</Message>${fields}</Error>`);
}

const hmac = (key, text) => createHmac('sha256', key).update(text, 'utf8').digest();
const sha256Hex = (data) => createHash('sha256').update(data).digest('hex');
const rfc3986 = (s) => encodeURIComponent(s).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());

function canonicalUri(rawPath) {
  return rawPath.split('/').map((seg) => {
    try {
      return rfc3986(decodeURIComponent(seg));
    } catch {
      return rfc3986(seg);
    }
  }).join('/');
}

function canonicalQuery(search) {
  return [...new URLSearchParams(search)]
    .map(([k, v]) => [rfc3986(k), rfc3986(v)])
    .sort(([a, x], [b, y]) => (a < b ? -1 : a > b ? 1 : x < y ? -1 : x > y ? 1 : 0))
    .map((p) => p.join('='))
    .join('&');
}

function parseAuthorization(header) {
  const m = /^AWS4-HMAC-SHA256 Credential=([^,\s]+),\s*SignedHeaders=([^,\s]+),\s*Signature=([0-9a-f]{64})$/.exec(header || '');
  if (!m) return null;
  const [accessKeyId, date, region, service, terminal] = m[1].split('/');
  return { accessKeyId, date, region, service, terminal, signedHeaders: m[2].split(';'), signature: m[3] };
}

const parseAmzDate = (d) => {
  const m = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/.exec(d || '');
  return m ? Date.UTC(+m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : NaN;
};

// Checks a request's signature; answers null when good, else [status, code, message].
export function verifySignature({ method, rawUrl, headers, body, credentials, region = 'auto', now = Date.now() }) {
  const auth = parseAuthorization(headers.authorization);
  if (!auth) return [400, 'AuthorizationHeaderMalformed', 'The authorization header is malformed.'];
  const secret = credentials[auth.accessKeyId];
  if (secret === undefined) return [403, 'InvalidAccessKeyId', 'The AWS Access Key Id you provided does not exist in our records.'];
  const amzDate = headers['x-amz-date'];
  const at = parseAmzDate(amzDate);
  if (Number.isNaN(at)) return [403, 'AccessDenied', 'X-Amz-Date is missing or malformed.'];
  if (Math.abs(now - at) > 15 * 60 * 1000) return [403, 'RequestTimeTooSkewed', 'The difference between the request time and the current time is too large.'];
  if (auth.date !== amzDate.slice(0, 8) || auth.region !== region || auth.service !== 's3' || auth.terminal !== 'aws4_request') {
    return [400, 'AuthorizationHeaderMalformed', 'The authorization header is malformed; the credential scope is wrong.'];
  }
  if (!auth.signedHeaders.includes('host')) return [403, 'AccessDenied', 'Host must be a signed header.'];
  const payloadHash = headers['x-amz-content-sha256'];
  if (!payloadHash) return [400, 'InvalidRequest', 'Missing required header for this request: x-amz-content-sha256'];
  if (payloadHash !== 'UNSIGNED-PAYLOAD' && payloadHash !== sha256Hex(body)) {
    return [400, 'XAmzContentSHA256Mismatch', "The provided 'x-amz-content-sha256' header does not match what was computed."];
  }
  const q = rawUrl.indexOf('?');
  const path = q < 0 ? rawUrl : rawUrl.slice(0, q);
  const search = q < 0 ? '' : rawUrl.slice(q + 1);
  const canonicalHeaders = auth.signedHeaders
    .map((h) => h + ':' + String(headers[h] ?? '').trim().replace(/\s+/g, ' ') + '\n').join('');
  const canonicalRequest = [method, canonicalUri(path), canonicalQuery(search), canonicalHeaders,
    auth.signedHeaders.join(';'), payloadHash].join('\n');
  const scope = [auth.date, auth.region, auth.service, auth.terminal].join('/');
  const stringToSign = ['AWS4-HMAC-SHA256', amzDate, scope, sha256Hex(canonicalRequest)].join('\n');
  let key = hmac('AWS4' + secret, auth.date);
  for (const part of [auth.region, auth.service, 'aws4_request']) key = hmac(key, part);
  const expected = createHmac('sha256', key).update(stringToSign, 'utf8').digest();
  const given = Buffer.from(auth.signature, 'hex');
  if (given.length !== expected.length || !timingSafeEqual(given, expected)) {
    return [403, 'SignatureDoesNotMatch', 'The request signature we calculated does not match the signature you provided. Check your key and signing method.'];
  }
  return null;
}

function rangeOf(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(header || '');
  if (!m || size === 0) return null;
  let start = m[1] === '' ? Math.max(0, size - Number(m[2])) : Number(m[1]);
  let end = m[1] === '' || m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
  return start <= end && start < size ? [start, end] : null;
}

export async function startS3Standin({ credentials = { AKIDSTANDIN: 'standin-secret' }, buckets = ['clips'], publicBuckets = [], corsOrigins = [] } = {}) {
  const tls = loopbackCert();
  const objects = new Map();
  const requests = [];
  const scripted = [];
  const bucketSet = new Set(buckets);
  const publicSet = new Set(publicBuckets);

  async function handle(req, res) {
    const body = await readBody(req);
    const url = new URL(req.url, 'https://127.0.0.1');
    const [, bucket = '', ...rest] = url.pathname.split('/');
    const key = decodeURIComponent(rest.join('/'));
    requests.push({ method: req.method, path: req.url, headers: req.headers, bytes: body.length });
    const origin = req.headers.origin;
    if (origin && corsOrigins.includes(origin)) {
      res.setHeader('access-control-allow-origin', origin);
      res.setHeader('access-control-expose-headers', 'ETag');
    }
    if (req.method === 'OPTIONS') {
      if (!origin || !corsOrigins.includes(origin)) return s3Error(res, 403, 'AccessForbidden', 'CORSResponse: This CORS request is not allowed.');
      // an AllowedHeaders ["*"] rule answers with the headers asked for, as the store does (a literal "*" never covers Authorization)
      res.writeHead(204, { 'access-control-allow-methods': 'PUT, GET', 'access-control-allow-headers': req.headers['access-control-request-headers'] || '*', 'access-control-max-age': '3600' });
      return res.end();
    }
    const signed = !!req.headers.authorization;
    if (signed) {
      const fault = verifySignature({ method: req.method, rawUrl: req.url, headers: req.headers, body, credentials });
      if (fault) return s3Error(res, ...fault);
    }
    if (scripted.length) {
      const { status } = scripted.shift();
      return s3Error(res, status, status === 429 ? 'SlowDown' : 'InternalError', 'Scripted failure.');
    }
    if (!bucketSet.has(bucket)) return s3Error(res, 404, 'NoSuchBucket', 'The specified bucket does not exist.', { BucketName: bucket });
    if (req.method === 'PUT') {
      if (!signed) return s3Error(res, 403, 'AccessDenied', 'Access Denied');
      if (!key) return s3Error(res, 400, 'InvalidRequest', 'An object key is required.');
      const etag = '"' + createHash('md5').update(body).digest('hex') + '"';
      objects.set(bucket + '/' + key, { body, contentType: req.headers['content-type'] || 'binary/octet-stream', etag, uploaded: new Date() });
      res.writeHead(200, { etag });
      return res.end();
    }
    if (req.method === 'GET' || req.method === 'HEAD') {
      if (!signed && !publicSet.has(bucket)) return s3Error(res, 403, 'AccessDenied', 'Access Denied');
      const obj = objects.get(bucket + '/' + key);
      if (!obj) return s3Error(res, 404, 'NoSuchKey', 'The specified key does not exist.', { Key: key });
      const range = req.headers.range ? rangeOf(req.headers.range, obj.body.length) : null;
      const part = range ? obj.body.subarray(range[0], range[1] + 1) : obj.body;
      const headers = { 'content-type': obj.contentType, etag: obj.etag, 'accept-ranges': 'bytes', 'content-length': part.length };
      if (range) headers['content-range'] = `bytes ${range[0]}-${range[1]}/${obj.body.length}`;
      res.writeHead(range ? 206 : 200, headers);
      return res.end(req.method === 'HEAD' ? undefined : part);
    }
    return s3Error(res, 405, 'MethodNotAllowed', 'The specified method is not allowed against this resource.');
  }

  const server = createServer({ key: tls.key, cert: tls.cert }, (req, res) => {
    handle(req, res).catch((err) => s3Error(res, 500, 'InternalError', err.message));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `https://127.0.0.1:${server.address().port}`;
  const standinFetch = trustingFetch(tls.cert);

  return {
    origin,
    endpoint: origin,
    publicBase: (bucket) => origin + '/' + bucket,
    ca: tls.cert,
    fetch: standinFetch,
    requests,
    objects,
    getObject: (bucket, key) => objects.get(bucket + '/' + key) || null,
    putObject(bucket, key, body, contentType = 'application/octet-stream') {
      objects.set(bucket + '/' + key, { body: Buffer.from(body), contentType, etag: '"x"', uploaded: new Date() });
    },
    listObjects: (bucket) => [...objects.entries()]
      .filter(([k]) => k.startsWith(bucket + '/'))
      .map(([k, o]) => ({ key: k.slice(bucket.length + 1), size: o.body.length, uploaded: o.uploaded.toISOString() })),
    failNext(status, times = 1) {
      for (let i = 0; i < times; i++) scripted.push({ status });
    },
    makePublic: (bucket) => publicSet.add(bucket),
    reset() {
      requests.length = 0;
      scripted.length = 0;
    },
    async close() {
      await standinFetch.close();
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

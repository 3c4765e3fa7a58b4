// Page-side fetch over the host's HTTP client: create, send, read the body in chunks, cancel.
import { invoke as coreInvoke } from './core.js';
import { HTTP_CANCEL, HTTP_CANCEL_BODY, HTTP_FETCH, HTTP_READ_BODY, HTTP_SEND } from './host.js';

const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

export function cancellationError(signal) {
  if (signal && signal.reason !== undefined) return signal.reason;
  return new DOMException('The operation was aborted.', 'AbortError');
}

function toBytes(answer) {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (ArrayBuffer.isView(answer)) return new Uint8Array(answer.buffer, answer.byteOffset, answer.byteLength);
  if (Array.isArray(answer)) return Uint8Array.from(answer);
  throw new Error('unexpected body chunk from the host');
}

// A failed connection, TLS or transfer rejects as the page's own fetch does: a TypeError, here
// carrying the native message.
export function networkError(err) {
  const e = new TypeError(err && err.message ? err.message : String(err));
  e.cause = err;
  return e;
}

// A chunk answer: data followed by one marker byte, 1 on the final, empty read.
export function splitChunk(answer) {
  const bytes = toBytes(answer);
  if (bytes.length === 0) return { data: bytes, done: true };
  return { data: bytes.subarray(0, bytes.length - 1), done: bytes[bytes.length - 1] === 1 };
}

// A response that keeps the native final URL, also in its clones.
function withUrl(res, url) {
  const clone = res.clone.bind(res);
  Object.defineProperty(res, 'url', { value: url, configurable: true });
  Object.defineProperty(res, 'clone', { value: () => withUrl(clone(), url), configurable: true });
  return res;
}

export function makeHttp({ invoke = coreInvoke } = {}) {
  // Beside the usual options, `timeout` (milliseconds) lengthens or shortens the host's time
  // limit for the whole exchange.
  async function fetch(input, init = {}) {
    const { signal, timeout, ...options } = init ?? {};
    if (signal?.aborted) throw cancellationError(signal);

    // The platform's own request rules shape the headers and the body bytes.
    const req = new Request(input, options);
    const buffer = await req.arrayBuffer();
    const headers = [...req.headers];
    if (signal?.aborted) throw cancellationError(signal);

    const args = { method: req.method, url: req.url, headers };
    if (Number.isInteger(timeout) && timeout > 0) args.timeout = timeout;
    const requestId = buffer.byteLength
      ? await invoke(HTTP_FETCH, args, { body: new Uint8Array(buffer) })
      : await invoke(HTTP_FETCH, args);

    let responseId = null;
    let bodyController = null;
    let finished = false;
    let rejectSend = null;
    const onAbort = () => {
      if (finished) return;
      finished = true;
      const err = cancellationError(signal);
      invoke(HTTP_CANCEL, { rid: requestId }).catch(() => {});
      if (rejectSend) rejectSend(err);
      if (bodyController) {
        try {
          bodyController.error(err);
        } catch {}
      }
      if (responseId !== null) invoke(HTTP_CANCEL_BODY, { rid: responseId }).catch(() => {});
    };
    const finish = () => {
      finished = true;
      signal?.removeEventListener('abort', onAbort);
    };
    signal?.addEventListener('abort', onAbort);
    if (signal?.aborted) onAbort();

    let head;
    try {
      head = await new Promise((resolve, reject) => {
        rejectSend = reject;
        if (finished) return reject(cancellationError(signal));
        invoke(HTTP_SEND, { rid: requestId }).then(resolve, (err) => reject(networkError(err)));
      });
    } catch (err) {
      finish();
      throw err;
    }
    rejectSend = null;
    responseId = head.rid;
    if (signal?.aborted) {
      // aborted while the answer was on its way
      invoke(HTTP_CANCEL_BODY, { rid: responseId }).catch(() => {});
      throw cancellationError(signal);
    }

    if (NULL_BODY_STATUSES.has(head.status)) {
      finish();
      invoke(HTTP_CANCEL_BODY, { rid: responseId }).catch(() => {});
      return withUrl(new Response(null, { status: head.status, statusText: head.statusText, headers: head.headers }), head.url);
    }

    const body = new ReadableStream({
      start(controller) {
        bodyController = controller;
      },
      async pull(controller) {
        let chunk;
        try {
          chunk = splitChunk(await invoke(HTTP_READ_BODY, { rid: responseId }, { raw: true }));
        } catch (err) {
          if (finished && signal?.aborted) return;
          finish();
          controller.error(networkError(err));
          return;
        }
        if (finished && signal?.aborted) return;
        if (chunk.data.length) controller.enqueue(chunk.data);
        if (chunk.done) {
          finish();
          controller.close();
        }
      },
      cancel() {
        if (finished) return;
        finish();
        invoke(HTTP_CANCEL_BODY, { rid: responseId }).catch(() => {});
      },
    });

    let res;
    try {
      res = new Response(body, { status: head.status, statusText: head.statusText, headers: head.headers });
    } catch (err) {
      finish();
      invoke(HTTP_CANCEL_BODY, { rid: responseId }).catch(() => {});
      throw err;
    }
    return withUrl(res, head.url);
  }

  return { fetch };
}

export const { fetch } = makeHttp();

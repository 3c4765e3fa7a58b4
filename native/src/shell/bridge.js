// The host's page-side interface object, injected at document start into the window's top
// document. Command calls travel as JSON text to the host's relay, which alone reaches the host's
// message channel (see relay.js); calls that carry or return raw bytes travel as a POST to the
// host's own scheme. The host fills in the constants.
(() => {
  'use strict';
  const TOKEN = '@TOKEN@';
  const ORIGIN = '@ORIGIN@';
  const IPC_PATH = '@IPC_PATH@';
  const CALL = '@CALL_EVENT@';
  const ANSWER = '@ANSWER_EVENT@';
  // only the app's pages: the host never lets the window show another document of its origin
  if (window.location.origin !== ORIGIN || document.contentType !== 'text/html' || window.__VELLUMRY__) return;
  const pageFetch = window.fetch.bind(window);
  const toError = (e) => (e instanceof Error ? e : new Error(String(e)));
  const dispatch = EventTarget.prototype.dispatchEvent.bind(window);
  const PageEvent = CustomEvent;
  const parse = JSON.parse;
  const stringify = JSON.stringify;

  const waiting = new Map();
  let nextCall = 1;
  window.addEventListener(
    ANSWER,
    (e) => {
      const text = e.detail;
      if (typeof text !== 'string') return;
      const at = text.indexOf(':');
      const id = Number(text.slice(0, at));
      const call = waiting.get(id);
      if (at < 1 || !call) return;
      waiting.delete(id);
      const body = text.slice(at + 2);
      if (text[at + 1] !== 'v') return call.reject(new Error(body));
      try {
        call.resolve(parse(body));
      } catch (err) {
        call.reject(toError(err));
      }
    },
    true,
  );

  // {cmd, args} to the relay; answers once the host has.
  function post(message) {
    return new Promise((resolve, reject) => {
      const text = stringify(message);
      const id = nextCall++;
      waiting.set(id, { resolve, reject });
      dispatch(new PageEvent(CALL, { detail: `${id}:${text}` }));
    });
  }

  function bytesOf(body) {
    if (body == null) return new Uint8Array(0);
    if (body instanceof Uint8Array) return body;
    if (body instanceof ArrayBuffer) return new Uint8Array(body);
    if (ArrayBuffer.isView(body)) return new Uint8Array(body.buffer, body.byteOffset, body.byteLength);
    if (Array.isArray(body)) return Uint8Array.from(body);
    if (typeof body === 'string') return new TextEncoder().encode(body);
    throw new TypeError('the body must be bytes');
  }

  async function invokeBytes(cmd, args, body) {
    const res = await pageFetch(ORIGIN + IPC_PATH + encodeURIComponent(cmd), {
      method: 'POST',
      cache: 'no-store',
      headers: {
        'Content-Type': 'application/octet-stream',
        'X-Vellumry-Token': TOKEN,
        'X-Vellumry-Args': encodeURIComponent(JSON.stringify(args)),
      },
      body: bytesOf(body),
    });
    if (!res.ok) throw new Error(await res.text());
    const type = res.headers.get('Content-Type') || '';
    return type.startsWith('application/json') ? res.json() : res.arrayBuffer();
  }

  // invoke(command, args, {body, raw}): a body or raw: true takes the byte channel, whose byte
  // answers arrive as an ArrayBuffer.
  async function invoke(cmd, args, options) {
    if (typeof cmd !== 'string' || !cmd) throw new TypeError('a command name is needed');
    const a = args == null ? {} : args;
    const o = options || {};
    if (o.body !== undefined || o.raw) return invokeBytes(cmd, a, o.body);
    try {
      return await post({ cmd, args: a });
    } catch (e) {
      throw toError(e);
    }
  }

  const callbacks = new Map();
  let nextHandler = 1;

  async function listen(event, callback) {
    const handler = nextHandler++;
    callbacks.set(handler, callback);
    let eventId;
    try {
      eventId = await invoke('event:listen', { event, handler });
    } catch (e) {
      callbacks.delete(handler);
      throw e;
    }
    return () => {
      callbacks.delete(handler);
      return invoke('event:unlisten', { event, eventId });
    };
  }

  function deliver(handler, message) {
    const callback = callbacks.get(handler);
    if (typeof callback === 'function') {
      try {
        callback(message);
      } catch (e) {
        setTimeout(() => {
          throw e;
        });
      }
    }
  }

  const frozen = (o) => Object.freeze(o);
  const api = frozen({
    core: frozen({
      invoke,
      listen,
      emit: (event, payload) => invoke('event:emit', { event, payload }),
      emitTo: (target, event, payload) => invoke('event:emit_to', { target, event, payload }),
      _deliver: deliver,
    }),
    opener: frozen({ openUrl: (url, app) => invoke('opener:open_url', { url: String(url), with: app }) }),
    clipboard: frozen({
      writeText: (text) => invoke('clipboard:write_text', { text: text == null ? '' : String(text) }),
      readText: () => invoke('clipboard:read_text', {}),
    }),
    dialog: frozen({ save: (options) => invoke('dialog:save', options || {}) }),
    fs: frozen({
      writeFile: (path, data, options) =>
        invoke('fs:write_file', { path: String(path), options: options || {} }, { body: bytesOf(data) }),
      open: (path, options) => invoke('fs:open', { path: String(path), options: options || {} }),
      // {close: true} closes the file once this write is done; close(rid) closes it alone.
      write: (rid, data, options) =>
        invoke('fs:write', { rid, close: Boolean(options && options.close) }, { body: bytesOf(data) }),
      close: (rid) => invoke('fs:write', { rid, close: true }, { body: new Uint8Array(0) }),
    }),
    http: frozen({
      fetch: (request, body) => invoke('http:fetch', request, { body: body == null ? undefined : bytesOf(body) }),
      send: (rid) => invoke('http:fetch_send', { rid }),
      readBody: (rid) => invoke('http:fetch_read_body', { rid }, { raw: true }),
      cancel: (rid) => invoke('http:fetch_cancel', { rid }),
      cancelBody: (rid) => invoke('http:fetch_cancel_body', { rid }),
    }),
    log: frozen({
      log: (level, message) => invoke('log:log', { level, message: String(message) }),
    }),
  });
  Object.defineProperty(window, '__VELLUMRY__', { value: api, enumerable: false, configurable: false, writable: false });
})();

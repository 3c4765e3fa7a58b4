// A stand-in of the native host's page-side interface object for engine tests: the same command
// names, argument shapes and answers (JSON, or ArrayBuffer for byte answers), with the HTTP plug-in
// doing real requests over loopback, a scripted save panel, a file system rooted in a folder and a
// clipboard that only writes.
import { request as httpRequest } from 'node:http';
import { mkdir, writeFile } from 'node:fs/promises';
import { dirname, resolve, sep } from 'node:path';

function toArrayBuffer(bytes) {
  const u = Uint8Array.from(bytes);
  return u.buffer;
}

export function makeHostStandin({ httpScope = [], fsRoot = null, savePanel = async () => null } = {}) {
  const calls = [];
  const clipboard = [];
  const requests = new Map();
  const responses = new Map();
  let nextId = 1;

  const allowed = (url) => {
    try {
      const u = new URL(url);
      return httpScope.some((origin) => u.origin === origin);
    } catch {
      return false;
    }
  };

  function send(rid) {
    const entry = requests.get(rid);
    if (!entry) throw new Error(`unknown request id ${rid}`);
    return new Promise((done, fail) => {
      let redirects = 0;
      const go = (url, method, body) => {
        const req = httpRequest(url, { method, headers: Object.fromEntries(entry.headers) }, (res) => {
          if ([301, 302, 303, 307, 308].includes(res.statusCode) && res.headers.location && redirects++ < 20) {
            res.resume();
            const next = new URL(res.headers.location, url).href;
            if (!allowed(next)) return fail(new Error(`url not allowed on the configured scope: ${next}`));
            const keep = res.statusCode === 307 || res.statusCode === 308;
            return go(next, keep ? method : 'GET', keep ? body : null);
          }
          const responseId = nextId++;
          responses.set(responseId, { res, iter: res[Symbol.asyncIterator]() });
          const headers = [];
          for (let i = 0; i < res.rawHeaders.length; i += 2) headers.push([res.rawHeaders[i].toLowerCase(), res.rawHeaders[i + 1]]);
          done({ status: res.statusCode, statusText: res.statusMessage, url, headers, rid: responseId });
        });
        entry.req = req;
        req.on('error', (e) => fail(new Error(entry.cancelled ? 'request cancelled' : e.message)));
        req.end(body && body.length ? Buffer.from(body) : undefined);
      };
      go(entry.url, entry.method, entry.body);
    });
  }

  async function readBody(rid) {
    const r = responses.get(rid);
    if (!r) throw new Error(`unknown response id ${rid}`);
    const { value, done } = await r.iter.next();
    if (done) {
      responses.delete(rid);
      return toArrayBuffer([1]);
    }
    return toArrayBuffer([...value, 0]);
  }

  const commands = {
    'http:fetch': (args, body) => {
      if (!allowed(args.url)) throw new Error(`url not allowed on the configured scope: ${args.url}`);
      const rid = nextId++;
      requests.set(rid, { url: args.url, method: args.method || 'GET', headers: args.headers || [], body: body ?? args.data ?? null });
      return rid;
    },
    'http:fetch_send': (args) => send(args.rid),
    'http:fetch_read_body': (args) => readBody(args.rid),
    'http:fetch_cancel': (args) => {
      const e = requests.get(args.rid);
      if (e) {
        e.cancelled = true;
        e.req?.destroy();
      }
      return null;
    },
    'http:fetch_cancel_body': (args) => {
      const r = responses.get(args.rid);
      r?.res.destroy();
      responses.delete(args.rid);
      return null;
    },
    'dialog:save': (args) => savePanel(args),
    'fs:write_file': async (args, body) => {
      const target = resolve(fsRoot, '.' + sep + args.path);
      if (!fsRoot || !target.startsWith(resolve(fsRoot) + sep)) throw new Error(`path not allowed on the configured scope: ${args.path}`);
      await mkdir(dirname(target), { recursive: true });
      await writeFile(target, body ?? new Uint8Array());
      return null;
    },
    'clipboard:write_text': (args) => {
      clipboard.push(args.text);
      return null;
    },
  };

  const api = {
    core: {
      async invoke(cmd, args = {}, options = {}) {
        const body = options?.body === undefined ? undefined : Uint8Array.from(options.body);
        calls.push({ cmd, args: structuredClone(args), body, raw: Boolean(options?.raw) });
        const run = commands[cmd];
        if (!run) throw `command ${cmd} not allowed on window "main"`;
        return run(args, body);
      },
    },
  };
  return { api, calls, clipboard, liveCount: () => requests.size + responses.size, responses };
}

// The repository host's REST client: single files, folders, trees and the atomic multi-file commit.
/* global __SERVICES__ */
import { BLOB_BATCH, blobAnswers, blobQuery, fileAnswers, fileQuery } from './githubBlobs.js';
import { headAnswer, headQuery } from './githubHead.js';
import { pool } from '../lib/pool.js';
import { gitBlobId } from '../lib/gitBlob.js';

const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
export const DEFAULT_API_BASE = 'https://' + (SERVICES.githubApi || 'api.github.com');

const API_VERSION = '2022-11-28';
const BLOB_MODE = '100644';

// The repository or branch behind the settings is missing or out of the token's reach.
export const REPO_UNREACHABLE = 'GH_REPO_UNREACHABLE';
// The host refused for a rate limit; the error carries `rateLimit` {resetAt} (ms, or null when unknown).
export const RATE_LIMITED = 'GH_RATE_LIMIT';
// A request that got no answer within the client's time limit.
export const TIMED_OUT = 'GH_TIMEOUT';
// The caller's signal stopped the operation.
export const CANCELLED = 'ABORTED';
// The branch update was sent, its answer lost, and the branch could not be read to learn whether it moved.
export const UNCONFIRMED = 'GH_UNCONFIRMED';
export const DEFAULT_TIMEOUT_MS = 60000;
// A large upload on a slow line gets longer: a second more for every 32 KB it carries.
const SLOW_LINE_BYTES_PER_S = 32 * 1024;
// Blob reads in flight when a batched query could not give a file in full.
const BLOB_READS_IN_FLIGHT = 8;

// --- text and base64 ---------------------------------------------------------

function bytesToBase64(bytes) {
  let out = '';
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) {
    out += String.fromCharCode.apply(null, bytes.subarray(i, i + step));
  }
  return btoa(out);
}

function base64ToBytes(b64) {
  const bin = atob(String(b64 || '').replace(/\s+/g, ''));
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i += 1) bytes[i] = bin.charCodeAt(i);
  return bytes;
}

export const utf8ToBase64 = (text) => bytesToBase64(new TextEncoder().encode(String(text ?? '')));
export const base64ToUtf8 = (b64) => new TextDecoder().decode(base64ToBytes(b64));
const stripWs = (s) => String(s ?? '').replace(/\s+/g, '');

// The git blob id of UTF-8 text, as the host names the blob it stores for it.
export const textBlobSha = (text) => gitBlobId(new TextEncoder().encode(String(text ?? '')));

// --- errors --------------------------------------------------------------------

// Every failure of this client says where it came from.
const SERVICE = 'github';
function fromHost(err) {
  try { err.service = SERVICE; } catch {}
  return err;
}

function failure(message, code) {
  const err = new Error(message);
  err.code = code;
  return fromHost(err);
}

// A 403 or 429 that is a rate limit (primary: no requests left; secondary: a retry-after), with its reset.
function rateLimitOf(status, headers, message, now = Date.now()) {
  if (status !== 403 && status !== 429) return null;
  const header = (name) => (headers && typeof headers.get === 'function' ? headers.get(name) : null);
  const remaining = header('x-ratelimit-remaining');
  const after = header('retry-after');
  const retryAfter = after != null && after !== '' ? Number(after) : NaN;
  const reset = Number(header('x-ratelimit-reset'));
  if (remaining !== '0' && !Number.isFinite(retryAfter) && !/rate limit/i.test(message)) return null;
  if (Number.isFinite(retryAfter)) return { resetAt: now + retryAfter * 1000 };
  return { resetAt: remaining === '0' && reset > 0 ? reset * 1000 : null };
}

function hostError(status, body, headers) {
  const message = body && typeof body === 'object' && typeof body.message === 'string' && body.message
    ? body.message : 'GitHub ' + status;
  const err = fromHost(new Error(message));
  err.status = status;
  const limit = rateLimitOf(status, headers, message);
  if (limit) {
    err.code = RATE_LIMITED;
    err.rateLimit = limit;
  }
  return err;
}

// A failure after which the host may still have acted: no answer at all, or a server-side error.
const answerLost = (err) => !err?.status || err.status >= 500;

export function isFastForwardConflict(err) {
  if (!err || (err.status !== 409 && err.status !== 422)) return false;
  const m = String(err.message || '').toLowerCase();
  return m.includes('fast forward') || m.includes('reference cannot be updated')
    || m.includes('reference update failed') || m.includes('but expected');
}

const encodePath = (path) => String(path).split('/').map(encodeURIComponent).join('/');
const enc = encodeURIComponent;

// --- the client ----------------------------------------------------------------

function pickFetch(given) {
  if (typeof given === 'function') return given;
  if (typeof globalThis.fetch === 'function') return (...args) => globalThis.fetch(...args);
  return () => Promise.reject(new TypeError('fetch is not available'));
}

// settings: {owner, repo, branch, token, apiBase?}; options: a fetch function or {fetch, apiBase,
// timeoutMs (each request's time limit), signal (stops every request of this client)}.
export function makeGithub(settings = {}, options = {}) {
  const opts = typeof options === 'function' ? { fetch: options } : (options || {});
  const fetchFn = pickFetch(opts.fetch || settings.fetch);
  const timeoutMs = Number(opts.timeoutMs) > 0 ? Number(opts.timeoutMs) : DEFAULT_TIMEOUT_MS;
  const outer = opts.signal || null;
  const base = String(opts.apiBase || settings.apiBase || DEFAULT_API_BASE).replace(/\/+$/, '');
  const owner = String(settings.owner || '');
  const repo = String(settings.repo || '');
  const branch = String(settings.branch || 'main');
  const token = String(settings.token || '');

  const repoBase = base + '/repos/' + enc(owner) + '/' + enc(repo);
  const contentsUrl = (path) => repoBase + '/contents/' + encodePath(path);
  const readUrl = (path) => contentsUrl(path) + '?ref=' + enc(branch);

  // One request within the time limit; resolves {status, ok, body, headers} for every HTTP answer, rejects
  // when the host is unreachable, silent too long, or the caller cancelled. `detached` ignores the caller's
  // signal: a read that must learn the truth after a cancel.
  async function call(method, url, body, { read = false, detached = false } = {}) {
    const init = {
      method,
      headers: {
        Authorization: 'Bearer ' + token,
        Accept: 'application/vnd.github+json',
        'X-GitHub-Api-Version': API_VERSION,
      },
    };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    if (read) init.cache = 'no-store';
    const signal = detached ? null : outer;
    const ctl = new AbortController();
    let timedOut = false;
    const stop = () => ctl.abort();
    const limit = timeoutMs + Math.floor((init.body ? init.body.length : 0) / SLOW_LINE_BYTES_PER_S) * 1000;
    const timer = setTimeout(() => { timedOut = true; stop(); }, limit);
    if (signal?.aborted) stop();
    else signal?.addEventListener('abort', stop, { once: true });
    init.signal = ctl.signal;
    // a fetch that ignores its signal still lets go of the caller
    const gone = new Promise((_, reject) => {
      if (ctl.signal.aborted) reject(new Error('aborted'));
      else ctl.signal.addEventListener('abort', () => reject(new Error('aborted')), { once: true });
    });
    gone.catch(() => {});
    try {
      const res = await Promise.race([fetchFn(url, init), gone]);
      let parsed = null;
      let text = '';
      try { text = await Promise.race([res.text(), gone]); } catch (err) { if (ctl.signal.aborted) throw err; }
      if (text) {
        try { parsed = JSON.parse(text); } catch { parsed = null; }
      }
      return { status: res.status, ok: res.status >= 200 && res.status < 300, body: parsed, headers: res.headers };
    } catch (err) {
      if (timedOut) throw failure('GitHub did not answer within ' + Math.round(limit / 1000) + ' s (' + method + ' ' + url.replace(base, '') + ')', TIMED_OUT);
      if (signal?.aborted) {
        const cancelled = failure('Cancelled', CANCELLED);
        cancelled.name = 'AbortError';
        throw cancelled;
      }
      throw fromHost(err);
    } finally {
      clearTimeout(timer);
      signal?.removeEventListener('abort', stop);
    }
  }

  async function request(method, url, body, flags) {
    const r = await call(method, url, body, flags);
    if (!r.ok) throw hostError(r.status, r.body, r.headers);
    return r.body;
  }

  // A 404 from the contents interface means "no such file" only when the repository and branch exist.
  async function missing(r) {
    const probe = await call('GET', repoBase + '/git/ref/heads/' + encodePath(branch), undefined, { read: true });
    if (probe.ok || probe.status === 409) return null; // 409: the repository exists but is still empty
    if (probe.status === 404) {
      const err = fromHost(new Error('GitHub has no repository ' + owner + '/' + repo + ' with a branch "' + branch
        + '" that this token can reach. Check the repository, the branch and the token’s access in Settings.'));
      err.status = 422;
      err.code = REPO_UNREACHABLE;
      err.hostStatus = r.status;
      throw err;
    }
    throw hostError(probe.status, probe.body, probe.headers);
  }

  async function readContents(path) {
    const r = await call('GET', readUrl(path), undefined, { read: true });
    if (r.status === 404) return missing(r);
    if (!r.ok) throw hostError(r.status, r.body, r.headers);
    return r.body;
  }

  async function getBlob(sha) {
    return request('GET', repoBase + '/git/blobs/' + enc(sha), undefined, { read: true });
  }

  // Inline content when the host gives it; the blob otherwise (files above the inline limit).
  async function fileBase64(file) {
    const inline = typeof file.content === 'string' ? stripWs(file.content) : '';
    const size = Number(file.size) || 0;
    if (file.encoding !== 'none' && (inline || size === 0)) return inline;
    const blob = await getBlob(file.sha);
    const data = blob && typeof blob.content === 'string' ? stripWs(blob.content) : '';
    if (!data && (Number(blob?.size) || size) > 0) {
      const err = new Error('could not read the content of ' + (file.path || file.sha));
      err.status = 422;
      throw err;
    }
    return data;
  }

  function notAFile(path) {
    const err = new Error(path + ' is a folder, not a file');
    err.status = 422;
    return err;
  }

  async function getFile(path) {
    const file = await readContents(path);
    if (file == null) return null;
    if (Array.isArray(file) || file.type !== 'file') throw notAFile(path);
    return { sha: file.sha, content: base64ToUtf8(await fileBase64(file)), size: Number(file.size) || 0 };
  }

  // Files of the branch in one query, as they stand at one commit of it: path -> {sha, content, size},
  // or null where there is no file. A file the answer does not hold in full, or every one when the host
  // would not answer the query, is read through the contents interface as getFile reads it.
  async function getFiles(paths) {
    const body = await queryHost(fileQuery(owner, repo, branch, paths));
    const got = (body && fileAnswers(body, paths)) || new Map();
    return new Map(await Promise.all(paths.map(async (p) => [p, got.has(p) ? got.get(p) : await getFile(p)])));
  }

  async function getBinary(path) {
    const file = await readContents(path);
    if (file == null) return null;
    if (Array.isArray(file) || file.type !== 'file') throw notAFile(path);
    return { base64: await fileBase64(file), sha: file.sha };
  }

  async function listDir(path) {
    const list = await readContents(path);
    if (!Array.isArray(list)) return [];
    return list.map((e) => ({ name: e.name, path: e.path, sha: e.sha, type: e.type }));
  }

  // A folder's entries through the trees interface, which lists any number of them (the contents
  // listing stops at 1,000): the parent's listing names the folder's tree, then that tree is read.
  // Answers null when there is no such folder, and {sha, entries: null} in one request when the
  // folder's tree is still `unless`; otherwise {sha, entries: [{name, path, sha, type, size}]}.
  async function listFolder(path, { unless } = {}) {
    const clean = String(path || '').replace(/^\/+|\/+$/g, '');
    if (!clean) return null;
    const cut = clean.lastIndexOf('/');
    const list = await readContents(cut < 0 ? '' : clean.slice(0, cut));
    const name = clean.slice(cut + 1);
    const dir = Array.isArray(list) ? list.find((e) => e.name === name && e.type === 'dir') : null;
    if (!dir?.sha) return null;
    if (unless && dir.sha === unless) return { sha: dir.sha, entries: null };
    const tree = await request('GET', repoBase + '/git/trees/' + enc(dir.sha), undefined, { read: true });
    if (tree?.truncated) {
      const err = fromHost(new Error('GitHub cut the listing of ' + clean + ' short, so not every file in it could be listed.'));
      err.status = 422;
      throw err;
    }
    const entries = (Array.isArray(tree?.tree) ? tree.tree : [])
      .filter((e) => e.type === 'blob' || e.type === 'tree')
      .map((e) => ({ name: e.path, path: clean + '/' + e.path, sha: e.sha, type: e.type === 'tree' ? 'dir' : 'file', size: Number(e.size) || 0 }));
    return { sha: dir.sha, entries };
  }

  // A GraphQL query of the host: its JSON answer, or null when the host would not answer it (no query
  // interface, a server error). A dead token, a rate limit (of the request or inside the answer), a
  // cancel or no answer at all fails it.
  async function queryHost(query) {
    const r = await call('POST', base + '/graphql', { query });
    if (!r.ok) {
      const err = hostError(r.status, r.body, r.headers);
      if (r.status === 401 || err.code === RATE_LIMITED) throw err;
      return null;
    }
    const limited = (Array.isArray(r.body?.errors) ? r.body.errors : []).find((e) => e?.type === 'RATE_LIMITED');
    if (limited) {
      const err = hostError(403, { message: String(limited.message || 'API rate limit exceeded') }, r.headers);
      err.code = RATE_LIMITED;
      err.rateLimit = err.rateLimit || { resetAt: null };
      throw err;
    }
    return r.body;
  }

  // One batched query: sha -> text for the blobs it holds in full; a refused query leaves every blob of
  // the batch to the blob interface.
  async function queryTexts(shas) {
    const body = await queryHost(blobQuery(owner, repo, shas));
    return (body && blobAnswers(body, shas).texts) || new Map();
  }

  async function blobText(sha) {
    try {
      const blob = await getBlob(sha);
      return { text: base64ToUtf8(blob?.content) };
    } catch (err) {
      if (err?.status === 401 || err?.code === CANCELLED) throw err;
      if (err?.status === 404) return { missing: true };
      return { error: err };
    }
  }

  // The UTF-8 text of many blobs by sha: batched queries, then the blob interface for what they did not
  // hold in full (truncated, binary or refused). Answers sha -> {text} | {missing: true} | {error}.
  async function readTexts(shas) {
    const want = [...new Set(shas || [])];
    const out = new Map();
    const rest = [];
    for (let i = 0; i < want.length; i += BLOB_BATCH) {
      const batch = want.slice(i, i + BLOB_BATCH);
      const texts = await queryTexts(batch);
      for (const sha of batch) {
        if (texts.has(sha)) out.set(sha, { text: texts.get(sha) });
        else rest.push(sha);
      }
    }
    const read = await pool(rest, BLOB_READS_IN_FLIGHT, blobText);
    rest.forEach((sha, i) => out.set(sha, read[i]));
    return out;
  }

  async function putFile(path, content, message, sha) {
    const body = { message, content: utf8ToBase64(content), branch };
    if (sha) body.sha = sha;
    const res = await request('PUT', contentsUrl(path), body);
    return { commit: res?.commit?.sha, sha: res?.content?.sha };
  }

  async function headCommit({ detached = false } = {}) {
    const ref = await request('GET', repoBase + '/git/ref/heads/' + encodePath(branch), undefined, { read: true, detached });
    return ref?.object?.sha || null;
  }

  // Moves the branch to `sha`. When the answer is lost (no answer, a 5xx, a time-out or a cancel after
  // sending) the host may have moved it all the same: the branch itself says whether it did.
  async function moveBranch(sha) {
    try {
      await request('PATCH', repoBase + '/git/refs/heads/' + encodePath(branch), { sha });
    } catch (err) {
      if (!answerLost(err)) throw err;
      let head;
      try {
        head = await headCommit({ detached: true });
      } catch (readErr) {
        const unsure = failure('GitHub did not confirm the branch update: ' + (err.message || 'no answer')
          + '; reading the branch failed too: ' + (readErr?.message || 'no answer'), UNCONFIRMED);
        unsure.cause = err;
        throw unsure;
      }
      if (head !== sha) throw err;
    }
  }

  async function listTree(prefix) {
    const head = await headCommit();
    if (!head) return [];
    const tree = await request('GET', repoBase + '/git/trees/' + enc(head) + '?recursive=1', undefined, { read: true });
    if (!tree || !Array.isArray(tree.tree)) return [];
    const p = String(prefix || '').replace(/\/+$/, '');
    const start = p ? p + '/' : '';
    const list = tree.tree
      .filter((e) => e.type === 'blob' && e.path.startsWith(start))
      .map((e) => ({ path: e.path, size: Number(e.size) || 0, sha: e.sha }));
    // the host cuts large trees short: callers that must see every name list the folder then
    if (tree.truncated) list.truncated = true;
    return list;
  }

  // The branch's head commit and its root tree, and path -> blob sha of files in it (null when not asked
  // for, or when the host cut the listing short). look {paths, dirs}: only those files and the files
  // directly inside those folders, in one query whose answer does not grow with the repository; without
  // it, `files` lists every file. Two requests either way (three when the host refuses the query, whose
  // place the whole listing takes).
  async function readHead({ files = false, look } = {}) {
    const commit = await headCommit();
    if (!commit) {
      const err = new Error('branch ' + branch + ' has no commit to build on');
      err.status = 409;
      throw fromHost(err);
    }
    if (look) {
      const body = await queryHost(headQuery(owner, repo, commit, look));
      const known = body && headAnswer(body, look);
      if (known) return { commit, tree: known.tree, files: known.files };
    }
    const treeOf = async () => (await request('GET', repoBase + '/git/commits/' + enc(commit), undefined, { read: true }))?.tree?.sha;
    if (!files && !look) return { commit, tree: await treeOf(), files: null };
    const listing = await request('GET', repoBase + '/git/trees/' + enc(commit) + '?recursive=1', undefined, { read: true });
    const tree = listing?.sha && listing.sha !== commit ? listing.sha : await treeOf();
    const whole = Array.isArray(listing?.tree) && !listing.truncated;
    const map = whole ? new Map(listing.tree.filter((e) => e.type === 'blob').map((e) => [e.path, e.sha])) : null;
    return { commit, tree, files: map };
  }

  // head: a readHead() answer to build the first attempt on; guard(commit, blobs, head) may refuse to
  // build on that commit by throwing, and runs again on a rebuild.
  async function commitOnce(entries, message, { once, guard, blobs, head, files, look }) {
    const at = head || await readHead({ files, look });
    if (guard) await guard(at.commit, blobs, at);
    const tree = await request('POST', repoBase + '/git/trees', { base_tree: at.tree, tree: entries });
    // a retry of a commit that may have landed: a branch that already holds its content gets no second commit
    if (once && tree.sha === at.tree) return { commit: at.commit };
    const commit = await request('POST', repoBase + '/git/commits', { message, tree: tree.sha, parents: [at.commit] });
    await moveBranch(commit.sha);
    return { commit: commit.sha };
  }

  // Answers {commit, blobs: path -> the blob sha written there}. Text goes inline in the tree request
  // (its blob sha worked out here); binary content is uploaded as blobs first. options.once: this
  // commit may have landed already (its answer was lost); when the branch holds exactly its content,
  // that is the answer and nothing new is committed. options.guard: see commitOnce; options.head: a
  // fresh readHead() answer for the first attempt; options.files, options.look: what a rebuild reads of
  // the new head's files (see readHead).
  async function commitMany(changes, message, { once = false, guard, head, files = false, look } = {}) {
    const entries = [];
    const blobs = {};
    for (const ch of changes || []) {
      if (ch.delete) {
        entries.push({ path: ch.path, mode: BLOB_MODE, type: 'blob', sha: null });
        blobs[ch.path] = null;
      } else if (ch.base64 != null) {
        const blob = await request('POST', repoBase + '/git/blobs', { content: stripWs(ch.base64), encoding: 'base64' });
        entries.push({ path: ch.path, mode: BLOB_MODE, type: 'blob', sha: blob.sha });
        blobs[ch.path] = blob.sha;
      } else {
        const content = String(ch.content ?? '');
        entries.push({ path: ch.path, mode: BLOB_MODE, type: 'blob', content });
        blobs[ch.path] = await textBlobSha(content);
      }
    }
    const opts = { once, guard, blobs, files, look };
    try {
      return { ...(await commitOnce(entries, message, { ...opts, head })), blobs };
    } catch (err) {
      if (!isFastForwardConflict(err)) throw err;
      return { ...(await commitOnce(entries, message, opts)), blobs };
    }
  }

  // The blob sha of a file at a commit or branch; null when there is no such file.
  async function fileSha(path, ref = branch) {
    const r = await call('GET', contentsUrl(path) + '?ref=' + enc(ref), undefined, { read: true });
    if (r.status === 404) return null;
    if (!r.ok) throw hostError(r.status, r.body);
    if (Array.isArray(r.body) || r.body?.type !== 'file') throw notAFile(path);
    return r.body.sha || null;
  }

  // The time of the newest commit on the branch that touched `path` (ms), or null when none or unknown.
  async function lastCommitTime(path, ref = branch) {
    const r = await call('GET', repoBase + '/commits?path=' + enc(path) + '&sha=' + enc(ref) + '&per_page=1', undefined, { read: true });
    const c = r.ok && Array.isArray(r.body) ? r.body[0]?.commit : null;
    const t = Date.parse(c?.committer?.date || c?.author?.date || '');
    return Number.isFinite(t) ? t : null;
  }

  async function listRepos() {
    const list = await request('GET', base + '/user/repos?per_page=100&affiliation=owner&sort=updated', undefined, { read: true });
    return (Array.isArray(list) ? list : []).slice(0, 100).map((r) => ({
      fullName: r.full_name, name: r.name, owner: r.owner?.login, branch: r.default_branch || 'main', private: !!r.private,
    }));
  }

  async function whoami() {
    const u = await request('GET', base + '/user', undefined, { read: true });
    return { login: u?.login, name: u?.name, avatar: u?.avatar_url };
  }

  async function generateFromTemplate({ templateOwner, templateRepo, owner: o, name, description, isPrivate } = {}) {
    const r = await request('POST', base + '/repos/' + enc(templateOwner) + '/' + enc(templateRepo) + '/generate', {
      owner: o, name, description: description || '', include_all_branches: false, private: !!isPrivate,
    });
    return { fullName: r?.full_name, name: r?.name, owner: r?.owner?.login, branch: r?.default_branch || 'main', htmlUrl: r?.html_url };
  }

  const pagesUrl = (o, r) => base + '/repos/' + enc(o) + '/' + enc(r) + '/pages';

  async function enablePages({ owner: o, repo: r } = {}) {
    let res = await call('POST', pagesUrl(o, r), { build_type: 'workflow' });
    if (res.status === 409) res = await call('PUT', pagesUrl(o, r), { build_type: 'workflow' });
    if (!res.ok && res.status !== 409) throw hostError(res.status, res.body, res.headers);
    const b = res.body && typeof res.body === 'object' ? res.body : {};
    return { url: b.html_url || null, built: b.status != null && b.status !== 'null' };
  }

  async function setPagesDomain({ owner: o, repo: r, cname } = {}) {
    let res = await call('PUT', pagesUrl(o, r), { cname });
    if (res.status === 404) {
      try { await enablePages({ owner: o, repo: r }); } catch {}
      res = await call('PUT', pagesUrl(o, r), { cname });
    }
    if (res.ok) return { ok: true, alreadySet: false };
    if (res.status === 422) {
      const m = String(res.body?.message || '').toLowerCase();
      if (m.includes('already taken') && !m.includes('taken by your site')) throw hostError(res.status, res.body, res.headers);
      if (m.includes('taken by your site') || m.includes('already set') || m.includes('is the same')) {
        return { ok: true, alreadySet: true };
      }
    }
    throw hostError(res.status, res.body, res.headers);
  }

  async function getPages({ owner: o, repo: r } = {}) {
    const res = await call('GET', pagesUrl(o, r), undefined, { read: true });
    if (res.status === 404) return null;
    if (!res.ok) throw hostError(res.status, res.body, res.headers);
    return res.body;
  }

  return {
    byok: true,
    repo: () => ({ owner, repo, branch }),
    // the same client, every request of it stopped by `signal`
    withSignal: (signal) => makeGithub(settings, { ...opts, fetch: fetchFn, signal }),
    getFile, getFiles, putFile, listDir, getBinary, listTree, listFolder, readTexts, readHead, commitMany, fileSha, lastCommitTime,
    listRepos, whoami, generateFromTemplate, enablePages, setPagesDomain, getPages,
  };
}

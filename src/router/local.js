// Answers the router builds itself, mostly from the local record store.
import { buildAskPrompt, parseThread, serializeThread } from '../core/thread.js';
import { httpError } from './request.js';
import { lazy, resolveLazy } from './lazy.js';
import { normaliseShapeBody } from '../lib/figures/stencils/place.js';
import { baseOf, changesFrom } from '../core/postBase.js';
import { docHasContent } from '../lib/blocks/content.js';
import { snapshotOrder, storeSnapshot } from '../core/snapshots.js';

export { SNAPSHOT_LIMIT, snapshotOrder } from '../core/snapshots.js';

const UNTITLED_SLOT = '__untitled__';

function defaultUuid() {
  try {
    if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  } catch {}
  return null;
}

const textDesc = (a, b) => String(b).localeCompare(String(a));

// Content that will be visible on the site, now or at its scheduled time.
export const goesLive = (meta) => meta?.draft !== true || (typeof meta?.publishAt === 'string' && meta.publishAt.trim() !== '');

// The check's errors are the last barrier before the live site.
export function refuseErrors(report) {
  const errors = Array.isArray(report?.errors) ? report.errors : [];
  if (!errors.length) return;
  const err = httpError('This can’t go live until it is fixed: ' + errors.map((e) => e.message + (Number.isInteger(e.blockIndex) ? ' (block ' + (e.blockIndex + 1) + ')' : '')).join(' '), 422);
  err.report = report;
  throw err;
}

export function externalLinksNote(count) {
  if (!count) return 'No external links to check.';
  return count + ' external link' + (count === 1 ? '' : 's') + ' — reachability isn\'t checked in this hosted app.';
}

// `need` is how an answer reaches a collaborator that may not be part of this build yet.
// The check guards what goes live, so a router built without it still has it.
const DEFAULT_PREPUBLISH = lazy(() => import('../lib/prepublish.js'));

export function makeLocalAnswers({ storage, config, posts, partner, ai, studio, blocks, prepublish = DEFAULT_PREPUBLISH, need,
  now = () => new Date(), uuid = defaultUuid }) {
  const iso = () => now().toISOString();
  const idWith = (prefix, fallback) => prefix + (uuid() || fallback());
  const ms = () => String(now().getTime());
  const notFound = (rawPath) => httpError('not found: ' + rawPath, 404);

  let partnerContext = null;
  let voicePosts = null;

  const storedProfile = () => config.getProfile() || undefined;

  async function voiceExamples() {
    if (voicePosts) return voicePosts;
    try {
      const store = await resolveLazy(posts);
      const rows = await store.listPosts();
      const out = [];
      for (const row of (rows || []).slice(0, 2)) {
        const post = await store.getPost(row.slug);
        if (post) out.push({ title: post.data?.title || row.title, body: post.body || '' });
      }
      voicePosts = out;
    } catch {
      voicePosts = [];
    }
    return voicePosts;
  }

  async function styleText(profile) {
    const ops = await resolveLazy(studio);
    if (ops && typeof ops.buildStyle === 'function') return ops.buildStyle(profile);
    if (ops && typeof ops.STUDIO_STYLE === 'string') return ops.STUDIO_STYLE;
    return '';
  }

  async function getPartnerContext() {
    if (!partnerContext) {
      const profile = storedProfile();
      partnerContext = await need(partner, 'partner', 'gatherContext')(await resolveLazy(posts), await styleText(profile), profile);
    }
    return partnerContext;
  }

  async function knownSlugs() {
    try {
      const rows = await need(posts, 'posts', 'listPosts')();
      return (rows || []).map((r) => r.slug);
    } catch {
      return null;
    }
  }

  async function runCheck(slug, body) {
    const checkDoc = need(prepublish, 'prepublish', 'checkDoc');
    return checkDoc({ doc: body.doc, meta: body.meta || {}, slug, knownSlugs: await knownSlugs() });
  }

  // The check's errors need no listing of the committed posts.
  const checkErrors = async (slug, doc, meta) => need(prepublish, 'prepublish', 'checkDoc')({ doc, meta, slug, knownSlugs: null });

  async function aiStatus() {
    const c = config.getAi();
    const seam = await resolveLazy(ai);
    const caps = seam && typeof seam.capabilities === 'function' ? seam.capabilities() : {};
    return { default: c.provider, providers: { [c.provider]: { configured: !!c.key, model: c.model, capabilities: caps || {} } } };
  }

  // One session's reads and writes, one after another: a publish and a turn never overwrite each other.
  const sessionQueues = new Map();
  function underSession(id, work) {
    const run = (sessionQueues.get(id) || Promise.resolve()).then(work);
    const tail = run.catch(() => {});
    sessionQueues.set(id, tail);
    tail.then(() => { if (sessionQueues.get(id) === tail) sessionQueues.delete(id); });
    return run;
  }

  // The slug a session published to is kept whatever the record written over it says.
  async function storePartnerSession(session) {
    const before = await storage.get('partner', session.sessionId);
    const stored = { ...session, updatedAt: iso() };
    if (before?.slug && !stored.slug) stored.slug = before.slug;
    await storage.put('partner', { id: stored.sessionId, ...stored });
    return stored;
  }

  async function storedSession(id, rawPath) {
    const session = await storage.get('partner', id);
    if (!session) throw notFound(rawPath);
    return session;
  }

  // A write that replaced the very files a local draft was based on moves the draft's base along,
  // so the draft's next publish does not take the author's own take down for someone else's edit.
  async function carryDraftBase(slug, given, reply) {
    if (!given || !reply?.base) return;
    const draft = await storage.get('blockdrafts', slug);
    const had = baseOf(draft?.base);
    if (!had || changesFrom(given, had).length) return;
    await storage.put('blockdrafts', { ...draft, base: { ...had, ...reply.base } });
  }

  async function setLive(slug, body, live) {
    const base = baseOf(body?.base);
    const store = await resolveLazy(posts);
    const reply = live ? await store.republishPost(slug, { base }) : await need(posts, 'posts', 'takedownPost')(slug, { base });
    await carryDraftBase(slug, base, reply);
    return reply;
  }

  // An empty document is stored only where it replaces nothing: a post that cannot be read counts as one with content.
  async function refuseEmptyOverContent(slug) {
    const refusal = () => httpError('an empty document is never saved over a post that has or may have content', 400, 'EMPTY_OVER_CONTENT');
    const draft = await storage.get('blockdrafts', slug);
    if (draft) {
      if (docHasContent(draft.doc)) throw refusal();
      return;
    }
    // the untitled slot is never a committed post
    if (slug === UNTITLED_SLOT) return;
    let committed;
    try {
      committed = await need(posts, 'posts', 'getPostBlocks')(slug);
    } catch (err) {
      if (err?.status === 404) return;
      throw refusal();
    }
    if (committed && docHasContent(committed.doc)) throw refusal();
  }

  // "current" (the draft builds on the post as committed now), "changed" (committed since it was
  // started) or "uncommitted" (the post has no files); null when the files cannot be read.
  async function draftAgainst(store, slug, base) {
    if (!store || typeof store.currentBase !== 'function') return null;
    let now;
    try { now = await store.currentBase(slug); } catch { return null; }
    if (!now) return null;
    if (now.post == null && now.sidecar == null) return 'uncommitted';
    return changesFrom(base, now).length ? 'changed' : 'current';
  }

  // The device's store cannot be read: the post as committed, with the cause, and the words of a
  // write that never reached the store (kept in the journal) for the author to take back.
  // slugs this page has written or found a draft of: a hint only, for what an open reads ahead
  const draftsSeen = new Set();

  async function loadWithoutStore(slug, rawPath, storeErr, committed = null) {
    const kept = typeof storage.journalled === 'function' ? storage.journalled('blockdrafts', slug) : null;
    const unsaved = kept && kept.doc ? { doc: kept.doc, data: kept.meta || {}, savedAt: kept.savedAt || null, base: baseOf(kept.base) } : null;
    let loaded = null;
    try {
      loaded = await (committed || need(posts, 'posts', 'getPostBlocks')(slug));
    } catch (err) {
      if (!unsaved) throw err;
    }
    const cause = { code: storeErr?.code || null, message: storeErr?.message || String(storeErr) };
    if (loaded) return { ...loaded, storeError: cause, ...(unsaved ? { unsaved } : {}) };
    // never committed: the journal holds the only copy
    if (unsaved) return { source: 'journal', doc: unsaved.doc, data: unsaved.data, base: unsaved.base, storeError: cause, unsaved };
    if (storeErr?.storage) throw storeErr;
    throw notFound(rawPath);
  }

  // A draft without a base: the time of the post's last commit, or its front matter's day.
  async function publishedTime(store, slug) {
    try {
      const post = store && typeof store.getPost === 'function' ? await store.getPost(slug) : null;
      // the commit's own time: the front matter's day says nothing about the hour of a publish
      const at = post && typeof store.committedAt === 'function' ? await store.committedAt(slug) : null;
      return Number.isFinite(at) ? new Date(at).toISOString() : post?.data?.date ?? null;
    } catch {
      return null;
    }
  }

  return {
    voiceExamples,
    storedProfile,

    // checkLater: see getPostBlocks (an open compares the body with the blocks once the post is drawn)
    async loadPost(slug, rawPath, { checkLater = false } = {}) {
      const committedPost = () => need(posts, 'posts', 'getPostBlocks')(slug, { checkLater });
      // the committed post is asked for beside the device's draft, not after it, unless this page has
      // seen a draft of it; it is used only when there is no draft
      const committed = draftsSeen.has(slug) ? null : Promise.resolve().then(committedPost);
      committed?.catch(() => {});
      let draft;
      try {
        draft = await storage.get('blockdrafts', slug);
      } catch (err) {
        return loadWithoutStore(slug, rawPath, err, committed || committedPost());
      }
      if (draft) draftsSeen.add(slug);
      else draftsSeen.delete(slug);
      if (draft) {
        const loaded = { source: 'draft', doc: draft.doc, data: draft.meta || {}, draftSavedAt: draft.savedAt || null, publishedAt: null };
        // the post as it was when the author started this draft, kept with it
        const base = baseOf(draft.base);
        if (base) loaded.base = base;
        let store = null;
        try { store = await resolveLazy(posts); } catch {}
        // the post's files as they are now against those the draft started from: no clock is asked
        const against = base ? await draftAgainst(store, slug, base) : null;
        if (against) loaded.draftBase = against;
        else loaded.publishedAt = await publishedTime(store, slug);
        return loaded;
      }
      const loaded = await (committed || committedPost());
      if (!loaded) throw notFound(rawPath);
      return loaded;
    },

    async autosave(slug, body) {
      if (!docHasContent(body?.doc)) await refuseEmptyOverContent(slug);
      const base = baseOf(body.base);
      await storage.put('blockdrafts', { id: slug, doc: body.doc, meta: body.meta, ...(base ? { base } : {}), savedAt: iso() });
      draftsSeen.add(slug);
      return { slug, saved: true };
    },

    async discard(slug) {
      await storage.del('blockdrafts', slug);
      return { slug, discarded: true };
    },

    // body.once: a retry of a publish whose answer was lost; signal: the author's Cancel.
    async publish(slug, body, { signal } = {}) {
      const meta = body.meta || {};
      if (goesLive(meta)) refuseErrors(await checkErrors(slug, body.doc, meta));
      const started = iso();
      const opts = { base: baseOf(body.base), ...(signal ? { signal } : {}), ...(body.once === true ? { once: true } : {}) };
      const reply = await need(posts, 'posts', 'publishBlocks')(slug, body.doc, meta, opts);
      // only the draft this publish carried goes: one an autosave wrote meanwhile holds newer edits
      // a store that cannot be read keeps the draft; the commit has landed all the same
      try {
        const draft = await storage.get('blockdrafts', slug);
        if (draft && !(String(draft.savedAt || '') >= started)) await storage.del('blockdrafts', slug);
      } catch {}
      return reply;
    },

    // Republishing makes the committed content live: it passes the same errors as Publish.
    async republish(slug, body = {}) {
      const loaded = await need(posts, 'posts', 'getPostBlocks')(slug);
      if (!loaded) throw httpError('not found', 404);
      refuseErrors(await checkErrors(slug, loaded.doc, loaded.data || {}));
      return setLive(slug, body, true);
    },

    takedown: (slug, body) => setLive(slug, body, false),

    async listVersions(slug) {
      const all = await storage.all('versions');
      return { versions: all.filter((v) => v.slug === slug).sort(snapshotOrder) };
    },

    takeVersion: (slug, body) => storeSnapshot(storage, slug, body, { ts: iso(), idTail: (seq) => uuid() || ms() + '-' + seq }),

    async partnerTurn(body) {
      const runTurn = need(partner, 'partner', 'runTurn');
      const session = body.sessionId ? await storage.get('partner', body.sessionId) : null;
      const context = await getPartnerContext();
      const result = await runTurn({ session, message: body.message }, { ai: await resolveLazy(ai), context, profile: storedProfile() });
      const id = result.session.sessionId;
      await underSession(id, () => storePartnerSession(result.session));
      const { reply, doc, meta, html, version } = result;
      return { sessionId: id, reply, doc, meta, html, version, ...(result.unreadable ? { unreadable: true } : {}) };
    },

    partnerRevert(id, body, rawPath) {
      const revertSession = need(partner, 'partner', 'revertSession');
      return underSession(id, async () => storePartnerSession(await revertSession(await storedSession(id, rawPath), body.version)));
    },

    // Publishes of one session run one at a time, so a second finds the slug the first took.
    partnerPublish(id, rawPath) {
      const publishSession = need(partner, 'partner', 'publishSession');
      return underSession(id, async () => {
        const { session, ...answer } = await publishSession(await storedSession(id, rawPath), await resolveLazy(posts));
        if (answer.ok && session) await storePartnerSession(session);
        return answer;
      });
    },

    partnerRead: storedSession,

    async listIdeas() {
      const all = await storage.all('ideas');
      return all.sort((a, b) => textDesc(a.createdAt || a.id || '', b.createdAt || b.id || ''));
    },

    async createIdea(body) {
      const record = {
        id: idWith('i-', ms),
        text: body.text == null ? '' : String(body.text).trim(),
        tags: Array.isArray(body.tags) ? body.tags : [],
        createdAt: body.createdAt || iso(),
      };
      return storage.put('ideas', record);
    },

    async updateIdea(id, body) {
      const stored = (await storage.get('ideas', id)) || { id };
      const record = { ...stored, ...body, id };
      if (record.text !== undefined) record.text = String(record.text ?? '').trim();
      if (!Array.isArray(record.tags)) record.tags = [];
      return storage.put('ideas', record);
    },

    async listDrafts() {
      // ids are random: newest creation first, older records by their legacy time, then by id
      const all = await storage.all('drafts');
      const made = (d) => String(d.createdAt || d._created || '');
      return all.sort((a, b) => textDesc(made(a), made(b)) || textDesc(a.id, b.id));
    },

    createDraft: (body) => storage.put('drafts', { ...body, id: idWith('d-', ms) }),
    replaceDraft: (id, body) => storage.put('drafts', { ...body, id }),

    async deleteRecord(store, id, reply) {
      await storage.del(store, id);
      return reply;
    },

    async threadAsk(body) {
      const { system, user, wantsInsertable } = buildAskPrompt(body);
      const res = await need(ai, 'ai', 'generateText')({ system, prompt: user, maxTokens: 900 });
      return { text: res?.text ?? '', insertable: wantsInsertable, promptChars: system.length + user.length };
    },

    async threadRead(id) {
      const stored = await storage.get('threads', id);
      if (stored == null) return null;
      if (typeof stored === 'string') return parseThread(stored);
      const { id: _id, ...record } = stored;
      return parseThread(serializeThread(record));
    },

    async threadWrite(id, body) {
      // a record of another format would be stored as a fresh one, wiping the conversation
      if (!body || typeof body !== 'object' || Array.isArray(body) || body.v !== 1) {
        throw httpError('conversation record must be an object with v 1', 400, 'BAD_THREAD');
      }
      const cleaned = parseThread(serializeThread(body));
      await storage.put('threads', { id, ...cleaned });
      return { ok: true };
    },

    async listShapes() {
      const all = await storage.all('shapes');
      return { shapes: all.sort((a, b) => textDesc(a.id, b.id)) };
    },

    createShape: (body) => storage.put('shapes', { id: idWith('s-', ms), ...normaliseShapeBody(body) }),

    check: runCheck,

    async lint(slug, body) {
      const report = await runCheck(slug, body);
      const note = externalLinksNote(report?.externalCount);
      return {
        ...report,
        polish: [...(Array.isArray(report?.polish) ? report.polish : []), { group: 'External links', level: 'green', items: [note] }],
        externalChecked: 0,
        externalSkipped: true,
      };
    },

    aiStatus,

    async aiChange(body) {
      const stored = config.getAi();
      const patch = {};
      const given = body.default;
      if (given) patch.aiProvider = given;
      const entry = (body.providers && given && body.providers[given]) || {};
      if (entry.apiKey) patch.aiKey = entry.apiKey;
      else if (given && given !== stored.provider) patch.aiKey = '';
      if (entry.model) patch.aiModel = entry.model;
      config.save(patch);
      return aiStatus();
    },

    async aiModels(provider) {
      try {
        return { models: await (await resolveLazy(ai)).listModels(provider) };
      } catch {
        return { models: [] };
      }
    },

    async aiLatest(provider) {
      try {
        return { model: await (await resolveLazy(ai)).resolveLatestModel(provider) };
      } catch {
        return { model: '' };
      }
    },

    saveProfile(body) {
      const patch = body.profile !== undefined ? body.profile : body;
      config.saveProfile(patch);
      return { ok: true, profile: config.getProfile() };
    },

    async readProfile() {
      let questions = [];
      try {
        questions = (await resolveLazy(studio))?.ONBOARDING_QUESTIONS ?? [];
      } catch {}
      return { profile: config.getProfile(), questions };
    },

    async expand(body) {
      const expandToBlog = need(studio, 'studio', 'expandToBlog');
      const article = await expandToBlog({
        idea: body.idea, post: body.post, profile: storedProfile(), voicePosts: await voiceExamples(),
      }, await resolveLazy(ai));
      const slug = await need(posts, 'posts', 'suggestSlug')(article.title || 'untitled');
      // written by a model, so published only as sanitised blocks
      const doc = await need(blocks, 'blocks', 'rawDocFromMarkdown')(article.body || '', { source: false });
      const res = await need(posts, 'posts', 'publishBlocks')(slug, doc, {
        title: article.title, description: article.description, tags: article.tags || [], draft: true,
      });
      return { slug, title: article.title, draft: true, url: res.url, commit: res.commit,
        note: 'Saved as a draft — review and publish from Posts' };
    },
  };
}

// A router over real seams (memory store, configuration over a map) with recording collaborators,
// so tests can see which module a request reached and with what.
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';

export function mapStore() {
  const m = new Map();
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
}

const REPLIES = {
  'posts.listPosts': () => [{ slug: 'first', title: 'First' }, { slug: 'second', title: 'Second' }, { slug: 'third' }],
  'posts.getPost': ([slug]) => (slug === 'missing' ? null : { slug, data: { title: 'T ' + slug, date: '2026-01-02' }, body: 'body of ' + slug }),
  'posts.getPostBlocks': ([slug]) => (slug === 'missing' ? null : { source: 'sidecar', doc: { version: 1, blocks: [] }, data: {} }),
  'posts.publishBlocks': ([slug]) => ({ slug, url: '/blog/' + slug + '/', commit: 'c0ffee' }),
  'posts.suggestSlug': ([title]) => String(title).toLowerCase().replace(/\s+/g, '-'),
  'figures.build': () => ({ svg: '<svg></svg>', supportsDraw: true }),
  'prepublish.checkDoc': ([input]) => ({ ok: true, errors: [], warnings: [], polish: [{ group: 'Style', items: [] }], externalCount: input.meta?.links ?? 0, input }),
  'ai.generateText': () => ({ text: 'a reply' }),
  'ai.capabilities': () => ({ text: true }),
  'ai.listModels': ([p]) => { if (p === 'bad') throw new Error('down'); return ['m1', 'm2']; },
  'ai.resolveLatestModel': ([p]) => { if (p === 'bad') throw new Error('down'); return 'm2'; },
  'partner.gatherContext': () => 'partner context',
  'partner.runTurn': ([{ session, message }]) => ({
    session: { ...(session || { sessionId: 'p-new', history: [] }), last: message }, reply: 'ok', doc: { version: 1, blocks: [] }, meta: {}, html: '', version: 1,
  }),
  'partner.revertSession': ([session, version]) => {
    if (version === 99) throw Object.assign(new Error('version not found'), { status: 404 });
    return { ...session, reverted: version };
  },
  'partner.publishSession': ([session]) => ({ ok: true, slug: session.sessionId, url: '/blog/x/', commit: 'c1', warnings: [] }),
  'studio.expandToBlog': () => ({ title: 'Long Form', body: '# Long\n\ntext', description: 'd', tags: ['t'] }),
  'blocks.rawDocFromMarkdown': ([md]) => ({ version: 1, blocks: [{ id: 'b1', type: 'raw', html: md }] }),
  'site.getSiteConfig': () => ({ data: { name: 'Blog' }, sha: 's1' }),
  'site.putSiteConfig': () => ({ commit: 'c2' }),
  'site.getTopicsConfig': () => ({ data: [], sha: null }),
  'site.putTopicsConfig': () => ({ commit: 'c3' }),
};

function recorder(name, calls, overrides) {
  return new Proxy({}, {
    get(_, fn) {
      if (typeof fn === 'symbol' || fn === 'then' || fn === 'STUDIO_STYLE' || fn === 'ONBOARDING_QUESTIONS') {
        return fn === 'ONBOARDING_QUESTIONS' ? [{ id: 'q1' }] : undefined;
      }
      return (...args) => {
        calls.push({ name, fn, args });
        const key = name + '.' + fn;
        const reply = overrides[key] || REPLIES[key];
        return reply ? reply(args) : { from: key };
      };
    },
  });
}

export const COLLABORATORS = ['posts', 'partner', 'ai', 'studio', 'playgrounds', 'figures', 'stencils', 'stickers', 'blocks', 'prepublish', 'templates', 'site', 'gh'];

export function makeRouterEnv({ storage = makeMemoryStorage(), overrides = {}, omit = [], profile } = {}) {
  const calls = [];
  const config = makeConfig(mapStore());
  if (profile) config.saveProfile(profile);
  const collabs = { storage, config };
  for (const name of COLLABORATORS) if (!omit.includes(name)) collabs[name] = recorder(name, calls, overrides);
  let clock = Date.parse('2026-12-15T10:00:00.000Z');
  let ids = 0;
  const router = makeRouter(collabs, { now: () => new Date(clock += 1000), uuid: () => 'uuid-' + ++ids });
  const api = (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
  return { api, router, calls, storage, config, last: () => calls[calls.length - 1] };
}

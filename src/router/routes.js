// The route table: tested in order, the first match answers.
//
// A pattern lists the segments: a word must equal it; '{x}' must be present and non-empty;
// '[x]' is taken untested; a final '$' means the next segment must be missing or empty.
import { httpError } from './request.js';
import { resolveLazy } from './lazy.js';
import { baseOf } from '../core/postBase.js';

const AI_OPS = ['draft', 'social-pack', 'structure', 'alt-text', 'seo', 'rewrite', 'generate-image', 'read-document'];

// Slugs the route table itself shadows: a write under them would be answered by another route.
export const SHADOWED_SLUGS = new Set(['lint']);

export function checkWritableSlug(slug) {
  const s = slug ?? '';
  if (s === '' || s === '.' || s === '..' || s.includes('/') || s.includes('\\')) {
    throw httpError('invalid slug: "' + s + '"', 400);
  }
  if (SHADOWED_SLUGS.has(s)) throw httpError('the slug "' + s + '" is reserved', 400);
  return s;
}

function matcher(pattern) {
  const tokens = pattern.split(' ').filter(Boolean);
  const end = tokens[tokens.length - 1] === '$';
  const parts = end ? tokens.slice(0, -1) : tokens;
  return (seg) => {
    for (let i = 0; i < parts.length; i++) {
      const t = parts[i];
      if (t.startsWith('[')) continue;
      if (t.startsWith('{')) { if (!seg[i]) return false; continue; }
      if (seg[i] !== t) return false;
    }
    return !end || !seg[parts.length];
  };
}

function route(n, method, pattern, handle, label) {
  const test = typeof pattern === 'function' ? pattern : matcher(pattern);
  return { n, method, label: label || (typeof pattern === 'string' ? '/' + pattern.replace(/ \$$/, '').split(' ').join('/') : ''), test, handle };
}

const opt = (v, d) => (v === undefined || v === null || v === '' ? d : v);

// Profile replaces any profile member of the body.
const withProfile = (x, ctx) => ({ ...x, profile: ctx.L.storedProfile() });
// A writing operation, handed the AI seam (loaded first when it is lazy).
function op(ctx, name) {
  const run = ctx.need(ctx.c.studio, 'studio', name);
  return async (args, ai) => run(args, await resolveLazy(ai));
}

function aiRoute(n, name, fn, argsOf) {
  return route(n, 'any', 'ai ' + name, async (ctx) => op(ctx, fn)(await argsOf(ctx), ctx.c.ai));
}

const bodyProfile = (ctx) => withProfile(ctx.body, ctx);
const bodyProfileVoice = async (ctx) => ({ ...withProfile(ctx.body, ctx), voicePosts: await ctx.L.voiceExamples() });
const bodyAsSent = (ctx) => ctx.body;

const isLintPath = (seg) => seg[0] === 'posts' && (seg[1] === 'lint' || seg[2] === 'lint');

// Writes under a shadowed slug reach the lint route; refuse them instead of reporting success.
const WRITE_ACTIONS = { blocks: ['PUT', 'DELETE'], publish: null, versions: ['POST'], republish: null, takedown: null, duplicate: null };
function refuseShadowedWrite({ seg, method }) {
  if (seg[1] !== 'lint') return;
  const action = seg[2];
  const isWrite = action ? (action in WRITE_ACTIONS && (!WRITE_ACTIONS[action] || WRITE_ACTIONS[action].includes(method)))
    : (method === 'PUT' || method === 'DELETE');
  if (isWrite) checkWritableSlug('lint');
}

export const ROUTES = [
  route(1, 'any', 'playgrounds $', (ctx) => ctx.need(ctx.c.playgrounds, 'playgrounds', 'listFamilies')()),
  route(2, 'any', 'playgrounds [family] preset [name]', async (ctx) => ({
    params: await ctx.need(ctx.c.playgrounds, 'playgrounds', 'getPreset')(ctx.seg[1], ctx.seg[3]),
  })),
  route(3, 'any', 'playgrounds build', async (ctx) => ({
    block: await ctx.need(ctx.c.playgrounds, 'playgrounds', 'buildInstance')(ctx.body.familyId, opt(ctx.body.params, {}), ctx.body.domId),
  })),
  route(4, 'any', 'playgrounds suggest', (ctx) => op(ctx, 'suggestInteractive')(withProfile({ description: ctx.body.description }, ctx), ctx.c.ai)),
  route(5, 'any', 'playgrounds tweak', (ctx) => op(ctx, 'tweakInteractive')(withProfile({
    familyId: ctx.body.familyId, params: opt(ctx.body.params, {}), instruction: ctx.body.instruction,
  }, ctx), ctx.c.ai)),
  route(6, 'any', 'playgrounds invent', (ctx) => op(ctx, 'inventInteractive')(withProfile({
    description: ctx.body.description, base: ctx.body.base,
  }, ctx), ctx.c.ai)),
  route(7, 'any', 'figures $', async (ctx) => ({ families: await ctx.need(ctx.c.figures, 'figures', 'listFamilies')() })),
  route(8, 'any', 'figures stencils', async (ctx) => ({ stencils: await ctx.need(ctx.c.stencils, 'stencils', 'listStencils')() })),
  route(9, 'any', 'figures stickers', async (ctx) => ({ stickers: await ctx.need(ctx.c.stickers, 'stickers', 'listStickers')() })),
  route(10, 'any', 'figures sticker', (ctx) => op(ctx, 'generateSticker')(withProfile({
    description: ctx.body.description, genre: ctx.body.genre,
  }, ctx), ctx.c.ai)),
  route(11, 'any', 'figures build', async (ctx) => {
    const animate = opt(ctx.body.animate, 'draw');
    const built = await ctx.need(ctx.c.figures, 'figures', 'build')(ctx.body.familyId, opt(ctx.body.params, {}), { animate });
    return { block: { type: 'figure', svg: built.svg, animation: animate } };
  }),
  route(12, 'any', 'figures suggest', (ctx) => op(ctx, 'suggestFigure')(withProfile({
    description: ctx.body.description, animate: opt(ctx.body.animate, 'draw'),
  }, ctx), ctx.c.ai)),
  route(13, 'any', 'figures tweak', (ctx) => op(ctx, 'tweakFigure')(withProfile({
    familyId: ctx.body.familyId, params: opt(ctx.body.params, {}), instruction: ctx.body.instruction,
    animate: opt(ctx.body.animate, 'draw'),
  }, ctx), ctx.c.ai)),
  route(14, 'any', 'figures invent', (ctx) => op(ctx, 'inventFigure')(withProfile({
    description: ctx.body.description, animate: opt(ctx.body.animate, 'draw'),
  }, ctx), ctx.c.ai)),
  route(15, 'any', 'figures vectorise', (ctx) => op(ctx, 'vectoriseSketch')(withProfile({
    image: ctx.body.image, mimeType: ctx.body.mimeType, animate: opt(ctx.body.animate, 'draw'),
  }, ctx), ctx.c.ai)),
  route(16, 'any', 'figures label-suggest', (ctx) => op(ctx, 'suggestLabels')(withProfile({
    description: ctx.body.description, svg: ctx.body.svg,
  }, ctx), ctx.c.ai)),
  route(17, 'any', 'citations format', (ctx) => op(ctx, 'formatCitation')({
    raw: ctx.body.raw, style: opt(ctx.body.style, 'vancouver'),
  }, ctx.c.ai)),
  route(18, 'any', 'goblin', (ctx) => op(ctx, 'goblinMode')(withProfile({ topic: ctx.body.topic, seed: ctx.body.seed }, ctx), ctx.c.ai)),
  route(19, 'any', 'editor pass', (ctx) => op(ctx, 'editorPass')(withProfile({ doc: ctx.body.doc }, ctx), ctx.c.ai)),
  route(20, 'any', 'social repurpose', (ctx) => op(ctx, 'repurposeThread')(withProfile({
    source: ctx.body.source, format: ctx.body.format,
  }, ctx), ctx.c.ai)),
  aiRoute(21, AI_OPS[0], 'draftPost', bodyProfileVoice),
  aiRoute(22, AI_OPS[1], 'socialPack', bodyProfile),
  aiRoute(23, AI_OPS[2], 'structureNotes', bodyProfile),
  aiRoute(24, AI_OPS[3], 'altText', bodyAsSent),
  aiRoute(25, AI_OPS[4], 'seoSuggest', bodyProfile),
  aiRoute(26, AI_OPS[5], 'rewriteText', bodyProfile),
  aiRoute(27, AI_OPS[6], 'genImage', bodyAsSent),
  aiRoute(28, AI_OPS[7], 'importDocument', bodyAsSent),
  route(29, 'any', 'draft', async (ctx) => op(ctx, 'draftPost')(await bodyProfileVoice(ctx), ctx.c.ai)),
  route(30, 'any', 'posts [slug] preview', async (ctx) => ({
    html: await ctx.need(ctx.c.blocks, 'blocks', 'renderPreviewHtml')(ctx.body.doc?.blocks || [], { slug: ctx.seg[1] }),
  })),
  route(31, 'any', 'posts [slug] check', (ctx) => ctx.L.check(ctx.seg[1], ctx.body)),
  route(32, 'any', isLintPath, (ctx) => {
    refuseShadowedWrite(ctx);
    const slug = ctx.seg[1] === 'lint' ? opt(ctx.body.slug, 'post') : ctx.seg[1];
    return ctx.L.lint(slug, ctx.body);
  }, '/posts/lint'),
  route(33, 'any', 'md-to-blocks', (ctx) => ctx.need(ctx.c.blocks, 'blocks', 'blocksFromMarkdown')(opt(ctx.body.markdown, ''))),
  route(34, 'any', 'media images', async (ctx) => ({ groups: await ctx.need(ctx.c.posts, 'posts', 'listMediaImages')() })),
  route(35, 'any', (seg) => seg[0] === 'video' || seg[0] === 'media', () => {
    throw httpError('Video upload and transcoding need a server-side backend, which this app does not have. Use the BYOK R2 route in Settings → Video storage.', 503, 'VIDEO_LOCAL_ONLY');
  }, '/video'),
  route(36, 'GET', 'posts $', (ctx) => ctx.need(ctx.c.posts, 'posts', 'listPosts')()),
  route(37, 'any', 'topics', (ctx) => ctx.need(ctx.c.posts, 'posts', 'getTopics')()),
  route(38, 'any', 'slug', (ctx) => ctx.need(ctx.c.posts, 'posts', 'suggestSlug')(opt(ctx.query.title, 'untitled'))),
  route(39, 'any', 'templates', (ctx) => ctx.need(ctx.c.templates, 'templates', 'list')()),
  route(40, 'GET', 'posts {slug} $', (ctx) => ctx.need(ctx.c.posts, 'posts', 'getPost')(ctx.seg[1])),
  route(41, 'PUT', 'posts {slug} $', (ctx) => ctx.need(ctx.c.posts, 'posts', 'updatePost')(checkWritableSlug(ctx.seg[1]), ctx.body)),
  route(42, 'GET', 'posts [slug] blocks', (ctx) => ctx.L.loadPost(ctx.seg[1], ctx.rawPath, { checkLater: ctx.query.check === 'later' })),
  route(43, 'PUT', 'posts [slug] blocks', (ctx) => ctx.L.autosave(checkWritableSlug(ctx.seg[1]), ctx.body)),
  route(44, 'DELETE', 'posts [slug] blocks', (ctx) => ctx.L.discard(checkWritableSlug(ctx.seg[1]))),
  route(45, 'any', 'posts [slug] publish', (ctx) => ctx.L.publish(checkWritableSlug(ctx.seg[1]), ctx.body, { signal: ctx.signal })),
  route(46, 'GET', 'posts [slug] versions', (ctx) => ctx.L.listVersions(ctx.seg[1])),
  route(47, 'POST', 'posts [slug] versions', (ctx) => ctx.L.takeVersion(checkWritableSlug(ctx.seg[1]), ctx.body)),
  route(48, 'any', 'posts [slug] republish', (ctx) => ctx.L.republish(checkWritableSlug(ctx.seg[1]), ctx.body)),
  route(49, 'any', 'posts [slug] takedown', (ctx) => ctx.L.takedown(checkWritableSlug(ctx.seg[1]), ctx.body)),
  route(50, 'any', 'posts [slug] duplicate', (ctx) => ctx.need(ctx.c.posts, 'posts', 'duplicatePost')(checkWritableSlug(ctx.seg[1]))),
  route(51, 'DELETE', 'posts {slug} $', (ctx) => ctx.need(ctx.c.posts, 'posts', 'deletePost')(checkWritableSlug(ctx.seg[1]), { base: baseOf(ctx.body?.base) })),
  route(52, 'GET', 'posts [slug] photos', () => []),
  route(53, 'any', 'expand', (ctx) => ctx.L.expand(ctx.body)),
  route(54, 'any', 'partner turn', (ctx) => ctx.L.partnerTurn(ctx.body)),
  route(55, 'any', 'partner {id} revert', (ctx) => ctx.L.partnerRevert(ctx.seg[1], ctx.body, ctx.rawPath)),
  route(56, 'any', 'partner {id} publish', (ctx) => ctx.L.partnerPublish(ctx.seg[1], ctx.rawPath)),
  route(57, 'GET', 'partner {id} $', (ctx) => ctx.L.partnerRead(ctx.seg[1], ctx.rawPath)),
  route(58, 'GET', 'ideas $', (ctx) => ctx.L.listIdeas()),
  route(59, 'POST', 'ideas $', (ctx) => ctx.L.createIdea(ctx.body)),
  route(60, 'PUT', 'ideas {id}', (ctx) => ctx.L.updateIdea(ctx.seg[1], ctx.body)),
  route(61, 'DELETE', 'ideas {id}', (ctx) => ctx.L.deleteRecord('ideas', ctx.seg[1], { deleted: ctx.seg[1] })),
  route(62, 'GET', 'drafts $', (ctx) => ctx.L.listDrafts()),
  route(63, 'POST', 'drafts $', (ctx) => ctx.L.createDraft(ctx.body)),
  route(64, 'PUT', 'drafts {id}', (ctx) => ctx.L.replaceDraft(ctx.seg[1], ctx.body)),
  route(65, 'DELETE', 'drafts {id}', (ctx) => ctx.L.deleteRecord('drafts', ctx.seg[1], { deleted: ctx.seg[1] })),
  route(66, 'POST', 'thread turn', (ctx) => ctx.L.threadAsk(ctx.body)),
  route(67, 'GET', 'thread {id}', (ctx) => ctx.L.threadRead(ctx.seg[1])),
  route(68, 'PUT', 'thread {id}', (ctx) => ctx.L.threadWrite(ctx.seg[1], ctx.body)),
  route(69, 'DELETE', 'thread {id}', (ctx) => ctx.L.deleteRecord('threads', ctx.seg[1], { ok: true })),
  route(70, 'GET', 'figures shapes $', (ctx) => ctx.L.listShapes()),
  route(71, 'POST', 'figures shapes $', (ctx) => ctx.L.createShape(ctx.body)),
  route(72, 'DELETE', 'figures shapes {id}', (ctx) => ctx.L.deleteRecord('shapes', ctx.seg[2], { deleted: ctx.seg[2] })),
  route(73, 'GET', 'settings ai models', (ctx) => ctx.L.aiModels(ctx.query.provider)),
  route(74, 'GET', 'settings ai latest-model', (ctx) => ctx.L.aiLatest(ctx.query.provider)),
  route(75, 'GET', 'settings ai', (ctx) => ctx.L.aiStatus()),
  route(76, 'PUT', 'settings ai', (ctx) => ctx.L.aiChange(ctx.body)),
  route(77, 'PUT', 'settings profile', (ctx) => ctx.L.saveProfile(ctx.body)),
  route(78, 'any', 'settings profile', (ctx) => ctx.L.readProfile()),
  route(79, 'PUT', 'settings site', async (ctx) => ({
    ok: true, commit: (await ctx.need(ctx.c.site, 'site', 'putSiteConfig')(ctx.c.gh, ctx.body.data, ctx.body.sha))?.commit,
  })),
  route(80, 'any', 'settings site', (ctx) => ctx.need(ctx.c.site, 'site', 'getSiteConfig')(ctx.c.gh)),
  route(81, 'PUT', 'settings topics', async (ctx) => ({
    ok: true, commit: (await ctx.need(ctx.c.site, 'site', 'putTopicsConfig')(ctx.c.gh, ctx.body.data, ctx.body.sha))?.commit,
  })),
  route(82, 'any', 'settings topics', (ctx) => ctx.need(ctx.c.site, 'site', 'getTopicsConfig')(ctx.c.gh)),
];

// Writing-partner sessions: each turn is one AI call that answers the whole post, kept as a version,
// so a turn can be undone. The model's placeholders (an interactive, a generated image) are built
// here; widget code reaches the post only from a family's own build or through the script check.
import { looseJson } from '../lib/ai/_json.js';
import { nameByBytes, serialiseBlocks, validateDoc } from '../lib/blocks/codec.js';
import { renderPreviewHtml } from '../lib/blocks/preview.js';
import { sniffImage } from '../lib/fileType.js';
import { checkDoc } from '../lib/prepublish.js';
import { factGuardLine } from '../lib/profile.js';
import { genImage, seoSuggest, suggestInteractive } from '../lib/studio.js';

export const PREVIEW_SLUG = 'partner';
export const TROUBLE_REPLY = 'I couldn’t read the model’s reply, so the draft is as it was. Shall I try again?';
export const PT_DOC_DROPPED = 'PT_DOC_DROPPED';
export const PT_UNUSABLE = 'PT_UNUSABLE';
export const VOICE_CHARS = 1800;
export const TURN_ATTEMPTS = 2;

const playgrounds = () => import('../lib/playgrounds/index.js');
const checker = () => import('../lib/playgrounds/scriptCheck.js');

// The operations a turn builds with; tests may hand in others.
export const DEFAULT_OPS = Object.freeze({ suggestInteractive, genImage, seoSuggest, playgrounds, checker });

const isRecord = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const str = (v) => (v == null ? '' : String(v));
const blank = (v) => str(v).trim() === '';
const copy = (v) => (v === undefined ? v : JSON.parse(JSON.stringify(v)));

function fail(message, status, code) {
  const err = new Error(message);
  err.status = status;
  if (code) err.code = code;
  return err;
}

// An answer a second attempt may mend; every other failure (the provider's own) is passed on as it is.
const unusable = (message, code = PT_UNUSABLE) => Object.assign(fail(message, 422, code), { unusable: true });

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

function randomPart() {
  try {
    if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  } catch {}
  return Array.from({ length: 24 }, () => BASE36[Math.floor(Math.random() * 36) % 36]).join('');
}

// --- sessions ------------------------------------------------------------------------------

export function createSession({ uuid = randomPart } = {}) {
  return { sessionId: 'p-' + uuid(), history: [], doc: { version: 0, blocks: [] }, meta: {}, versions: [], updatedAt: null };
}

// A copy of the session with one more version, which becomes its document and metadata.
export function appendVersion(session, doc, meta) {
  const versions = Array.isArray(session.versions) ? session.versions.map(copy) : [];
  const version = versions.length + 1;
  const entry = { version, doc: { ...copy(doc), version }, meta: copy(meta || {}) };
  versions.push(entry);
  return { ...session, versions, doc: copy(entry.doc), meta: copy(entry.meta) };
}

// A copy of the session whose current document and metadata are those of a stored version.
export function revertSession(session, version) {
  const wanted = Number(version);
  const found = (Array.isArray(session?.versions) ? session.versions : []).find((v) => v && v.version === wanted);
  if (!found) throw fail('version not found', 404);
  return { ...session, doc: copy(found.doc), meta: copy(found.meta || {}) };
}

// --- the system context ----------------------------------------------------------------------

const quotedTitle = (t) => '"' + str(t) + '"';

// context: {style, profile, examples: [{title, body}], posts: [{title, tags, date}]}.
export function assembleContext({ style = '', profile, examples = [], posts = [] } = {}) {
  const guard = factGuardLine(profile).replace(/^Do not/, 'do not');
  const parts = [
    str(style),
    'You are the writer\'s conversational writing partner for their blog. Each turn you return JSON {reply, doc, meta}:',
    '- reply: a short, plain chat message (what you did / a question back).',
    '- doc: the WHOLE post as a block document {version, blocks[]}. Block types: heading{level,text}, text{html}, image{alt,caption} '
      + '(or {_intent:"generate",brief}), quote{html,cite}, divider, gallery, embed, table, playground (or {type:"playground",_intent:"interactive",brief}). '
      + 'Always return the complete, updated document.',
    '- meta: {title, tags (topic slugs), description}.',
    'Write in their voice (a guide, not a cage — capture the spirit). Be concise and accurate; ' + guard + ' British spelling.',
  ];
  if (examples.length) {
    parts.push('Match the voice of these examples:\n' + examples
      .map((e, i) => '--- VOICE EXAMPLE ' + (i + 1) + ': ' + quotedTitle(e.title) + ' ---\n' + str(e.body).trim().slice(0, VOICE_CHARS))
      .join('\n\n'));
  }
  if (posts.length) {
    parts.push('The blog already contains (don\'t repeat these; you may suggest follow-ups or link them):\n' + posts
      .map((p) => '- ' + quotedTitle(p.title) + ' [' + (Array.isArray(p.tags) ? p.tags : []).join(', ') + '] ' + str(p.date))
      .join('\n'));
  }
  return parts.filter((p) => !blank(p)).join('\n\n');
}

// The system prompt of every turn, from the committed posts (a failing list gives none).
export async function gatherContext(posts, style, profile) {
  let rows = [];
  try {
    rows = (await posts.listPosts()) || [];
  } catch {}
  const examples = [];
  for (const row of rows.slice(0, 2)) {
    try {
      const post = await posts.getPost(row.slug);
      if (post) examples.push({ title: post.data?.title || row.title, body: post.body || '' });
    } catch {}
  }
  return assembleContext({ style, profile, examples, posts: rows });
}

// --- blocks --------------------------------------------------------------------------------

const noteBlock = (id, what) => ({ id, type: 'text', html: '<em>[Couldn\'t build: ' + what + '. Edit me.]</em>' });

// Every block a record with an id of its own: missing and repeated ids get fresh ones.
function withIds(blocks) {
  const list = blocks.map((b) => (isRecord(b) ? { ...b } : b));
  let next = 1;
  for (const b of list) {
    const m = /^b(\d+)$/.exec(isRecord(b) ? str(b.id) : '');
    if (m) next = Math.max(next, Number(m[1]) + 1);
  }
  const seen = new Set();
  for (const b of list) {
    if (!isRecord(b)) continue;
    const id = typeof b.id === 'string' ? b.id : '';
    if (!id || seen.has(id)) b.id = 'b' + next++;
    seen.add(b.id);
  }
  return list;
}

// Image data and the code of family-built widgets stay here: the model sees the blocks without them.
const KEPT = { image: ['base64', 'mimeType', 'file'], playground: ['template', 'domId', 'html', 'css', 'js'] };

export function docForPrompt(doc) {
  const blocks = (Array.isArray(doc?.blocks) ? doc.blocks : []).map((b) => {
    if (!isRecord(b)) return b;
    if (b.type === 'image' && !blank(b.base64)) {
      const { base64: _b, mimeType: _m, ...rest } = b;
      return rest;
    }
    if (b.type === 'playground' && isRecord(b.template)) {
      const { html: _h, css: _c, js: _j, ...rest } = b;
      return rest;
    }
    return b;
  });
  return { ...doc, blocks };
}

// The answer's blocks with what the prompt left out put back, matched by id (an image also by its file).
function restoreKept(blocks, before) {
  const earlier = (Array.isArray(before?.blocks) ? before.blocks : []).filter(isRecord);
  const byId = new Map(earlier.map((b) => [b.id, b]));
  const byFile = new Map(earlier.filter((b) => b.type === 'image' && !blank(b.file)).map((b) => [str(b.file), b]));
  return blocks.map((b) => {
    const was = isRecord(b) ? byId.get(b.id) || (b.type === 'image' ? byFile.get(str(b.file)) : null) : null;
    if (!was || was.type !== b.type || !KEPT[b.type] || !blank(b.url)) return b;
    const out = { ...b };
    for (const key of KEPT[b.type]) if (out[key] === undefined && was[key] !== undefined) out[key] = copy(was[key]);
    return out;
  });
}

// A generated image's file: named by its block and typed by its bytes, never shared with another block.
function nameImages(blocks) {
  const taken = new Set();
  return blocks.map((b) => {
    if (!isRecord(b) || b.type !== 'image' || blank(b.base64)) return b;
    let file = nameByBytes(blank(b.file) ? b.id + '.jpg' : str(b.file), b.base64);
    if (taken.has(file.toLowerCase())) file = nameByBytes(b.id + '.jpg', b.base64);
    taken.add(file.toLowerCase());
    const kind = sniffImage(b.base64);
    return { ...b, file, ...(kind ? { mimeType: kind.mimeType } : {}) };
  });
}

function uniqueDomId(id, used) {
  let out = id;
  for (let n = 2; used.has(out); n += 1) out = id + '-' + n;
  used.add(out);
  return out;
}

// A playground as it may be kept: rebuilt from its family when it names one, otherwise its own code
// through the widget check. {block} or {refused: reason}.
async function vetPlayground(b, ops, used) {
  const tpl = isRecord(b.template) ? b.template : null;
  if (tpl && !blank(tpl.familyId)) {
    const pg = await ops.playgrounds();
    let built;
    try {
      built = pg.buildInstance(str(tpl.familyId), isRecord(tpl.params) ? tpl.params : {}, uniqueDomId(str(b.domId) || 'pg-' + b.id, used));
    } catch (err) {
      return { refused: err?.message || 'unknown widget family' };
    }
    return { block: { ...b, html: built.html, css: built.css, js: built.js, domId: built.domId } };
  }
  const widget = { html: str(b.html), css: str(b.css), js: str(b.js) };
  if (blank(widget.html) && blank(widget.js) && blank(widget.css)) return { block: b };
  const { scriptFaults, widgetRefusal } = await ops.checker();
  const refused = widgetRefusal(widget);
  if (refused) return { refused: refused.message };
  const syntax = scriptFaults(widget.js).find((f) => f.rule === 'syntax');
  if (syntax) return { refused: 'its script does not parse: ' + syntax.what };
  if (!blank(b.domId)) used.add(str(b.domId));
  return { block: b };
}

const reasonOf = (err) => str(err?.message).trim() || 'it failed';

async function buildInteractive(b, ai, { profile, ops, used }) {
  const got = await ops.suggestInteractive({ description: blank(b.brief) ? 'an interactive' : str(b.brief), profile }, ai);
  const block = { id: b.id, type: 'playground', placement: blank(b.placement) ? 'standard' : b.placement,
    template: { familyId: got.familyId, params: copy(got.params || {}) }, domId: got.block?.domId };
  const vetted = await vetPlayground(block, ops, used);
  if (vetted.refused) throw new Error(vetted.refused);
  return vetted.block;
}

async function buildImage(b, ai, { ops }) {
  const got = await ops.genImage({ prompt: blank(b.brief) ? 'illustration' : str(b.brief), size: '1024x1024' }, ai);
  const kind = sniffImage(got?.base64);
  if (!kind) throw new Error(got?.url ? 'the image came back as an address, not as image data the post can keep' : 'no image came back');
  return {
    id: b.id, type: 'image', base64: str(got.base64), mimeType: kind.mimeType, file: b.id + '.' + kind.ext,
    alt: str(b.alt), caption: str(b.caption),
    placement: blank(b.placement) ? 'standard' : b.placement, size: blank(b.size) ? 'lg' : b.size,
  };
}

const hasTags = (meta) => Array.isArray(meta.tags) && meta.tags.some((t) => !blank(t));

// {doc, meta, notes}: intent blocks built (a failure leaves an editable note and says why in notes),
// playgrounds vetted, and a missing description or tags asked of the SEO suggestion.
export async function fillIntents(doc, meta, ai, { profile, ops = DEFAULT_OPS } = {}) {
  const blocks = nameImages(withIds(Array.isArray(doc?.blocks) ? doc.blocks : []));
  const notes = [];
  const used = new Set();
  const out = [];
  for (const b of blocks) {
    if (!isRecord(b)) { out.push(b); continue; }
    const intent = b._intent === 'interactive' && b.type === 'playground' ? buildInteractive
      : b._intent === 'generate' && b.type === 'image' ? buildImage : null;
    if (intent) {
      try {
        out.push(await intent(b, ai, { profile, ops, used }));
      } catch (err) {
        const what = blank(b.brief) ? b.type : str(b.brief);
        notes.push('Couldn\'t build ' + (b.type === 'image' ? 'the image' : 'the interactive') + ' “' + what + '”: ' + reasonOf(err));
        out.push(noteBlock(b.id, what));
      }
    } else if (b.type === 'image' && blank(b.file) && blank(b.base64) && blank(b.url)) {
      const what = str(b.alt) || str(b.caption) || 'image';
      notes.push('Left a note where an image had no picture: ask for one to be generated, or add your own.');
      out.push(noteBlock(b.id, what));
    } else if (b.type === 'playground') {
      const vetted = await vetPlayground(b, ops, used);
      if (vetted.refused) {
        notes.push('Left out a playground: ' + vetted.refused);
        out.push(noteBlock(b.id, str(b.title) || 'playground'));
      } else {
        out.push(vetted.block);
      }
    } else {
      out.push(b);
    }
  }
  const filledDoc = { ...doc, blocks: out };
  let m = { ...meta };
  if (blank(m.description) || !hasTags(m)) {
    try {
      const seo = await ops.seoSuggest({ title: str(m.title), body: serialiseBlocks(out, { slug: PREVIEW_SLUG }), profile }, ai);
      if (blank(m.description) && !blank(seo?.description)) m = { ...m, description: str(seo.description) };
      if (!hasTags(m) && Array.isArray(seo?.tags) && seo.tags.length) m = { ...m, tags: seo.tags.map(str) };
    } catch {}
  }
  return { doc: filledDoc, meta: m, notes };
}

// --- a turn ----------------------------------------------------------------------------------

export function turnPrompt(session) {
  return [
    'Conversation so far:',
    session.history.map((h) => str(h.role).toUpperCase() + ': ' + str(h.content)).join('\n'),
    'Current document (JSON):',
    JSON.stringify(docForPrompt(session.doc)),
    'Current meta (JSON):',
    JSON.stringify(session.meta || {}),
    'Image data and the code of template-built interactives are left out above: keep those blocks (same id) and the studio keeps their content.',
    'Respond with the JSON {reply, doc, meta} for the updated post.',
  ].join('\n\n');
}

function cleanMeta(meta) {
  const m = { ...meta };
  if (typeof m.tags === 'string') m.tags = m.tags.split(',');
  if (m.tags !== undefined) m.tags = (Array.isArray(m.tags) ? m.tags : []).map((t) => str(t).trim()).filter(Boolean);
  for (const key of ['title', 'description']) if (m[key] != null && typeof m[key] !== 'string') m[key] = str(m[key]);
  return m;
}

async function attempt(session, prompt, { ai, context, profile, ops }) {
  const res = await ai.generateText({ system: str(context), prompt, maxTokens: 16000, effort: 'medium' });
  let answer;
  try {
    answer = looseJson(res?.text);
  } catch {
    throw unusable('the answer was not JSON');
  }
  if (!isRecord(answer)) throw unusable('the answer was not a JSON object');
  const had = session.doc.blocks.length > 0;
  const given = isRecord(answer.doc) && Array.isArray(answer.doc.blocks) ? answer.doc : null;
  if (had && !given?.blocks.length) throw unusable('turn omitted the document — refusing to wipe the draft', PT_DOC_DROPPED);
  const meta = cleanMeta({ ...session.meta, ...(isRecord(answer.meta) ? answer.meta : {}) });
  const proposed = { ...(given || {}), version: session.doc.version, blocks: restoreKept(given ? given.blocks : [], session.doc) };
  const filled = await fillIntents(proposed, meta, ai, { profile, ops });
  try {
    validateDoc(filled.doc);
  } catch (err) {
    throw unusable('the document was not valid: ' + reasonOf(err));
  }
  if (had && !filled.doc.blocks.length) throw unusable('turn produced an empty document — refusing to wipe the draft', PT_DOC_DROPPED);
  return { reply: str(answer.reply), doc: filled.doc, meta: filled.meta, notes: filled.notes };
}

const previewOf = (doc) => renderPreviewHtml(doc?.blocks, { slug: PREVIEW_SLUG });

// One turn: {session, reply, doc, meta, html, version}. An unusable answer is asked for once more,
// then the draft is left as it was; a provider's failure is thrown as it is, the session untouched.
export async function runTurn({ session, message } = {}, { ai, context = '', profile, ops = DEFAULT_OPS, uuid } = {}) {
  const text = str(message).trim();
  if (!text) throw fail('Type a message for your writing partner first.', 400);
  const base = isRecord(session) && session.sessionId ? copy(session) : createSession(uuid ? { uuid } : undefined);
  const s = {
    ...base,
    history: [...(Array.isArray(base.history) ? base.history : []), { role: 'user', content: text }],
    doc: isRecord(base.doc) && Array.isArray(base.doc.blocks) ? base.doc : { version: 0, blocks: [] },
    meta: isRecord(base.meta) ? base.meta : {},
    versions: Array.isArray(base.versions) ? base.versions : [],
  };
  const prompt = turnPrompt(s);
  let result = null;
  for (let i = 0; i < TURN_ATTEMPTS && !result; i += 1) {
    try {
      result = await attempt(s, prompt, { ai, context, profile, ops });
    } catch (err) {
      if (!err?.unusable) throw err;
    }
  }
  if (!result) {
    const kept = { ...s, history: [...s.history, { role: 'assistant', content: TROUBLE_REPLY }] };
    return { session: kept, reply: TROUBLE_REPLY, unreadable: true, doc: kept.doc, meta: kept.meta, html: previewOf(kept.doc), version: kept.versions.length };
  }
  const reply = [result.reply, ...result.notes].filter((t) => !blank(t)).join('\n');
  const next = appendVersion(s, result.doc, result.meta);
  next.history = [...s.history, { role: 'assistant', content: reply }];
  return { session: next, reply, doc: next.doc, meta: next.meta, html: previewOf(next.doc), version: next.versions.length };
}

// --- publishing ------------------------------------------------------------------------------

// Publishes the session live: the pre-publish rules and the widget check first; the first Publish
// takes a free slug, every later one updates that post. {ok, slug, url, commit, warnings, session}
// or {ok: false, errors, warnings}.
export async function publishSession(session, posts, { ops = DEFAULT_OPS } = {}) {
  const doc = isRecord(session?.doc) && Array.isArray(session.doc.blocks) ? session.doc : { version: 0, blocks: [] };
  const meta = isRecord(session?.meta) ? session.meta : {};
  const report = checkDoc({ doc, meta, slug: PREVIEW_SLUG, knownSlugs: null });
  const errors = [...(report.errors || [])];
  const used = new Set();
  const blocks = [];
  for (const [i, b] of doc.blocks.entries()) {
    if (!isRecord(b) || b.type !== 'playground') { blocks.push(b); continue; }
    const vetted = await vetPlayground(b, ops, used);
    if (vetted.refused) errors.push({ message: 'Playground can’t go live: ' + vetted.refused, blockIndex: i });
    else blocks.push(vetted.block);
  }
  const warnings = report.warnings || [];
  if (errors.length) return { ok: false, errors, warnings };
  const slug = !blank(session.slug) ? str(session.slug) : await posts.suggestSlug(blank(meta.title) ? 'untitled' : str(meta.title));
  const { date: _d, publishAt: _p, draft: _x, ...rest } = meta;
  const res = await posts.publishBlocks(slug, { ...doc, blocks }, { ...rest, draft: false });
  return { ok: true, slug, url: res?.url, commit: res?.commit, warnings, session: { ...session, slug } };
}

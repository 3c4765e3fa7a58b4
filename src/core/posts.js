// The post store: posts, their block sidecars and images as files of the site repository.
import { validateDoc, serialiseBlocks, prepareStoredBlocks } from '../lib/blocks/codec.js';
import { parse, serialise, readGallery, unreadKeys, KNOWN_KEYS } from '../lib/frontmatter.js';
import { DEFAULT_ACCENT, isForeign, settingOf } from '../lib/frontmatter/settings.js';
import { makeSlugs, slugOf } from './slug.js';
import { readPostDate, compareNewestFirst } from './postDate.js';
import { BASE_KEYS, makeBaseCheck } from './postBase.js';
import { bodyMatchesBlocks, sidecarProblem } from './sidecar.js';
import { pool } from '../lib/pool.js';
import { TOPICS_PATH } from './topicsConfig.js';

export const BLOG_DIR = 'src/content/blog';
export const BLOCKS_DIR = BLOG_DIR + '/_blocks';
export const GALLERY_DIR = BLOG_DIR + '/_images';
export const PUBLIC_IMAGES = 'public/images/posts';
export { TOPICS_PATH };
export { DEFAULT_ACCENT };

const READS_IN_FLIGHT = 8;
const MEDIA_EXT = /\.(png|jpe?g|webp|gif|avif|svg)$/i;
const NAME_CHAR = /[A-Za-z0-9._-]/;

export const postPath = (slug) => BLOG_DIR + '/' + slug + '.md';
export const sidecarPath = (slug) => BLOCKS_DIR + '/' + slug + '.json';
export const galleryDir = (slug) => GALLERY_DIR + '/' + slug;
export const publicDir = (slug) => PUBLIC_IMAGES + '/' + slug;
export const postUrl = (slug) => '/blog/' + slug + '/';
export const postPaths = (slug) => ({ post: postPath(slug), sidecar: sidecarPath(slug) });

function fail(status, message) {
  const err = new Error(message);
  err.status = status;
  return err;
}

const hasControl = (s) => [...s].some((ch) => ch.charCodeAt(0) < 0x20 || ch.charCodeAt(0) === 0x7f);

// Slugs become file names: refuse anything that could leave the post's own paths.
export function checkSlug(slug) {
  const s = typeof slug === 'string' ? slug : '';
  if (!s.trim() || s === '.' || s === '..' || /[/\\]/.test(s) || hasControl(s)) {
    throw fail(400, 'Invalid post slug “' + String(slug ?? '') + '” — a slug cannot be empty, “.” or “..”, or contain “/” or “\\”.');
  }
  return s;
}

const text = (v) => (v == null ? '' : String(v));
const nonBlank = (v) => typeof v === 'string' && v.trim() !== '';

// A post without a title lists under its slug, the name the editor gives it too, and is marked.
function rowOf(name, content) {
  const { data, body } = parse(content);
  const slug = name.slice(0, -3);
  const rawDate = data.date != null ? String(data.date) : '';
  const when = readPostDate(rawDate);
  return {
    slug,
    title: data.title != null && data.title !== '' ? String(data.title) : slug,
    date: when ? when.day : rawDate,
    at: when ? when.at : null,
    draft: data.draft === true,
    publishAt: data.publishAt != null ? String(data.publishAt) : '',
    tags: Array.isArray(data.tags) ? data.tags.map(String) : [],
    series: data.series != null ? String(data.series) : '',
    seriesPart: typeof data.seriesPart === 'number' && Number.isFinite(data.seriesPart) ? data.seriesPart : null,
    photoCount: readGallery(body).length,
    // a redirect stub or any other file without a title may not be a post at all
    ...(nonBlank(data.title) ? {} : { untitled: true }),
  };
}
const withSha = (row, sha) => (sha ? { ...row, sha } : row);

function unreadableRow(name, err) {
  const slug = name.slice(0, -3);
  const why = String(err?.message || err || 'unknown error');
  return {
    slug, title: slug, date: '', at: null, draft: false, publishAt: '', tags: [], series: '', seriesPart: null, photoCount: 0,
    error: 'Couldn’t read this post: ' + why,
  };
}

function cleanCitations(list) {
  if (!Array.isArray(list)) return [];
  return list.filter((c) => c && c.id != null && c.id !== '').map((c) => ({ id: String(c.id), text: text(c.text) }));
}

function partNumber(v) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null;
  if (typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v))) return Number(v);
  return null;
}

// Front matter of a published post, from the editor's metadata; `today` null writes no date.
function frontMatterOf(meta, today) {
  const data = {};
  const title = text(meta.title);
  data.title = title;
  const description = text(meta.description);
  // never cut: the pre-publish check warns about a long one
  data.description = description || title;
  if (nonBlank(meta.date)) data.date = meta.date;
  else if (today != null) data.date = today;
  data.tags = Array.isArray(meta.tags) ? meta.tags : [];
  if (nonBlank(meta.series)) {
    data.series = meta.series.trim();
    const part = partNumber(meta.seriesPart);
    if (part != null) data.seriesPart = part;
  }
  data.accent = nonBlank(meta.accent) ? meta.accent : DEFAULT_ACCENT;
  if (nonBlank(meta.image)) data.image = meta.image;
  if (nonBlank(meta.glyph)) data.glyph = meta.glyph;
  if (meta.template != null && meta.template !== '') data.template = String(meta.template);
  if (nonBlank(meta.theme) && meta.theme !== 'dark') data.theme = meta.theme;
  const citations = cleanCitations(meta.citations);
  if (citations.length) data.citations = citations;
  const publishAt = nonBlank(meta.publishAt) ? meta.publishAt.trim() : '';
  if (meta.draft === true || publishAt) data.draft = true;
  if (publishAt) data.publishAt = publishAt;
  return { data, publishAt, citations };
}

// A re-publish rewrites the keys the editor manages and keeps every other key of the committed
// front matter (and, through its remembered source, the lines of entries whose values did not change).
// A value the author did not edit stays as committed: the same text but for surrounding spaces
// (the editor trims), or a written default that leaving the key out would mean anyway.
const IMPLIED = { draft: false, theme: 'dark', template: 'observatory', image: '', glyph: '', series: '', publishAt: '', date: '' };
const sameForAuthor = (was, now) => was === now || (typeof was === 'string' && typeof now === 'string' && was.trim() === now.trim());
// a citation list of which the studio can use no entry (another tool's list of keys) shows as none
const impliedBy = (key, was) => (key in IMPLIED && was === IMPLIED[key]) || (key === 'citations' && Array.isArray(was) && !cleanCitations(was).length);

// A setting whose committed value the editor cannot use, still at the stand-in the editor showed
// for it: the author did not change it, and the committed value stays.
const untouchedForeign = (key, old, managed) => isForeign(key, old)
  && (key in managed ? managed[key] : IMPLIED[key]) === settingOf(key, old);

// A file without a title is not known to be a post: while the author leaves the title the editor
// stood in with (the slug), the studio adds none of its own values to it (title, the description
// made from it, the default accent, an empty tag list).
function withoutStandIns(old, managed, slug) {
  const has = (key) => Object.prototype.hasOwnProperty.call(old, key);
  if ((has('title') && nonBlank(old.title)) || managed.title !== slug) return managed;
  const standIn = { title: slug, description: slug, accent: DEFAULT_ACCENT };
  const out = { ...managed };
  for (const key of Object.keys(standIn)) {
    if (out[key] !== standIn[key]) continue;
    if (has(key)) out[key] = old[key];
    else delete out[key];
  }
  if (!has('tags') && Array.isArray(out.tags) && !out.tags.length) delete out.tags;
  return out;
}

// A value the file holds in a form the studio could not read shows in the editor as nothing (no
// tags): while the author leaves it so, the file's own lines stay.
const blank = (v) => v == null || v === '' || (Array.isArray(v) && !v.length);

// A part number without a series, which the studio would not write, left as the editor showed it.
const partKept = (key, old, meta) => key === 'seriesPart' && !nonBlank(old.series) && !nonBlank(meta.series)
  && partNumber(old.seriesPart) != null && partNumber(meta.seriesPart) === partNumber(old.seriesPart);
// Left blank in the editor, a key the studio could not read keeps its lines; so does a description
// (a list, a mapping) for which the publish made one up rather than the author writing it.
const unreadKept = (key, managed, meta) => blank(managed[key]) || (key === 'description' && meta.derivedDescription === true);

function mergedFrontMatter(old, fresh, slug, meta = {}) {
  const managed = withoutStandIns(old, fresh, slug);
  const unread = unreadKeys(old);
  const data = { ...old };
  for (const key of KNOWN_KEYS) {
    const had = Object.prototype.hasOwnProperty.call(old, key);
    if (had && partKept(key, old, meta)) data[key] = old[key];
    else if (unread.has(key) && unreadKept(key, managed, meta)) delete data[key];
    else if (untouchedForeign(key, old, managed)) data[key] = old[key];
    else if (key in managed) data[key] = had && sameForAuthor(old[key], managed[key]) ? old[key] : managed[key];
    else if (!(had && impliedBy(key, old[key]))) delete data[key];
  }
  return data;
}

const hasData = (v) => typeof v === 'string' && v !== '';

// Does the document hold image data not yet in the repository?
function holdsNewImages(blocks) {
  return blocks.some((b) => (b?.type === 'image' && hasData(b.base64))
    || (b?.type === 'figure' && hasData(b.base?.base64))
    || (b?.type === 'gallery' && Array.isArray(b.images) && b.images.some((img) => hasData(img?.base64))));
}

// Names and blob ids of the files directly inside `dir`.
function filesIn(entries, dir) {
  const start = dir + '/';
  return entries.filter((e) => e.path.startsWith(start) && !e.path.slice(start.length).includes('/'))
    .map((e) => ({ name: e.path.slice(start.length), sha: e.sha }));
}

// Does `hay` mention `needle` as a whole file reference (not as the start of a longer name)?
function mentions(hay, needle) {
  let at = hay.indexOf(needle);
  while (at >= 0) {
    const after = hay.charAt(at + needle.length);
    if (!after || !NAME_CHAR.test(after)) return true;
    at = hay.indexOf(needle, at + 1);
  }
  return false;
}

// gh: the repository client; options: {now, draftExists}.
export function makePosts(gh, { now = () => new Date(), draftExists } = {}) {
  const today = () => now().toISOString().slice(0, 10);

  async function postExists(slug) {
    return (await gh.getFile(postPath(slug))) != null;
  }
  const slugs = makeSlugs({ postExists, draftExists });

  // Post files' text by blob sha (a sha names the content), as read or as written: a publish of the post
  // as the author opened it reads it no second time. Parsed again on use, just as a read would be.
  const textBySha = new Map();
  const KEEP_TEXTS = 20;
  function keepText(sha, content) {
    if (!sha || typeof content !== 'string') return;
    textBySha.delete(sha);
    textBySha.set(sha, content);
    while (textBySha.size > KEEP_TEXTS) textBySha.delete(textBySha.keys().next().value);
  }
  const knownPost = (slug, sha) => (textBySha.has(sha) ? { slug, ...parse(textBySha.get(sha)), sha } : null);

  // The post file, parsed; null when it does not exist.
  // file: the post file read already (a promise of getFile's answer)
  async function readPost(slug, client = gh, file = null) {
    const f = await (file || client.getFile(postPath(slug)));
    if (!f) return null;
    if (!f.content && Number(f.size) > 0) throw fail(422, 'Could not read the post file of ' + slug + '; nothing was changed.');
    const { data, body } = parse(f.content);
    keepText(f.sha, f.content);
    return { slug, data, body, sha: f.sha };
  }

  async function mustRead(slug) {
    const post = await readPost(checkSlug(slug));
    if (!post) throw fail(404, 'not found');
    return post;
  }

  // Every file under a folder (walking sub-folders), or [] when it does not exist.
  async function filesUnder(dir) {
    const out = [];
    for (const e of await gh.listDir(dir)) {
      if (e.type === 'file') out.push(e);
      else if (e.type === 'dir') out.push(...(await filesUnder(e.path)));
    }
    return out;
  }

  // path -> {sha, row}: a refresh reads only the files whose blob sha changed. The folder's tree sha
  // still the one of the last complete list answers that list again from one request.
  let rowsBySha = new Map();
  let listed = null; // {sha: the folder's tree, rows} when every row of it was read
  const copyRow = (row) => ({ ...row, tags: [...row.tags] });
  async function listPosts() {
    const folder = await gh.listFolder(BLOG_DIR, { unless: listed?.sha });
    if (!folder) {
      rowsBySha = new Map();
      listed = null;
      return [];
    }
    if (!folder.entries) return listed.rows.map(copyRow);
    const entries = folder.entries.filter((e) => e.type === 'file' && e.name.endsWith('.md'));
    const known = (e) => rowsBySha.get(e.path)?.sha === e.sha;
    const toRead = entries.filter((e) => !known(e)).map((e) => e.sha);
    const texts = toRead.length ? await gh.readTexts(toRead) : new Map();
    const next = new Map();
    const rows = entries.map((e) => {
      if (known(e)) {
        next.set(e.path, rowsBySha.get(e.path));
        return withSha(copyRow(rowsBySha.get(e.path).row), e.sha);
      }
      const got = texts.get(e.sha);
      // a file gone between listing and reading is skipped; an unreadable one lists with its own error
      if (!got || got.missing) return null;
      if (got.error) return unreadableRow(e.name, got.error);
      const row = rowOf(e.name, got.text);
      next.set(e.path, { sha: e.sha, row });
      return withSha(copyRow(row), e.sha);
    }).filter(Boolean).sort(compareNewestFirst);
    rowsBySha = next;
    listed = rows.some((r) => r.error) ? null : { sha: folder.sha, rows: rows.map(copyRow) };
    return rows;
  }

  async function getPost(slug) {
    const post = await readPost(checkSlug(slug));
    if (!post) return null;
    const photos = (await gh.listDir(galleryDir(slug)))
      .filter((e) => e.type === 'file')
      .map(({ name, path, sha, type }) => ({ name, path, sha, type }));
    return { ...post, photos };
  }

  // Markdown import is a chunk of its own; only posts without a sidecar, or edited by hand, need it.
  const importBody = async (body) => (await import('../lib/blocks/markdown.js')).rawDocFromMarkdown(body);

  // base: the blob shas the author starts from; a body that is no longer what the sidecar's blocks
  // write (edited on the host) comes as `handEdited`, the markdown import of that body.
  // checkLater: the body is compared with the blocks only when loaded.checkHandEdit() is called (an
  // open draws the post first), answering handEdited or null; otherwise the answer comes as handEdited.
  async function getPostBlocks(slug, { checkLater = false } = {}) {
    // both files asked for at once, in one read where the host has one: opening a post waits for one
    // round trip, and the two come from one commit
    const paths = [postPath(checkSlug(slug)), sidecarPath(slug)];
    const files = typeof gh.getFiles === 'function' ? gh.getFiles(paths) : null;
    files?.catch(() => {});
    const reading = files ? files.then((m) => m.get(paths[1])) : gh.getFile(paths[1]);
    reading.catch(() => {});
    const post = await readPost(slug, gh, files && files.then((m) => m.get(paths[0])));
    if (!post) return null;
    const side = await reading;
    if (!side) return { source: 'legacy', doc: await importBody(post.body), data: post.data, base: { post: post.sha, sidecar: null } };
    let doc;
    try {
      doc = JSON.parse(side.content);
    } catch (err) {
      throw fail(422, 'The block file of ' + slug + ' is not valid JSON: ' + err.message);
    }
    const problem = sidecarProblem(doc);
    if (problem) {
      const err = fail(422, 'The block file of ' + slug + ' (' + sidecarPath(slug) + ') is damaged: ' + problem + '. Nothing was changed.');
      err.code = 'BAD_SIDECAR';
      throw err;
    }
    // compared with the blocks as the file holds them (read again when asked later: the editor owns the
    // first copy by then)
    const fileBlocks = doc.blocks;
    let checked = null;
    const checkHandEdit = () => (checked ??= (async () => {
      const written = checkLater ? JSON.parse(side.content).blocks : fileBlocks;
      return bodyMatchesBlocks(post.body, written, { slug, citations: cleanCitations(post.data.citations) }) ? null : { doc: await importBody(post.body) };
    })());
    const handEdited = checkLater ? null : await checkHandEdit();
    const src = (file) => '/images/posts/' + slug + '/' + file;
    doc.blocks = doc.blocks.map((b) => {
      if (b.type === 'image' && b.file) return { ...b, src: src(b.file) };
      if (b.type === 'figure' && b.base?.file && !b.base.base64) return { ...b, base: { ...b.base, src: src(b.base.file) } };
      return b;
    });
    const loaded = { source: 'sidecar', doc, data: post.data, base: { post: post.sha, sidecar: side.sha } };
    if (handEdited) loaded.handEdited = handEdited;
    if (checkLater) loaded.checkHandEdit = checkHandEdit;
    return loaded;
  }

  const bases = makeBaseCheck(gh);
  // the base check of a commit; a file already holding what the commit writes is no conflict
  const guardFor = (client, slug, base) => {
    if (!base) return undefined;
    const check = client === gh ? bases : makeBaseCheck(client);
    return (ref, blobs = {}, head = null) => check.guard(slug, postPaths(slug), base, ref,
      { post: blobs[postPath(slug)], sidecar: blobs[sidecarPath(slug)] }, head?.files || null);
  };

  // What a publish reads of the head: the post's own files, and its image folders when it writes images.
  const publishLook = (slug, wantImages) => ({
    paths: [postPath(slug), sidecarPath(slug)],
    dirs: wantImages ? [publicDir(slug), galleryDir(slug)] : [],
  });

  // What a publish builds on: the head (with the blob ids of what it reads there), the post as committed
  // there, and the names already used in the post's image folders.
  async function publishStart(g, slug, look) {
    const head = typeof g.readHead === 'function' ? await g.readHead({ look }) : null;
    const files = head?.files || null;
    const inFolder = async (dir) => (files
      ? filesIn([...files].map(([path, sha]) => ({ path, sha })), dir)
      : (await g.listDir(dir)).filter((e) => e.type === 'file').map((e) => ({ name: e.name, sha: e.sha })));
    const committed = look.dirs.length ? { images: await inFolder(publicDir(slug)), gallery: await inFolder(galleryDir(slug)) } : {};
    // a post missing from the head needs no read, nor one whose file was read before as it is now
    const sha = files?.get(postPath(slug));
    const existing = files && !sha ? null : (sha && knownPost(slug, sha)) || await readPost(slug, g);
    return { head, committed, existing };
  }

  // options: base is what the author's edit started from (a post file or sidecar changed since stops
  // the commit); signal stops every request of the publish (the author's Cancel); once marks a retry of
  // a publish that may have landed, so a branch already holding it gets no second commit.
  async function publishBlocks(slug, doc, meta = {}, { base, signal, once = false } = {}) {
    checkSlug(slug);
    validateDoc(doc);
    const g = signal && typeof gh.withSignal === 'function' ? gh.withSignal(signal) : gh;
    const m = meta && typeof meta === 'object' ? meta : {};
    const look = publishLook(slug, holdsNewImages(doc.blocks));
    const { head, committed, existing } = await publishStart(g, slug, look);
    const { blocks: stored, changes: images } = await prepareStoredBlocks(doc.blocks, { slug, committed });
    const storedDoc = { version: 1, blocks: stored };
    // a committed post without a date has it from elsewhere (its file name): none is added
    const dateless = existing && !nonBlank(existing.data.date);
    const fresh = frontMatterOf(m, existing && !dateless ? existing.data.date : dateless ? null : today());
    const { publishAt, citations } = fresh;
    const data = existing ? mergedFrontMatter(existing.data, fresh.data, slug, m) : fresh.data;
    const body = serialiseBlocks(stored, { slug, citations });
    const postFile = serialise({ data, body });
    const changes = [
      { path: postPath(slug), content: postFile },
      { path: sidecarPath(slug), content: JSON.stringify(storedDoc, null, 2) },
      ...images,
    ];
    const message = publishAt ? 'studio: schedule ' + slug + ' for ' + publishAt : 'studio: publish ' + slug;
    const { commit, blobs } = await g.commitMany(changes, message,
      { once, guard: guardFor(g, slug, base), ...(head ? { head, look: base ? { paths: look.paths, dirs: [] } : undefined } : {}) });
    // what was written is known as read: the next publish of it reads nothing
    keepText(blobs?.[postPath(slug)], postFile);
    return { slug, url: postUrl(slug), commit, base: { post: blobs?.[postPath(slug)] ?? null, sidecar: blobs?.[sidecarPath(slug)] ?? null } };
  }

  async function setDraft(slug, draft, { base } = {}) {
    if (base) await bases.guard(slug, postPaths(slug), base);
    const post = await mustRead(slug);
    // changed between the check and the read: the check again names what changed
    if (base && 'post' in base && post.sha !== base.post) await bases.guard(slug, postPaths(slug), base);
    const data = { ...post.data };
    if (draft) data.draft = true;
    else delete data.draft;
    // a schedule ends with either move: kept, the site's job would make a taken-down post live again,
    // and a republished one would be hidden again by the next Publish
    delete data.publishAt;
    const message = 'studio: ' + (draft ? 'take down' : 'republish') + ' ' + slug;
    const { commit, sha } = await gh.putFile(postPath(slug), serialise({ data, body: post.body }), message, post.sha);
    // the sidecar is untouched: a checked base keeps its sidecar sha
    const next = { ...(base && 'sidecar' in base ? { sidecar: base.sidecar } : {}), ...(sha ? { post: sha } : {}) };
    return { slug, draft, commit, base: next };
  }

  async function updatePost(slug, patch = {}) {
    const post = await mustRead(slug);
    const p = patch && typeof patch === 'object' ? patch : {};
    const data = { ...post.data };
    for (const key of ['title', 'description', 'tags', 'accent']) if (p[key] != null) data[key] = p[key];
    if ('image' in p) {
      if (p.image != null && p.image !== '') data.image = p.image;
      else delete data.image;
    }
    const body = typeof p.body === 'string' ? p.body : post.body;
    const { commit } = await gh.putFile(postPath(slug), serialise({ data, body }), 'studio: edit ' + slug, post.sha);
    return { slug, commit };
  }

  async function duplicatePost(slug) {
    const post = await mustRead(slug);
    const title = post.data.title != null && post.data.title !== '' ? String(post.data.title) : '';
    const fresh = await slugs.uniqueSlug((title ? slugOf(title) : slug) + '-copy');
    const rewrite = (s) => s.split('_images/' + slug + '/').join('_images/' + fresh + '/')
      .split('images/posts/' + slug + '/').join('images/posts/' + fresh + '/');
    const data = { ...post.data, title: (title || slug) + ' (copy)', date: today(), draft: true };
    delete data.publishAt;
    const changes = [{ path: postPath(fresh), content: rewrite(serialise({ data, body: post.body })) }];
    const side = await gh.getFile(sidecarPath(slug));
    if (side) changes.push({ path: sidecarPath(fresh), content: rewrite(side.content) });
    for (const [from, to] of [[galleryDir(slug), galleryDir(fresh)], [publicDir(slug), publicDir(fresh)]]) {
      for (const e of await filesUnder(from)) {
        const bin = await gh.getBinary(e.path);
        if (bin) changes.push({ path: to + e.path.slice(from.length), base64: bin.base64 });
      }
    }
    const { commit } = await gh.commitMany(changes, 'studio: duplicate ' + slug + ' → ' + fresh);
    return { slug: fresh, from: slug, url: postUrl(fresh), commit };
  }

  // Image files of `slug` that another post's committed file or sidecar still names by address.
  async function stillReferenced(slug, files) {
    if (!files.length) return new Set();
    const own = new Set([postPath(slug), sidecarPath(slug)]);
    const others = (await gh.listTree(BLOG_DIR)).map((e) => e.path).filter((p) => !own.has(p) && (
      (p.startsWith(BLOG_DIR + '/') && p.endsWith('.md') && !p.slice(BLOG_DIR.length + 1).includes('/'))
      || (p.startsWith(BLOCKS_DIR + '/') && p.endsWith('.json') && !p.slice(BLOCKS_DIR.length + 1).includes('/'))));
    const needles = files.map((f) => ({
      path: f.path,
      needle: f.path.startsWith(PUBLIC_IMAGES + '/') ? f.path.slice('public/'.length) : f.path.slice(BLOG_DIR.length + 1),
    }));
    const kept = new Set();
    await pool(others, READS_IN_FLIGHT, async (p) => {
      if (kept.size === needles.length) return;
      const f = await gh.getFile(p);
      if (!f) return;
      for (const n of needles) if (!kept.has(n.path) && mentions(f.content, n.needle)) kept.add(n.path);
    });
    return kept;
  }

  async function deletePost(slug, { base } = {}) {
    await mustRead(slug);
    const gallery = await filesUnder(galleryDir(slug));
    const side = await gh.getFile(sidecarPath(slug));
    const pub = await filesUnder(publicDir(slug));
    const kept = await stillReferenced(slug, [...gallery, ...pub]);
    const del = (path) => ({ path, delete: true });
    const changes = [
      del(postPath(slug)),
      ...gallery.filter((e) => !kept.has(e.path)).map((e) => del(e.path)),
      ...(side ? [del(sidecarPath(slug))] : []),
      ...pub.filter((e) => !kept.has(e.path)).map((e) => del(e.path)),
    ];
    const { commit } = await gh.commitMany(changes, 'studio: delete ' + slug, { guard: guardFor(gh, slug, base) });
    return { deleted: slug, commit, kept: [...kept].sort() };
  }

  async function listMediaImages() {
    const prefix = PUBLIC_IMAGES + '/';
    const groups = new Map();
    for (const e of await gh.listTree(PUBLIC_IMAGES)) {
      if (!MEDIA_EXT.test(e.path) || !e.path.startsWith(prefix)) continue;
      const parts = e.path.slice(prefix.length).split('/');
      if (parts.length !== 2 || !parts[0] || !parts[1]) continue;
      const [slug, file] = parts;
      if (!groups.has(slug)) groups.set(slug, []);
      groups.get(slug).push({ slug, file, url: '/images/posts/' + slug + '/' + file, size: e.size });
    }
    return [...groups.keys()].sort((a, b) => a.localeCompare(b)).map((slug) => ({
      slug, images: groups.get(slug).sort((a, b) => a.file.localeCompare(b.file)),
    }));
  }

  async function getTopics() {
    const f = await gh.getFile(TOPICS_PATH);
    if (!f) return [];
    try {
      return JSON.parse(f.content);
    } catch (err) {
      throw fail(422, TOPICS_PATH + ' is not valid JSON: ' + err.message);
    }
  }

  // When the post file was last committed (ms), or null.
  async function committedAt(slug) {
    if (typeof gh.lastCommitTime !== 'function') return null;
    try {
      return await gh.lastCommitTime(postPath(checkSlug(slug)));
    } catch {
      return null;
    }
  }

  return {
    listPosts,
    getPost,
    committedAt,
    // the blob shas of the post's own files on the branch now (null: no such file)
    currentBase: (slug) => bases.readBase(postPaths(checkSlug(slug)), BASE_KEYS),
    getPostBlocks,
    publishBlocks,
    takedownPost: (slug, opts) => setDraft(slug, true, opts),
    republishPost: (slug, opts) => setDraft(slug, false, opts),
    updatePost,
    duplicatePost,
    deletePost,
    suggestSlug: (title) => slugs.suggestSlug(title),
    uniqueSlug: (base) => slugs.uniqueSlug(base),
    listMediaImages,
    getTopics,
  };
}

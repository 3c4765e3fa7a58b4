// The posts list: its per-repository cache, filters, grouping, selection and bulk-action rules.
import { classifyPost, isScheduled } from './postCalendar.js';

export const CACHE_PREFIX = 'vellumry.posts.v1.';
export const VIEW_KEY = 'studio.postsView';
export const UNTAGGED = 'untagged';
export const STATUS_FILTERS = Object.freeze(['all', 'live', 'draft', 'scheduled']);
export const GROUPS = Object.freeze(['topic', 'date']);

const text = (v) => (v == null ? '' : String(v));
const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');
const isRow = (p) => !!p && typeof p === 'object' && typeof p.slug === 'string' && p.slug !== '';

// ---- the list cache ----

// "vellumry.posts.v1." + owner/repo/branch; null without a configured repository.
export function cacheKey(github) {
  const owner = text(github?.owner).trim();
  const repo = text(github?.repo).trim();
  if (!owner || !repo) return null;
  return CACHE_PREFIX + owner + '/' + repo + '/' + (text(github?.branch).trim() || 'main');
}

// config: {getGithub}; store: a local storage. Failing reads and writes are ignored.
export function makePostsCache({ config, store }) {
  const key = () => {
    try {
      return cacheKey(config.getGithub());
    } catch {
      return null;
    }
  };
  return {
    key,
    read() {
      const k = key();
      if (!k) return null;
      try {
        const list = JSON.parse(store.getItem(k));
        return Array.isArray(list) ? list.filter(isRow) : null;
      } catch {
        return null;
      }
    },
    write(posts) {
      const k = key();
      if (!k || !Array.isArray(posts)) return false;
      try {
        store.setItem(k, JSON.stringify(posts));
        return true;
      } catch {
        return false;
      }
    },
  };
}

// Cached paint, then refresh. A refresh failure shows only when nothing was painted from the cache.
// paint(rows, {cached}); fail(err). Answers the rows on screen afterwards (null when none).
export async function loadPostList({ cache, fetchPosts, paint, fail }) {
  const cached = cache ? cache.read() : null;
  if (cached) paint(cached, { cached: true });
  try {
    const rows = await fetchPosts();
    if (!Array.isArray(rows)) throw new Error('The post list could not be read.');
    if (cache) cache.write(rows);
    paint(rows, { cached: false });
    return rows;
  } catch (err) {
    if (!cached && fail) fail(err);
    return cached;
  }
}

// ---- row helpers ----

export function removeBySlug(posts, slug) {
  return Array.isArray(posts) ? posts.filter((p) => !(p && p.slug === slug)) : [];
}

const NOT_FOUND = /\bnot found\b/;

// A delete that failed because the post is gone already.
export function isAlreadyDeleted(err) {
  if (!err) return false;
  if (Number(err.status) === 404) return true;
  const msg = text(err.message) || text(err.detail);
  const s = msg.toLowerCase();
  return NOT_FOUND.test(s) || s.includes('already deleted') || s.includes('already gone');
}

export const rowTitle = (post) => (text(post?.title) !== '' ? text(post.title) : text(post?.slug));
export const firstTag = (post) => (Array.isArray(post?.tags) ? post.tags.map((t) => text(t).trim()).find((t) => t) : undefined) || '';
export const photoText = (n) => (Number(n) > 0 ? plural(Number(n), 'photo') : '');
export const rowNote = (post) => (post?.untitled ? 'no title — not a post?' : '');

// The row's actions, in order.
export function rowActions(post) {
  const status = classifyPost(post);
  const out = ['edit'];
  if (status === 'scheduled') out.push('reschedule', 'unschedule');
  if (status === 'live') out.push('share', 'takedown');
  if (status === 'draft') out.push('publish');
  out.push('duplicate', 'delete');
  return out;
}

// publishAt in the reader's locale (medium date, short time); the raw value when it does not parse.
export function scheduleText(publishAt, { locale, timeZone } = {}) {
  const raw = text(publishAt);
  const t = Date.parse(raw.trim());
  if (Number.isNaN(t)) return raw;
  try {
    return new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short', timeZone }).format(new Date(t));
  } catch {
    return raw;
  }
}

// ---- filtering and drawing ----

export function normaliseFilter(filter) {
  const f = filter && typeof filter === 'object' ? filter : {};
  return {
    q: text(f.q),
    status: STATUS_FILTERS.includes(f.status) ? f.status : 'all',
    group: GROUPS.includes(f.group) ? f.group : 'topic',
  };
}

// A row's searchable text, kept per row object (rows are replaced, never edited, when the list is read
// again): a keystroke over thousands of rows builds none of it again.
const haystacks = new WeakMap();
function haystack(post) {
  let hay = haystacks.get(post);
  if (hay === undefined) {
    const tags = Array.isArray(post?.tags) ? post.tags.map(text).join(' ') : '';
    hay = (text(post?.title) + ' ' + text(post?.slug) + ' ' + tags).toLowerCase();
    haystacks.set(post, hay);
  }
  return hay;
}

export function matchesSearch(post, q) {
  const needle = text(q).trim().toLowerCase();
  if (!needle) return true;
  if (!post || typeof post !== 'object') return false;
  return haystack(post).includes(needle);
}

export function matchesStatus(post, status) {
  if (status === 'all') return true;
  return classifyPost(post) === status;
}

// The rows shown: status filter, search, and soonest first under "scheduled".
export function filterPosts(posts, filter) {
  const f = normaliseFilter(filter);
  const rows = (Array.isArray(posts) ? posts : []).filter((p) => p && typeof p === 'object'
    && matchesStatus(p, f.status) && matchesSearch(p, f.q));
  if (f.status === 'scheduled') {
    rows.sort((a, b) => {
      const x = text(a.publishAt);
      const y = text(b.publishAt);
      return x < y ? -1 : x > y ? 1 : 0;
    });
  }
  return rows;
}

export function countText(shown, total) {
  return total > 0 ? shown + ' of ' + plural(total, 'post') : '';
}

// The empty state: none at all, or none passing the filters; null when rows are shown.
export function emptyState(total, shown) {
  if (!total) return { title: 'No posts yet', text: 'Everything you publish will appear here. Start one from Write.' };
  if (!shown) return { title: 'No posts match', text: 'Try a different search, or clear the filters above.' };
  return null;
}

// Groups by first tag: largest first, then by name; "untagged" always last.
export function groupByTopic(rows) {
  const groups = new Map();
  let untagged = null;
  for (const post of rows) {
    const name = firstTag(post);
    if (!name) {
      (untagged ||= []).push(post);
      continue;
    }
    if (!groups.has(name)) groups.set(name, []);
    groups.get(name).push(post);
  }
  const out = [...groups].map(([name, list]) => ({ name, rows: list }))
    .sort((a, b) => b.rows.length - a.rows.length || a.name.localeCompare(b.name));
  if (untagged) out.push({ name: UNTAGGED, rows: untagged });
  return out;
}

// The drawn list: shown rows, their groups (one headless group by date), the count line and the pruned selection.
export function listModel(posts, filter, selected) {
  const f = normaliseFilter(filter);
  const all = Array.isArray(posts) ? posts : [];
  const rows = filterPosts(all, f);
  const visible = rows.map((p) => p.slug);
  return {
    rows,
    visible,
    selected: pruneSelection(selected, visible),
    groups: f.group === 'topic' ? groupByTopic(rows) : [{ name: null, rows }],
    count: countText(rows.length, all.length),
    empty: emptyState(all.length, rows.length),
  };
}

// ---- selection ----

export function pruneSelection(selected, visible) {
  const shown = new Set(visible || []);
  return new Set([...(selected || [])].filter((s) => shown.has(s)));
}

export function selectAllState(selected, visible) {
  const shown = [...new Set(visible || [])];
  const sel = new Set(selected || []);
  const n = shown.filter((s) => sel.has(s)).length;
  if (!shown.length || n === 0) return 'none';
  return n === shown.length ? 'all' : 'some';
}

// "Select all shown": everything shown, or nothing shown when all were selected.
export function toggleSelectAll(selected, visible) {
  const next = new Set(selected || []);
  const all = selectAllState(next, visible) === 'all';
  for (const s of visible || []) {
    if (all) next.delete(s);
    else next.add(s);
  }
  return next;
}

export function toggleSelected(selected, slug) {
  const next = new Set(selected || []);
  if (next.has(slug)) next.delete(slug);
  else next.add(slug);
  return next;
}

// The selected posts in list order.
export function selectedPosts(posts, selected) {
  const sel = new Set(selected || []);
  return (Array.isArray(posts) ? posts : []).filter((p) => p && sel.has(p.slug));
}

export const isRepublishable = (post) => classifyPost(post) === 'draft';
export const isLive = (post) => classifyPost(post) === 'live';

// Counts the bulk bar shows beside Republish and Take down.
export function bulkCounts(posts, selected) {
  const list = selectedPosts(posts, selected);
  return {
    selected: list.length,
    republish: list.filter(isRepublishable).length,
    takedown: list.filter(isLive).length,
  };
}

export const withCount = (label, k) => (k > 0 ? label + ' (' + k + ')' : label);

// ---- the batch runner ----

// One item at a time; a failure never stops the batch. onProgress(done, failed) after each.
export async function runBatch(items, action, { onOk, onProgress } = {}) {
  const list = Array.isArray(items) ? items : [];
  const failures = [];
  let ok = 0;
  for (let i = 0; i < list.length; i += 1) {
    try {
      await action(list[i], i);
      ok += 1;
      if (onOk) await onOk(list[i], i);
    } catch (err) {
      failures.push({ item: list[i], error: err });
    }
    if (onProgress) onProgress(i + 1, failures.length);
  }
  return { total: list.length, ok, failures };
}

export function progressText(label, done, total, failed) {
  return { label, count: done + ' / ' + total, failed: failed > 0 ? ' · ' + failed + ' failed' : '' };
}

// The toast, and the error dialog's title when there were failures.
export function batchSummary(label, { total, ok, failures }) {
  const f = failures.length;
  if (!f) return { toast: label + ': all ' + total + ' done ✓', dialogTitle: null, firstError: null };
  return {
    toast: label + ': ' + ok + '/' + total + ' done, ' + f + ' failed',
    dialogTitle: f + ' of ' + total + ' failed',
    firstError: failures[0].error,
  };
}

export const failedSlugs = (result) => new Set(result.failures.map((f) => f.item?.slug).filter(Boolean));

// ---- retag ----

export function tagSlug(value) {
  return text(value).toLowerCase().trim()
    .replace(/[^\p{L}\p{Nd}_\s-]/gu, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^-/, '')
    .replace(/-$/, '');
}

export function retagTitle(n) {
  return 'Retag ' + plural(n, 'post');
}

// {add, remove, label} or {hint} when both are empty.
export function retagPlan(addText, removeText) {
  const add = tagSlug(addText);
  const remove = tagSlug(removeText);
  if (!add && !remove) return { hint: 'Enter a tag to add or remove.' };
  const verb = [add && '+' + add, remove && '−' + remove].filter(Boolean).join(' ');
  return { add, remove, label: 'Retag ' + verb };
}

export function retagTags(tags, { add, remove }) {
  const list = (Array.isArray(tags) ? tags.map(text) : []).filter((t) => !remove || t !== remove);
  if (add && !list.includes(add)) list.push(add);
  return list;
}

// ---- batch republish and take down ----

function skippedNote(k) {
  if (!k) return '';
  return ' ' + k + ' scheduled post' + (k === 1 ? ' is' : 's are') + ' skipped — they go live on their date.';
}

// verb "Republish" or "Take down": the targets, the note, and the confirmation, or a toast when nothing to do.
export function setDraftPlan(selected, verb) {
  const list = Array.isArray(selected) ? selected.filter(Boolean) : [];
  const takedown = verb === 'Take down';
  const targets = list.filter(takedown ? isLive : isRepublishable);
  const skipped = takedown ? 0 : list.filter(isScheduled).length;
  const note = skippedNote(skipped);
  if (!targets.length) {
    const toast = takedown ? 'Nothing live to take down' : (skipped ? 'Nothing to republish —' + note : 'Nothing to republish');
    return { targets, skipped, note, toast };
  }
  return {
    targets,
    skipped,
    note,
    toast: null,
    confirm: {
      title: verb + ' ' + plural(targets.length, 'post') + '?',
      text: (takedown ? 'They come off the live site.' : 'They go live in ~2 minutes.') + note,
      button: verb,
      danger: takedown,
    },
    route: takedown ? '/takedown' : '/republish',
    doneToast: skipped ? verb + ' done.' + note : null,
  };
}

// After the batch: the earlier selection that still exists, plus the failed ones.
export function reselectAfter(before, posts, failed) {
  const exists = new Set((Array.isArray(posts) ? posts : []).map((p) => p?.slug));
  const next = new Set([...(before || [])].filter((s) => exists.has(s)));
  for (const s of failed || []) next.add(s);
  return next;
}

// ---- batch delete ----

export const deleteWord = (n) => (n === 1 ? 'delete' : String(n));
export const deleteConfirmed = (typed, n) => n > 0 && text(typed).trim() === deleteWord(n);

export function bulkDeleteModel(selected) {
  const list = Array.isArray(selected) ? selected.filter(Boolean) : [];
  const n = list.length;
  const live = list.filter(isLive).length;
  return {
    count: n,
    live,
    word: deleteWord(n),
    title: 'Delete ' + plural(n, 'post') + ' permanently?',
    liveNote: live ? ' — ' + live + ' of them ' + (live === 1 ? 'is' : 'are') + ' live on the site right now' : '',
  };
}

// A batch delete counts "already gone" as done.
export function deleteTolerant(remove) {
  return async (post) => {
    try {
      await remove(post);
    } catch (err) {
      if (!isAlreadyDeleted(err)) throw err;
    }
  };
}

// ---- the List / Calendar toggle ----

export const normaliseView = (v) => (v === 'calendar' ? 'calendar' : 'list');

export function readView(store) {
  try {
    return normaliseView(store.getItem(VIEW_KEY));
  } catch {
    return 'list';
  }
}

export function saveView(store, view) {
  const v = normaliseView(view);
  try {
    store.setItem(VIEW_KEY, v);
  } catch {}
  return v;
}

// The editor session's plain rules: relative times, stored metadata as the session holds it, the
// metadata a publish carries, what counts as content, and the schedule input.
import { htmlText } from '../model.js';
import { VALID_TEMPLATES, settingOf } from '../../../../src/lib/frontmatter/settings.js';

export const PROVISIONAL_SLUG = '__untitled__';
export const AUTOSAVE_MS = 1200;
export const AUTOSAVE_MAX_MS = 3000;
export const TITLE_RESERVE_MS = 900;
export const DESCRIPTION_MAX = 155;
export { VALID_TEMPLATES };
export const TEMPLATE_LABELS = { observatory: 'Observatory', parchment: 'Parchment', manuscript: 'Manuscript', newsprint: 'Newsprint', slate: 'Slate', focus: 'Focus' };

export const newMeta = () => ({
  title: '', description: '', tags: [], accent: '#2dd4bf', draft: true, theme: 'dark', template: 'observatory',
  glyph: '', image: '', citations: [], series: '', seriesPart: null, publishAt: '',
});

export const newDoc = (mkId) => ({ version: 1, blocks: [{ id: mkId(), type: 'text', html: '' }] });

const str = (v) => (typeof v === 'string' ? v : '');
const nonBlank = (v) => typeof v === 'string' && v.trim() !== '';

// "just now", "a minute ago", "5 min ago", "2 hours ago", "3 days ago", else the short date.
export function relTime(when, now = Date.now(), locale = undefined) {
  const t = typeof when === 'number' ? when : Date.parse(String(when ?? ''));
  if (!Number.isFinite(t) || t === 0) return 'just now';
  const s = Math.max(0, Math.floor((now - t) / 1000));
  if (s < 45) return 'just now';
  if (s < 90) return 'a minute ago';
  const m = Math.round(s / 60);
  if (m < 60) return m + ' min ago';
  const h = Math.round(m / 60);
  if (h < 24) return h + (h === 1 ? ' hour ago' : ' hours ago');
  const d = Math.round(h / 24);
  if (d < 7) return d + (d === 1 ? ' day ago' : ' days ago');
  try {
    return new Date(t).toLocaleDateString(locale, { month: 'short', day: 'numeric' });
  } catch {
    return d + ' days ago';
  }
}

function partOf(v) {
  if (v == null || (typeof v === 'string' && v.trim() === '')) return null;
  const n = Number(v);
  return Number.isFinite(n) ? n : null;
}

// Stored metadata (front matter, a draft's or a snapshot's meta) as the session's PostMeta.
export function metaFromData(slug, data) {
  const d = data && typeof data === 'object' ? data : {};
  const meta = {
    title: nonBlank(d.title) || typeof d.title === 'number' ? String(d.title) : String(slug ?? ''),
    tags: Array.isArray(d.tags) ? d.tags.map(String) : [],
    accent: settingOf('accent', d),
    draft: settingOf('draft', d),
    description: str(d.description),
    theme: settingOf('theme', d),
    template: settingOf('template', d),
    glyph: settingOf('glyph', d),
    image: str(d.image),
    citations: Array.isArray(d.citations)
      ? d.citations.filter((c) => c && c.id != null && c.id !== '').map((c) => ({ id: String(c.id), text: c.text == null ? '' : String(c.text) }))
      : [],
    series: str(d.series),
    seriesPart: partOf(d.seriesPart),
    publishAt: str(d.publishAt),
  };
  if (d.date !== undefined) meta.date = d.date;
  return meta;
}

// Whether the document holds anything worth keeping (empty text, quote and heading blocks do not).
export { docHasContent as editorHasContent } from '../../../../src/lib/blocks/content.js';

// The first text block's sanitised text, cut to 155 characters: a blank description's stand-in.
export function firstTextSnippet(doc, sanitise = (h) => h) {
  for (const b of doc?.blocks || []) {
    if (b?.type !== 'text' || !b.html) continue;
    let clean;
    try { clean = sanitise(String(b.html)); } catch { clean = ''; }
    const text = htmlText(clean).replace(/\s+/g, ' ').trim();
    if (text) return text.slice(0, DESCRIPTION_MAX);
  }
  return '';
}

// A schedule whose instant has passed is over: the site's job has made the post live.
export const scheduleIsPast = (publishAt, now = Date.now()) => {
  const t = Date.parse(str(publishAt).trim());
  return Number.isFinite(t) && t <= now;
};

// The metadata a publish, schedule or snapshot carries; fields without a value are left out.
export function publishMeta(meta, doc, { now = Date.now(), sanitise } = {}) {
  const m = meta || {};
  const out = {};
  const title = str(m.title).trim();
  if (title) out.title = title;
  out.tags = Array.isArray(m.tags) ? m.tags : [];
  if (nonBlank(m.accent)) out.accent = m.accent;
  out.theme = nonBlank(m.theme) ? m.theme : 'dark';
  out.template = nonBlank(m.template) ? m.template : 'observatory';
  if (nonBlank(m.glyph)) out.glyph = m.glyph;
  if (nonBlank(m.image)) out.image = m.image.trim();
  const own = str(m.description).trim();
  const description = own || firstTextSnippet(doc, sanitise) || title;
  if (description) out.description = description;
  // a file's description in a form the editor shows blank (a list, a mapping) stays while none is written
  if (description && !own) out.derivedDescription = true;
  const citations = (Array.isArray(m.citations) ? m.citations : [])
    .filter((c) => c && c.id != null && c.id !== '').map((c) => ({ id: String(c.id), text: c.text == null ? '' : String(c.text) }));
  out.citations = citations;
  if (nonBlank(m.series)) out.series = m.series.trim();
  // a part number without a series is written only where the file already had one
  const part = partOf(m.seriesPart);
  if (part != null) out.seriesPart = part;
  const at = str(m.publishAt).trim();
  if (at && !scheduleIsPast(at, now)) {
    out.draft = m.draft === true;
    out.publishAt = at;
  } else {
    // a schedule that came due made the post live; publishing again keeps it live rather than hiding it
    out.draft = at ? false : m.draft === true;
  }
  return out;
}

// The label of a landed commit.
// The confirm title when the check itself failed; the failure's own closing full stop is not doubled.
export const checkUnavailableTitle = (err) => 'Pre-publish check unavailable ('
  + (String(err?.message || '').trim().replace(/[\s.!?…]+$/, '') || 'error') + ').';

export const committedLabel = (pm) => (pm.publishAt ? 'Scheduled' : pm.draft ? 'Saved as draft' : 'Published live');

const pad = (n) => String(n).padStart(2, '0');
export const localInputValue = (d) => d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate()) + 'T' + pad(d.getHours()) + ':' + pad(d.getMinutes());

// What the schedule input starts with: the post's own instant, else the top of the hour an hour on.
export function scheduleStart(publishAt, now = Date.now()) {
  const t = Date.parse(str(publishAt));
  if (nonBlank(publishAt) && Number.isFinite(t)) return localInputValue(new Date(t));
  const d = new Date(now + 60 * 60 * 1000);
  d.setMinutes(0, 0, 0);
  return localInputValue(d);
}

// The schedule input (local time) as {instant} or {hint}.
export function readScheduleInput(value, now = Date.now()) {
  const v = str(value).trim();
  if (!v) return { hint: 'Pick a date and time.' };
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(v);
  const d = m ? new Date(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +(m[6] || 0)) : new Date(NaN);
  if (!Number.isFinite(d.getTime())) return { hint: 'That date didn’t parse.' };
  if (d.getTime() <= now) return { hint: 'Pick a time in the future (a past time would publish on the next Action run).' };
  return { instant: d.toISOString() };
}

// What opening a post does with a local draft: "offer" it (it builds on the post as committed now),
// "changed" (the post was committed since the draft was started: both hold words the other lacks, so
// it is offered with that said), "older" (a draft kept without its base, older by the clocks than the
// last commit: the committed version wins and the draft is kept as a snapshot), or "none" (no draft,
// or a post never committed, whose draft is its only copy). Only a draft kept without the blob shas of
// the post's files it started from is weighed by the clocks.
export function draftVerdict(loaded) {
  if (loaded?.source !== 'draft') return 'none';
  if (loaded.draftBase === 'current') return 'offer';
  if (loaded.draftBase === 'changed') return 'changed';
  if (loaded.draftBase === 'uncommitted' || !loaded.draftSavedAt) return 'none';
  const p = loaded.publishedAt ? Date.parse(loaded.publishedAt) || 0 : 0;
  if (!p) return 'none';
  return (Date.parse(loaded.draftSavedAt) || 0) > p ? 'offer' : 'older';
}

// The slug answered by the slug route: a plain string or {slug}.
export function slugAnswer(res) {
  const s = typeof res === 'string' ? res : res && typeof res.slug === 'string' ? res.slug : '';
  return s.trim() || null;
}

// The post's plain text for the announce bar.
export { announceSource as sourceText } from '../../lib/postText.js';

// The autosave's timing: a save once typing pauses for `debounce` ms, and, while edits keep
// coming, no later than `maxWait` ms after the first edit the last save did not carry.
export function makeSaveTimer(run, { debounce = AUTOSAVE_MS, maxWait = AUTOSAVE_MAX_MS, timers = globalThis } = {}) {
  let pause = null;
  let cap = null;
  const cancel = () => {
    timers.clearTimeout(pause);
    timers.clearTimeout(cap);
    pause = null;
    cap = null;
  };
  const fire = () => {
    cancel();
    run();
  };
  return {
    edit() {
      timers.clearTimeout(pause);
      pause = timers.setTimeout(fire, debounce);
      cap ??= timers.setTimeout(fire, maxWait);
    },
    cancel,
    pending: () => pause !== null,
  };
}

// A serialised queue per id: units of one id never interleave.
export function makeQueues() {
  const tails = new Map();
  return (id, unit) => {
    const prev = tails.get(id) || Promise.resolve();
    const run = prev.then(unit, unit);
    const tail = run.catch(() => {});
    tails.set(id, tail);
    tail.then(() => { if (tails.get(id) === tail) tails.delete(id); });
    return run;
  };
}

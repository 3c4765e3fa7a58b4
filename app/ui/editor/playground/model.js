// What the interactive picker and the playground block decide without a page: the family browser's
// search and groups, the recently used list, widget ids, the parameters a form starts from, the
// blocks an insert or update writes, the export file name and how an AI failure is told.
import { deepMerge, schemaDefault } from '../../lib/schemaForm.js';
import { renameWidget, uniqueWidgetId } from '../../lib/widgetIds.js';

export const RECENTS_KEY = 'zundTplRecents';
export const RECENTS_MAX = 6;
const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));
const str = (v) => (typeof v === 'string' ? v : '');

export const randomTail = (n = 6, random = Math.random) => Array.from({ length: n }, () => BASE36[Math.floor(random() * 36) % 36]).join('');
export const newWidgetId = (familyId, random) => 'pg-' + (familyId ? familyId + '-' : '') + randomTail(6, random);

// ---- family browser ----

const haystack = (f) => [f.name, f.id, f.category, f.description, ...(Array.isArray(f.presets) ? f.presets.map((p) => p?.name) : [])]
  .map((x) => str(x)).join(' ').toLowerCase();

export function filterFamilies(families, query) {
  const list = Array.isArray(families) ? families.filter(isObj) : [];
  const q = str(query).trim().toLowerCase();
  return q ? list.filter((f) => haystack(f).includes(q)) : list;
}

const categoryKey = (f) => str(f.category).trim().toLowerCase() || 'other';
export const categoryHeading = (key) => (key === 'ui' ? 'UI' : key.charAt(0).toUpperCase() + key.slice(1));

// [{key, heading, families}]: the recently used row first when not searching, then the categories in string order.
export function groupFamilies(families, { query = '', recents = [] } = {}) {
  const shown = filterFamilies(families, query);
  const groups = new Map();
  for (const f of shown) {
    const k = categoryKey(f);
    if (!groups.has(k)) groups.set(k, []);
    groups.get(k).push(f);
  }
  const out = [...groups.keys()].sort().map((key) => ({ key, heading: categoryHeading(key), families: groups.get(key) }));
  if (!str(query).trim()) {
    const byId = new Map(shown.map((f) => [f.id, f]));
    const recent = recents.map((id) => byId.get(id)).filter(Boolean);
    if (recent.length) out.unshift({ key: 'recent', heading: '★ Recently used', families: recent });
  }
  return out;
}

export function readRecents(store) {
  try {
    const list = JSON.parse(store.get(RECENTS_KEY) || '[]');
    return Array.isArray(list) ? list.filter((x) => typeof x === 'string') : [];
  } catch {
    return [];
  }
}

export function pushRecent(store, id) {
  const next = [id, ...readRecents(store).filter((x) => x !== id)].slice(0, RECENTS_MAX);
  try { store.set(RECENTS_KEY, JSON.stringify(next)); } catch {}
  return next;
}

// ---- parameters and blocks ----

// Stored or preset params over the schema's defaults; the stored object itself is never touched.
export const startParams = (schema, params) => {
  const merged = deepMerge(schemaDefault(schema), isObj(params) ? copy(params) : {});
  return isObj(merged) ? merged : {};
};

// The widget id a build should take in this post: its own when no other widget holds it.
export const freeWidgetId = (wanted, blocks, except) => uniqueWidgetId(wanted, blocks, { except });

// A build as it goes into the post: an id no other widget of the post holds (written through its
// code when it had to change).
export function placedBuild(build, blocks, except) {
  const b = { domId: str(build?.domId), html: str(build?.html), css: str(build?.css), js: str(build?.js) };
  const id = freeWidgetId(b.domId, blocks, except);
  return id === b.domId ? b : renameWidget(b, id);
}

export function insertedBlock({ id, build, placement, template }) {
  const block = { id, type: 'playground', domId: build.domId, html: build.html, css: build.css, js: build.js, placement: placement || 'standard' };
  if (template) block.template = { familyId: template.familyId, params: copy(template.params) };
  return block;
}

// An update keeps the block's id; build, template and the picker's placement replace the rest.
export function updateBlock(block, { build, placement, template }) {
  block.domId = build.domId || block.domId;
  block.html = build.html;
  block.css = build.css;
  block.js = build.js;
  if (placement) block.placement = placement;
  if (template) block.template = { familyId: template.familyId, params: copy(template.params) };
  return block;
}

// ---- export ----

export function exportFileName(heading) {
  const lead = str(heading).replace(/^[^\p{L}\p{N}_]+/u, '').trim() || 'interactive';
  const slug = lead.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 40).replace(/-+$/, '');
  return (slug || 'interactive') + '.html';
}

// The "Review the generated code" text: each part under its heading, empty parts left out.
export const codeReview = (b) => [['HTML', b?.html], ['CSS', b?.css], ['JS', b?.js]]
  .filter(([, v]) => str(v).trim()).map(([k, v]) => k + '\n' + v).join('\n\n');

// ---- AI failures ----

const NO_KEY = /AI_NO_KEY|no (ai |api )?key|not configured|key configured/i;
const BUSY = /\b(429|502|503|529)\b|overloaded|high demand|rate.?limit|busy|unavailable|capacity/i;
const OFFLINE = /failed to fetch|network|could not reach|load failed/i;

// Refusals of the engine's own checks: their message is the reason, whatever words it uses.
const ENGINE_REFUSALS = new Set(['PG_UNSAFE', 'PG_PARAMS']);

// 'nokey' (no provider or key set up), 'badkey' (the provider refused the key), 'busy' (overloaded or
// rate-limited), 'offline' or 'other'. These flows reach only the AI provider, so a refused sign-in is its key.
export function aiProblem(err) {
  if (ENGINE_REFUSALS.has(err?.code)) return 'other';
  const text = String(err?.message || err || '') + ' ' + str(err?.detail);
  if (err?.code === 'AI_NO_KEY' || NO_KEY.test(text)) return 'nokey';
  if (Number(err?.status) === 401) return 'badkey';
  if ([429, 502, 503, 529].includes(Number(err?.status)) || BUSY.test(text)) return 'busy';
  if (err?.kind === 'network' || OFFLINE.test(text)) return 'offline';
  return 'other';
}

export const AI_TEXT = Object.freeze({
  noKey: 'No AI provider is set up —',
  badKey: 'Your AI provider refused your AI key — check the key, or',
  badKeyAlone: 'Your AI provider refused your AI key — check the key in Settings → AI.',
  busy: 'Your AI provider is busy or limiting requests right now — wait a moment, then try again',
  offline: 'Could not reach your AI provider — check your connection, then try again.',
  settingsLink: 'configure a provider in Settings',
});

// The words an author sees for a failed AI flow; `settings` asks for the link to the AI settings,
// which a missing key and a busy or rate-limited provider both get. `tail` follows those texts
// ("pick a template below instead").
export function aiFailureText(err, { fallback, tail = '' } = {}) {
  const kind = aiProblem(err);
  if (kind === 'nokey') return { kind, text: AI_TEXT.noKey.replace(/ —$/, '') + (tail ? ' — ' + tail + ', or' : ' —'), settings: true };
  if (kind === 'busy') return { kind, text: AI_TEXT.busy + (tail ? '. Or ' + tail + ', or' : ', or'), settings: true };
  if (kind === 'badkey') return { kind, text: AI_TEXT.badKey, settings: true };
  if (kind === 'offline') return { kind, text: AI_TEXT.offline, settings: false };
  return { kind, text: String(err?.message || '') || fallback, settings: false };
}

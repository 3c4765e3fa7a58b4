// Plain rules of the planner, the idea inbox and the idea generator.

const str = (v) => (v == null ? '' : String(v));

export const STATUSES = ['queued', 'idea', 'shared'];
export const GROUP_LABEL = { queued: 'Planned', idea: 'Ideas', shared: 'Shared' };
export const PLATFORM_OPTIONS = [['', 'Any platform'], ['linkedin', 'LinkedIn'], ['instagram', 'Instagram'], ['x', 'X'], ['facebook', 'Facebook']];
const LABELS = Object.fromEntries(PLATFORM_OPTIONS.filter(([id]) => id));

// A stored planner item in today's shape; older records carry idea/post and _created.
export function normDraft(rec) {
  const r = rec && typeof rec === 'object' ? rec : {};
  const text = [r.text, r.post, r.idea].find((v) => v != null && str(v) !== '');
  return {
    id: str(r.id),
    status: STATUSES.includes(r.status) ? r.status : 'idea',
    date: str(r.date),
    platform: str(r.platform),
    text: str(text),
    postUrl: str(r.postUrl),
    createdAt: str(r.createdAt || r._created),
  };
}

const pad = (n) => String(n).padStart(2, '0');

// The author's own calendar date, as the date field shows it.
export const localToday = (now = new Date()) => now.getFullYear() + '-' + pad(now.getMonth() + 1) + '-' + pad(now.getDate());

export const platformLabel = (p) => (p ? LABELS[p] || p : 'post');

// {text, hot}: overdue and due-today items are highlighted; shared ones never are.
export function dueText(item, today) {
  if (!item.date) return { text: 'No date', hot: false };
  if (item.status === 'shared') return { text: 'Planned · ' + item.date, hot: false };
  if (item.date < today) return { text: 'Overdue · ' + item.date, hot: true };
  if (item.date === today) return { text: 'Due today', hot: true };
  return { text: 'Planned · ' + item.date, hot: false };
}

// Dated items first, soonest first; then undated ones, newest first.
export function itemOrder(a, b) {
  if (a.date && b.date) return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
  if (a.date) return -1;
  if (b.date) return 1;
  return a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0;
}

// [{status, label, items}] in group order, empty groups left out.
export function groupQueue(items) {
  return STATUSES.map((status) => ({ status, label: GROUP_LABEL[status], items: items.filter((i) => i.status === status).sort(itemOrder) }))
    .filter((g) => g.items.length);
}

// The body of a new planner item.
export const queueBody = ({ text = '', platform = '', date = '', postUrl = '', status = 'queued' } = {}, nowIso) => ({
  status, date, platform, text: String(text), postUrl, createdAt: nowIso,
});

// The whole record a save writes.
export const itemRecord = (item, nowIso) => ({
  id: item.id, status: item.status, text: item.text, platform: item.platform, date: item.date, postUrl: item.postUrl,
  createdAt: item.createdAt || nowIso,
});

export const shareBody = (item) => (item.postUrl ? item.text + '\n\n' + item.postUrl : item.text);

const escHtml = (s) => str(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// Escaped text whose runs of line breaks each become one line-break element.
export const linesHtml = (text) => escHtml(text).replace(/(\r?\n)+/g, '<br>');

export const TITLE_MAX = 120;

// A new post's document from a title and its body text.
export const postSeed = (title, rest) => ({
  version: 1,
  blocks: [{ type: 'heading', level: 2, text: title }, { type: 'text', html: linesHtml(rest) }],
});

// An idea's text as a post: the first line its title, the rest its body.
export function promotion(text) {
  const t = str(text).trim();
  if (!t) return null;
  const [first, ...more] = t.split(/\r?\n/);
  const title = first.trim().slice(0, TITLE_MAX);
  return { title, doc: postSeed(title, more.join('\n').trim()) };
}

export const ideaStamp = (iso) => str(iso).replace('T', ' ').slice(0, 16);
export const ideaCount = (n) => (n ? n + ' idea' + (n === 1 ? '' : 's') + ' in the backlog' : '');

// A generator spark: inbox text and the title of a post started from it.
export const sparkText = (idea) => [str(idea?.hook).trim(), str(idea?.angle).trim()].filter(Boolean).join('\n');
export const sparkTitle = (idea) => (str(idea?.hook).trim() || str(idea?.angle).trim()).slice(0, TITLE_MAX);

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';
export function chaosSeed(random = Math.random) {
  let out = '';
  for (let i = 0; i < 7; i++) out += BASE36[Math.floor(random() * 36) % 36];
  return out;
}

// Post status and the month calendar's date logic. Day keys are local calendar dates "YYYY-MM-DD".

export const MIN_YEAR = 1970;
export const MAX_YEAR = 2999;
export const WEEKDAYS = Object.freeze(['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
export const MONTHS_SHORT = Object.freeze(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']);
export const MONTHS = Object.freeze(['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December']);
const SUNDAY_FIRST = Object.freeze(['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']);

export const STATUSES = Object.freeze(['live', 'scheduled', 'draft']);
export const STATUS_COLOURS = Object.freeze({ live: '#34d399', scheduled: '#818cf8', draft: '#fbbf24' });
export const STATUS_LABELS = Object.freeze({ live: 'Live', scheduled: 'Scheduled', draft: 'Draft' });

export const GRID_CELLS = 42;
export const CHIPS_PER_CELL = 3;

const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;
const pad2 = (n) => String(n).padStart(2, '0');
const nonEmpty = (v) => v != null && String(v).trim() !== '';

export const isScheduled = (post) => !!post && post.draft === true && nonEmpty(post.publishAt);

// The one status rule of the posts screens; a missing draft flag reads as live.
export function classifyPost(post) {
  if (isScheduled(post)) return 'scheduled';
  return post && post.draft === true ? 'draft' : 'live';
}

export const statusColour = (post) => STATUS_COLOURS[classifyPost(post)];
export const statusLabel = (post) => STATUS_LABELS[classifyPost(post)];

function asDate(value) {
  if (value instanceof Date) return value;
  if (typeof value === 'number') return new Date(value);
  return null;
}

// The local day key of a date ("" when it is not a valid date).
export function toISODate(value) {
  const d = asDate(value);
  if (!d || Number.isNaN(d.getTime())) return '';
  const y = d.getFullYear();
  const year = y < 0 ? '-' + String(-y).padStart(4, '0') : String(y).padStart(4, '0');
  return year + '-' + pad2(d.getMonth() + 1) + '-' + pad2(d.getDate());
}

// {year, month (1-12), day} of a real calendar day key, else null.
function partsOf(iso) {
  const m = DAY_KEY.exec(typeof iso === 'string' ? iso : '');
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month - 1)) return null;
  return { year, month, day };
}

export const isDayKey = (iso) => partsOf(iso) !== null;

// Calendar arithmetic on UTC day numbers: daylight-saving changes never shift a day.
function utcDay(year, month, day) {
  const d = new Date(Date.UTC(2000, month, day));
  d.setUTCFullYear(year, month, day);
  return d;
}

const keyOfUtc = (d) => String(d.getUTCFullYear()).padStart(4, '0') + '-' + pad2(d.getUTCMonth() + 1) + '-' + pad2(d.getUTCDate());

export function daysInMonth(year, month) {
  return utcDay(year, month + 1, 0).getUTCDate();
}

// Local date of an instant; a bare day key is that day itself (not midnight UTC).
function localDayOf(text) {
  const s = String(text).trim();
  if (DAY_KEY.test(s)) return isDayKey(s) ? s : '';
  const t = Date.parse(s);
  return Number.isNaN(t) ? '' : toISODate(new Date(t));
}

// The day a post sits on: a scheduled post on the local day of publishAt, others on their date.
export function postDateFor(post) {
  if (!post) return '';
  if (isScheduled(post)) return localDayOf(post.publishAt);
  return nonEmpty(post.date) ? String(post.date).trim().slice(0, 10) : '';
}

const STATUS_RANK = { live: 0, scheduled: 1, draft: 2 };
const nameOf = (post) => (nonEmpty(post.title) ? String(post.title) : String(post.slug ?? ''));

export function compareForDay(a, b) {
  const r = STATUS_RANK[classifyPost(a)] - STATUS_RANK[classifyPost(b)];
  return r !== 0 ? r : nameOf(a).localeCompare(nameOf(b));
}

// Map of day key -> that day's posts (live, scheduled, draft; then by name).
export function bucketPostsByDay(posts) {
  const byDay = new Map();
  for (const post of Array.isArray(posts) ? posts : []) {
    if (!post || typeof post !== 'object') continue;
    const iso = postDateFor(post);
    if (!iso) continue;
    if (!byDay.has(iso)) byDay.set(iso, []);
    byDay.get(iso).push(post);
  }
  for (const list of byDay.values()) list.sort(compareForDay);
  return byDay;
}

export function postsForDay(byDay, iso) {
  let list;
  if (byDay instanceof Map) list = byDay.get(iso);
  else if (byDay && typeof byDay === 'object' && Object.hasOwn(byDay, iso)) list = byDay[iso];
  return Array.isArray(list) ? list : [];
}

// 42 cells from the Monday on or before the 1st of the month.
export function buildMonthGrid(year, month, todayISO = toISODate(new Date())) {
  const first = utcDay(year, month, 1);
  const lead = (first.getUTCDay() + 6) % 7;
  const y = first.getUTCFullYear();
  const m = first.getUTCMonth();
  const cells = [];
  for (let i = 0; i < GRID_CELLS; i += 1) {
    const d = utcDay(y, m, 1 - lead + i);
    const iso = keyOfUtc(d);
    cells.push({ iso, day: d.getUTCDate(), inMonth: d.getUTCMonth() === m && d.getUTCFullYear() === y, isToday: iso === todayISO });
  }
  return cells;
}

export function agendaForMonth(byDay, year, month) {
  const out = [];
  const n = daysInMonth(year, month);
  for (let day = 1; day <= n; day += 1) {
    const iso = keyOfUtc(utcDay(year, month, day));
    const posts = postsForDay(byDay, iso);
    if (posts.length) out.push({ iso, day, posts });
  }
  return out;
}

const int = (v, fallback) => (Number.isFinite(Number(v)) && v !== null && v !== '' ? Math.trunc(Number(v)) : fallback);

export function stepMonth(ym, step) {
  const total = int(ym?.year, MIN_YEAR) * 12 + int(ym?.month, 0) + int(step, 0);
  const year = Math.floor(total / 12);
  return { year, month: total - year * 12 };
}

export const prevMonth = (ym) => stepMonth(ym, -1);
export const nextMonth = (ym) => stepMonth(ym, 1);

export function clampYear(year) {
  const y = typeof year === 'number' ? year : Number.NaN;
  if (!Number.isFinite(y)) return MIN_YEAR;
  return Math.min(MAX_YEAR, Math.max(MIN_YEAR, Math.trunc(y)));
}

export function setMonthYear(year, month) {
  const m = typeof month === 'number' && Number.isFinite(month) ? Math.min(11, Math.max(0, Math.trunc(month))) : 0;
  return { year: clampYear(year), month: m };
}

export function monthLabel(ym) {
  const { year, month } = stepMonth(ym, 0);
  return MONTHS[month] + ' ' + year;
}

// "Sat 21 Jun 2026"; "" for a key that is no calendar day.
export function dayLabel(iso) {
  const p = partsOf(iso);
  if (!p) return '';
  const d = utcDay(p.year, p.month - 1, p.day);
  return SUNDAY_FIRST[d.getUTCDay()] + ' ' + p.day + ' ' + MONTHS_SHORT[p.month - 1] + ' ' + p.year;
}

export function monthOf(date = new Date()) {
  const d = date instanceof Date && !Number.isNaN(date.getTime()) ? date : new Date();
  return { year: d.getFullYear(), month: d.getMonth() };
}

// The month picker's year arrows.
export const pickerStep = (year, step) => clampYear(clampYear(year) + int(step, 0));
export const pickerArrows = (year) => ({ prevDisabled: clampYear(year) <= MIN_YEAR, nextDisabled: clampYear(year) >= MAX_YEAR });

// Selecting the selected day again clears the selection.
export const toggleDay = (selected, iso) => (selected === iso ? null : iso);

const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');

export function cellLabel(iso, count) {
  return iso + ', ' + (count > 0 ? plural(count, 'post') : 'no posts');
}

// The chips a cell shows and the "+N more" line for the rest.
export function cellChips(posts, max = CHIPS_PER_CELL) {
  const list = Array.isArray(posts) ? posts : [];
  const shown = list.slice(0, max);
  const rest = list.length - shown.length;
  return { shown, more: rest > 0 ? '+' + rest + ' more' : '' };
}

export const chipTooltip = (post) => nameOf(post) + ' · ' + classifyPost(post);

// The agenda row's right-hand text: local "HH:MM" of a scheduled post, else its status.
export function agendaNote(post) {
  if (isScheduled(post)) {
    const t = Date.parse(String(post.publishAt).trim());
    if (!Number.isNaN(t) && !DAY_KEY.test(String(post.publishAt).trim())) {
      const d = new Date(t);
      return pad2(d.getHours()) + ':' + pad2(d.getMinutes());
    }
  }
  return statusLabel(post);
}

export function dayPanelHeading(iso, count) {
  const head = 'Posts on ' + (dayLabel(iso) || iso);
  return count > 0 ? { heading: head, count: plural(count, 'post') } : { heading: head, count: '' };
}

// A new post on a day is pre-set for local noon of that day when that is still ahead; null otherwise.
export function noonPublishAt(iso, now = new Date()) {
  const p = partsOf(iso);
  if (!p) return null;
  const noon = new Date(2000, 0, 1, 12, 0, 0, 0);
  noon.setFullYear(p.year, p.month - 1, p.day);
  const nowMs = now instanceof Date ? now.getTime() : Number(now);
  return noon.getTime() > nowMs ? noon.toISOString() : null;
}

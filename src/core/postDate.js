// A post's `date` as authors write it: a day ("2025-01-29", "2025-1-5") or an instant with a time
// and an optional zone ("2025-01-29 18:15:32 +0530", "2025-01-29T18:15:32Z", "2025-01-29 18:15 UTC").

const STAMP = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:(?:[Tt]|[ \t]+)(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(?:[ \t]*(Z|z|UTC|GMT|[-+]\d{1,2}(?::?\d{2})?))?)?$/i;

const pad = (n, w = 2) => String(n).padStart(w, '0');

function zoneMinutes(zone) {
  if (!zone || /^(?:z|utc|gmt)$/i.test(zone)) return 0;
  const m = /^([-+])(\d{1,2})(?::?(\d{2}))?$/.exec(zone);
  const mins = Number(m[2]) * 60 + Number(m[3] || 0);
  return m[1] === '-' ? -mins : mins;
}

// {day: "YYYY-MM-DD" as written, at: milliseconds since the epoch} or null for other text.
export function readPostDate(value) {
  const m = STAMP.exec(String(value ?? '').trim());
  if (!m) return null;
  const [, y, mo, d, h = '0', mi = '0', s = '0', frac = '', zone] = m;
  const month = Number(mo);
  const day = Number(d);
  const probe = new Date(Date.UTC(Number(y), month - 1, day));
  if (probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day || Number(h) > 23) return null;
  const ms = Number((frac + '000').slice(0, 3));
  const at = Date.UTC(Number(y), month - 1, day, Number(h), Number(mi), Number(s), ms) - zoneMinutes(zone) * 60000;
  return { day: y + '-' + pad(month) + '-' + pad(day), at };
}

// Newest first by instant (`at`) when both rows have one, else by date text; empty dates last.
export function compareNewestFirst(a, b) {
  if (!a.date || !b.date) return !a.date && !b.date ? 0 : a.date ? -1 : 1;
  if (Number.isFinite(a.at) && Number.isFinite(b.at)) return a.at === b.at ? 0 : a.at < b.at ? 1 : -1;
  if (a.date === b.date) return 0;
  return a.date < b.date ? 1 : -1;
}

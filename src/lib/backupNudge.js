// When to remind the author to export a backup of the work kept only in this browser.

export const NUDGE_AFTER_ITEMS = 3;
export const REEXPORT_AFTER_DAYS = 14;
export const SNOOZE_DAYS = 7;
export const DAY_MS = 86_400_000;

export const LAST_EXPORT_KEY = 'vellumry.backup.lastExportAt';
export const SNOOZED_KEY = 'vellumry.backup.snoozedAt';

const NONE = Object.freeze({ show: false, reason: null, message: '' });

// A text that parses as a date, in ms; anything else is no time.
function timeOf(value) {
  if (typeof value !== 'string' || !value.trim()) return null;
  const t = Date.parse(value);
  return Number.isNaN(t) ? null : t;
}

function nowMs(now) {
  if (now === undefined || now === null) return Date.now();
  const t = now instanceof Date ? now.getTime() : Number(now);
  return Number.isFinite(t) ? t : Date.now();
}

const itemsText = (n) => n + ' item' + (n === 1 ? '' : 's');

export function nudgeMessage(reason, itemCount) {
  const items = itemsText(itemCount);
  if (reason === 'never') {
    return 'You have ' + items + ' saved only in this browser. If this browser clears its storage, they are gone — export a backup from Settings.';
  }
  return 'Your last backup was over ' + REEXPORT_AFTER_DAYS + ' days ago and you have ' + items + ' in this browser. Export a fresh copy from Settings.';
}

export function shouldNudgeBackup({ itemCount, lastExportAt, snoozedAt, now } = {}) {
  const at = nowMs(now);
  if (typeof itemCount !== 'number' || Number.isNaN(itemCount) || itemCount < NUDGE_AFTER_ITEMS) return NONE;
  const exported = timeOf(lastExportAt);
  if (exported !== null && at - exported < REEXPORT_AFTER_DAYS * DAY_MS) return NONE;
  const snoozed = timeOf(snoozedAt);
  if (snoozed !== null && snoozed <= at && at - snoozed < SNOOZE_DAYS * DAY_MS) return NONE;
  const reason = exported === null ? 'never' : 'stale';
  return { show: true, reason, message: nudgeMessage(reason, itemCount) };
}

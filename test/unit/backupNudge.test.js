import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  DAY_MS, LAST_EXPORT_KEY, NUDGE_AFTER_ITEMS, REEXPORT_AFTER_DAYS, SNOOZED_KEY, SNOOZE_DAYS, shouldNudgeBackup,
} from '../../src/lib/backupNudge.js';

const NOW = Date.parse('2026-05-20T12:00:00.000Z');
const ago = (days) => new Date(NOW - days * DAY_MS).toISOString();

const NEVER3 = 'You have 3 items saved only in this browser. If this browser clears its storage, they are gone — export a backup from Settings.';
const STALE5 = 'Your last backup was over 14 days ago and you have 5 items in this browser. Export a fresh copy from Settings.';

test('constants and keys', () => {
  assert.deepEqual([NUDGE_AFTER_ITEMS, REEXPORT_AFTER_DAYS, SNOOZE_DAYS, DAY_MS], [3, 14, 7, 86_400_000]);
  assert.equal(LAST_EXPORT_KEY, 'vellumry.backup.lastExportAt');
  assert.equal(SNOOZED_KEY, 'vellumry.backup.snoozedAt');
});

// [label, input, show, reason, message]
const CASES = [
  ['2 items never exported', { itemCount: 2 }, false, null],
  ['a count that is not a number', { itemCount: '9' }, false, null],
  ['NaN', { itemCount: NaN }, false, null],
  ['3 items never exported', { itemCount: 3 }, true, 'never', NEVER3],
  ['an unparseable export time counts as never', { itemCount: 3, lastExportAt: 'soon' }, true, 'never', NEVER3],
  ['exported 13 days ago', { itemCount: 5, lastExportAt: ago(13) }, false, null],
  ['5 items exported 15 days ago', { itemCount: 5, lastExportAt: ago(15) }, true, 'stale', STALE5],
  ['exported exactly 14 days ago', { itemCount: 5, lastExportAt: ago(14) }, true, 'stale', STALE5],
  ['stale but snoozed 2 days ago', { itemCount: 5, lastExportAt: ago(15), snoozedAt: ago(2) }, false, null],
  ['snoozed 8 days ago', { itemCount: 5, lastExportAt: ago(15), snoozedAt: ago(8) }, true, 'stale', STALE5],
  ['a snooze dated tomorrow is ignored', { itemCount: 3, snoozedAt: ago(-1) }, true, 'never', NEVER3],
  ['snoozed just now, never exported', { itemCount: 3, snoozedAt: ago(0) }, false, null],
];

test('shouldNudgeBackup', () => {
  for (const [label, input, show, reason, message] of CASES) {
    const r = shouldNudgeBackup({ ...input, now: NOW });
    assert.equal(r.show, show, label);
    assert.equal(r.reason, reason, label);
    if (message) assert.equal(r.message, message, label);
    else assert.equal(r.message, '', label);
  }
});

test('now defaults to the current time and accepts a Date', () => {
  assert.equal(shouldNudgeBackup({ itemCount: 4, lastExportAt: new Date().toISOString() }).show, false);
  assert.equal(shouldNudgeBackup({ itemCount: 4, lastExportAt: ago(20), now: new Date(NOW) }).reason, 'stale');
  assert.equal(shouldNudgeBackup().show, false);
});

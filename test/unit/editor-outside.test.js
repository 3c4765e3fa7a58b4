// What the author is told when a write finds the post changed on GitHub.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { changedText, changeList } from '../../app/ui/editor/session/outsideModel.js';

const NOW = Date.parse('2026-05-01T12:00:00Z');

test('the changed files, how and when, for each stopped action', () => {
  for (const [changes, action, want] of [
    [[{ file: 'post', kind: 'changed', at: '2026-05-01T11:55:00Z' }], 'publish',
      'Someone changed this post on GitHub after you opened it: its text file was changed 5 min ago. Nothing was published, and your draft is still kept on this device.'],
    [[{ file: 'post', kind: 'changed', at: '2026-05-01T09:00:00Z' }, { file: 'sidecar', kind: 'vanished' }], 'delete',
      'Someone changed this post on GitHub after you opened it: its text file was changed 3 hours ago and its block file was deleted. Nothing was deleted, and your draft is still kept on this device.'],
    [[{ file: 'sidecar', kind: 'appeared', at: 'garbage' }], 'schedule',
      'Someone changed this post on GitHub after you opened it: its block file was created. Nothing was scheduled, and your draft is still kept on this device.'],
    [[], 'takedown',
      'Someone changed this post on GitHub after you opened it: its files were changed. Nothing was taken down, and your draft is still kept on this device.'],
  ]) assert.equal(changedText(changes, action, NOW), want);
  assert.equal(changeList([{ file: 'readme', kind: 'changed' }, null], NOW), 'its files were changed', 'unknown entries are not named');
});

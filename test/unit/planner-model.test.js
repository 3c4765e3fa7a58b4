import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  dueText, groupQueue, ideaCount, itemRecord, localToday, normDraft, platformLabel, promotion, sparkText, sparkTitle,
} from '../../app/ui/planner/model.js';

test('normDraft reads today\'s records and the older {idea, post} ones', () => {
  assert.deepEqual(normDraft({ id: 'o', idea: 'the idea', post: 'the post', _created: '2025-01-01T00:00:00Z' }),
    { id: 'o', status: 'idea', date: '', platform: '', text: 'the post', postUrl: '', createdAt: '2025-01-01T00:00:00Z' });
  assert.equal(normDraft({ idea: 'only the idea', status: 'later' }).text, 'only the idea');
  assert.equal(normDraft({ text: 'new', post: 'old' }).text, 'new');
  assert.equal(normDraft({ status: 'shared' }).status, 'shared');
  assert.deepEqual(normDraft(null), { id: '', status: 'idea', date: '', platform: '', text: '', postUrl: '', createdAt: '' });
});

test('today is the author\'s own calendar date, not the UTC one', () => {
  // 20:30 on the 9th for the author, already the 10th in UTC.
  const evening = { getFullYear: () => 2026, getMonth: () => 2, getDate: () => 9, toISOString: () => '2026-03-10T04:30:00.000Z' };
  assert.equal(localToday(evening), '2026-03-09');
  const item = { status: 'queued', date: '2026-03-09' };
  assert.deepEqual(dueText(item, localToday(evening)), { text: 'Due today', hot: true });
  assert.deepEqual(dueText({ status: 'queued', date: '2026-03-08' }, '2026-03-09'), { text: 'Overdue · 2026-03-08', hot: true });
  assert.deepEqual(dueText({ status: 'queued', date: '2026-03-10' }, '2026-03-09'), { text: 'Planned · 2026-03-10', hot: false });
  assert.deepEqual(dueText({ status: 'shared', date: '2026-01-01' }, '2026-03-09'), { text: 'Planned · 2026-01-01', hot: false });
  assert.deepEqual(dueText({ status: 'idea', date: '' }, '2026-03-09'), { text: 'No date', hot: false });
});

test('groups in order, dated items soonest first, then undated newest first', () => {
  const items = [
    { id: 'u-old', status: 'queued', date: '', createdAt: '2026-01-01' },
    { id: 'late', status: 'queued', date: '2026-05-01', createdAt: '2026-01-09' },
    { id: 'shared', status: 'shared', date: '', createdAt: '2026-01-01' },
    { id: 'u-new', status: 'queued', date: '', createdAt: '2026-02-01' },
    { id: 'soon', status: 'queued', date: '2026-04-01', createdAt: '2026-01-01' },
  ];
  assert.deepEqual(groupQueue(items).map((g) => [g.label, ...g.items.map((i) => i.id)]), [
    ['Planned', 'soon', 'late', 'u-new', 'u-old'], ['Shared', 'shared'],
  ]);
  assert.deepEqual([platformLabel('x'), platformLabel('mastodon'), platformLabel('')], ['X', 'mastodon', 'post']);
  assert.equal(itemRecord({ id: 'a', status: 'idea', text: 't', platform: '', date: '', postUrl: '', createdAt: '' }, 'NOW').createdAt, 'NOW');
  assert.deepEqual([ideaCount(0), ideaCount(1), ideaCount(3)], ['', '1 idea in the backlog', '3 ideas in the backlog']);
});

test('an idea promoted: the first line the title (120 at most), the rest escaped with one break per run', () => {
  assert.equal(promotion('   '), null);
  const one = promotion('Just a title');
  assert.deepEqual(one.doc.blocks, [{ type: 'heading', level: 2, text: 'Just a title' }, { type: 'text', html: '' }]);
  const long = promotion('t'.repeat(200) + '\n <b>&</b>\n\n\nafter ');
  assert.equal(long.title, 't'.repeat(120));
  assert.equal(long.doc.blocks[1].html, '&lt;b&gt;&amp;&lt;/b&gt;<br>after');
  assert.equal(sparkText({ angle: ' only angle ' }), 'only angle');
  assert.equal(sparkText({ hook: 'h', angle: 'a' }), 'h\na');
  assert.equal(sparkTitle({ hook: '', angle: 'a'.repeat(130) }), 'a'.repeat(120));
  assert.equal(sparkTitle({}), '');
});

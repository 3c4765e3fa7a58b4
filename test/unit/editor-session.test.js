// The editor session's plain rules: relative time, stored metadata, publishing metadata, the schedule
// input, which local draft is offered, and the list of local drafts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  checkUnavailableTitle, committedLabel, draftVerdict, editorHasContent, makeQueues, makeSaveTimer, metaFromData, publishMeta, readScheduleInput, relTime, scheduleStart, slugAnswer, sourceText,
} from '../../app/ui/editor/session/sessionModel.js';
import { localDraftRows } from '../../app/ui/lib/localDrafts.js';
import { isAlreadyDeleted } from '../../app/ui/editor/session/publish.js';
import { prepublishAction, prepublishTitle } from '../../app/ui/editor/session/prepublish.js';

test('relTime', () => {
  const now = Date.parse('2026-06-10T12:00:00Z');
  const ago = (s) => new Date(now - s * 1000).toISOString();
  for (const [when, want] of [
    [0, 'just now'], ['nonsense', 'just now'], [ago(44), 'just now'], [ago(45), 'a minute ago'], [ago(89), 'a minute ago'],
    [ago(90), '2 min ago'], [ago(59 * 60), '59 min ago'], [ago(90 * 60), '2 hours ago'], [ago(60 * 60), '1 hour ago'],
    [ago(23 * 3600), '23 hours ago'], [ago(36 * 3600), '2 days ago'], [ago(24 * 3600), '1 day ago'], [now + 60_000, 'just now'],
  ]) assert.equal(relTime(when, now), want, String(when));
  assert.equal(relTime(ago(10 * 86400), now, 'en-GB'), '31 May');
});

test('metaFromData: stored metadata as the session holds it', () => {
  const m = metaFromData('my-post', {});
  assert.deepEqual(m, {
    title: 'my-post', tags: [], accent: '#2dd4bf', draft: false, description: '', theme: 'dark', template: 'observatory', glyph: '', image: '',
    citations: [], series: '', seriesPart: null, publishAt: '',
  }, 'a live post (no draft line) opens live');
  assert.equal(metaFromData('s', { draft: true }).draft, true);
  assert.equal(metaFromData('s', { seriesPart: ' ' }).seriesPart, null);
  assert.equal(metaFromData('s', { seriesPart: '3' }).seriesPart, 3);
  assert.equal(metaFromData('s', { template: 'other', theme: 'parchment' }).template, 'parchment');
  assert.equal(metaFromData('s', { template: 'slate' }).template, 'slate');
  assert.deepEqual(metaFromData('s', { citations: [{ id: 1, text: null }, { text: 'no id' }] }).citations, [{ id: '1', text: '' }]);
  assert.equal(metaFromData('s', { date: '2026-01-02' }).date, '2026-01-02');
  assert.equal('date' in metaFromData('s', {}), false);
});

test('publishMeta: what a commit carries, the description stand-in, and a schedule that came due', () => {
  const now = Date.parse('2026-06-10T12:00:00Z');
  const doc = { blocks: [{ type: 'heading', text: 'H' }, { type: 'text', html: '' }, { type: 'text', html: '<p>' + 'Long words here. '.repeat(20) + '</p>' }] };
  const base = { title: ' Title ', tags: ['a'], accent: '#818cf8', draft: false, description: '', theme: 'dark', template: 'slate', glyph: '', image: ' ',
    citations: [{ id: 'c1', text: null }], series: ' ', seriesPart: 2, publishAt: '' };
  const pm = publishMeta(base, doc, { now });
  // a part number without a series rides along (the store writes it only where the file had one)
  assert.deepEqual(Object.keys(pm).sort(), ['accent', 'citations', 'derivedDescription', 'description', 'draft', 'seriesPart', 'tags', 'template', 'theme', 'title']);
  assert.equal(pm.derivedDescription, true, 'the description was made up, not written');
  assert.equal('derivedDescription' in publishMeta({ ...base, description: 'Kiln notes' }, doc, { now }), false);
  assert.equal(pm.title, 'Title');
  assert.equal(pm.description.length, 155);
  assert.match(pm.description, /^Long words here\./);
  assert.deepEqual(pm.citations, [{ id: 'c1', text: '' }]);
  assert.equal(publishMeta({ ...base, series: 'S ', seriesPart: '4' }, doc, { now }).seriesPart, 4);
  assert.equal(publishMeta({ ...base }, { blocks: [] }, { now }).description, 'Title', 'no text: the title');
  const future = publishMeta({ ...base, draft: true, publishAt: '2026-07-01T08:00:00.000Z' }, doc, { now });
  assert.equal(future.publishAt, '2026-07-01T08:00:00.000Z');
  assert.equal(committedLabel(future), 'Scheduled');
  // the site's job made it live at its instant: publishing again must not hide it
  const due = publishMeta({ ...base, draft: true, publishAt: '2026-06-01T08:00:00.000Z' }, doc, { now });
  assert.equal('publishAt' in due, false);
  assert.equal(due.draft, false);
  assert.equal(committedLabel(due), 'Published live');
  assert.equal(committedLabel(publishMeta({ ...base, draft: true }, doc, { now })), 'Saved as draft');
});

test('a failed check is named once, its own full stop not doubled', () => {
  const cases = [
    [new Error('Could not reach GitHub — check your connection.'), 'Pre-publish check unavailable (Could not reach GitHub — check your connection).'],
    [new Error('Quota exceeded'), 'Pre-publish check unavailable (Quota exceeded).'],
    [new Error('Really?! '), 'Pre-publish check unavailable (Really).'],
    [new Error(''), 'Pre-publish check unavailable (error).'],
    [null, 'Pre-publish check unavailable (error).'],
  ];
  for (const [err, want] of cases) assert.equal(checkUnavailableTitle(err), want);
});

test('the schedule input', () => {
  const now = new Date(2026, 5, 10, 12, 34, 56).getTime();
  assert.equal(scheduleStart('', now), '2026-06-10T13:00');
  assert.equal(scheduleStart(new Date(2026, 6, 1, 9, 5).toISOString(), now), '2026-07-01T09:05');
  assert.deepEqual(readScheduleInput('', now), { hint: 'Pick a date and time.' });
  assert.deepEqual(readScheduleInput('soon', now), { hint: 'That date didn’t parse.' });
  assert.deepEqual(readScheduleInput('2026-06-10T12:34', now), { hint: 'Pick a time in the future (a past time would publish on the next Action run).' });
  assert.deepEqual(readScheduleInput('2026-06-10T13:00', now), { instant: new Date(2026, 5, 10, 13, 0).toISOString() });
});

test('which local draft is offered on opening', () => {
  const at = (d, p) => ({ source: 'draft', draftSavedAt: d, publishedAt: p });
  assert.equal(draftVerdict({ source: 'sidecar' }), 'none');
  assert.equal(draftVerdict(at('2026-06-10T12:00:00Z', null)), 'none', 'never committed: the draft is the post');
  assert.equal(draftVerdict(at('2026-06-10T12:00:01Z', '2026-06-10T12:00:00Z')), 'offer');
  assert.equal(draftVerdict(at('2026-06-10T09:00:00Z', '2026-06-10T12:00:00Z')), 'older', 'a later commit from elsewhere wins');
  assert.equal(draftVerdict(at('2026-06-10T09:00:00Z', '2026-06-10')), 'offer', 'a bare day reads as its midnight');
  // by the post's own files, whatever the clocks say
  const based = (draftBase, d, p) => ({ ...at(d, p), draftBase });
  assert.equal(draftVerdict(based('current', '2026-06-10T09:00:00Z', '2026-06-10T12:00:00Z')), 'offer', 'a clock behind the host’s');
  assert.equal(draftVerdict(based('changed', '2026-06-10T12:00:01Z', '2026-06-10T12:00:00Z')), 'changed', 'a clock ahead');
  assert.equal(draftVerdict(based('changed', '2026-06-10T09:00:00Z', '2026-06-10T12:00:00Z')), 'changed', 'a clock behind');
  assert.equal(draftVerdict(based('uncommitted', '2026-06-10T12:00:01Z', null)), 'none');
  assert.equal(draftVerdict(based('current', null, null)), 'offer');
});

test('content, slugs, source text, queues and the drafts list', async () => {
  assert.equal(editorHasContent({ blocks: [{ type: 'text', html: '<p> </p>' }, { type: 'heading', text: ' ' }, null, { type: 'quote', html: '' }] }), false);
  assert.equal(editorHasContent({ blocks: [{ type: 'divider' }] }), true);
  assert.equal(slugAnswer(' a-b '), 'a-b');
  assert.equal(slugAnswer({ slug: 'c' }), 'c');
  assert.equal(slugAnswer({}), null);
  assert.equal(sourceText('T', { blocks: [{ type: 'heading', text: 'H' }, { type: 'text', html: '<p>a <b>b</b></p>' }] }), 'T\n\nH\n\na b');
  const order = [];
  const q = makeQueues();
  await Promise.all([
    q('x', async () => { await new Promise((r) => setTimeout(r, 20)); order.push(1); }),
    q('x', async () => { order.push(2); throw new Error('no'); }).catch(() => order.push('caught')),
    q('x', async () => order.push(3)),
  ]);
  assert.deepEqual(order, [1, 2, 'caught', 3]);
  const rows = localDraftRows([
    { id: '__untitled__', savedAt: '2026-06-10T12:00:00Z' }, { id: 'old', meta: { title: 'Old one' }, savedAt: '2026-06-01T00:00:00Z' },
    { id: 'new', meta: { title: ' ' }, savedAt: '2026-06-09T00:00:00Z' }, null,
  ], ['old']);
  assert.deepEqual(rows, [
    { slug: 'new', title: 'new', savedAt: '2026-06-09T00:00:00Z', published: false },
    { slug: 'old', title: 'Old one', savedAt: '2026-06-01T00:00:00Z', published: true },
  ]);
});

test('panel heading and action, and what counts as already deleted', () => {
  assert.equal(prepublishTitle({ errors: [{}], warnings: [{}] }), '1 issue to fix');
  assert.equal(prepublishTitle({ errors: [], warnings: [{}, {}] }), '2 things to check');
  assert.equal(prepublishTitle({ errors: [], warnings: [] }), 'Pre-publish check');
  assert.equal(prepublishAction({ errors: [{}], warnings: [] }, true), null);
  assert.equal(prepublishAction({ errors: [], warnings: [{}] }, true), 'Publish anyway');
  assert.equal(prepublishAction({ errors: [], warnings: [] }, true), 'Publish');
  assert.equal(prepublishAction({ errors: [], warnings: [] }, false), null);
  for (const [err, want] of [[{ status: 404 }, true], [{ message: 'Post not found' }, true], [{ message: 'already gone' }, true],
    [{ message: 'notfound' }, false], [{ status: 500, message: 'boom' }, false]]) assert.equal(isAlreadyDeleted(err), want, JSON.stringify(err));
});

// Timers on a clock the test moves: each timer runs at its own instant.
function virtualClock() {
  let now = 0;
  let n = 0;
  const due = [];
  return {
    now: () => now,
    setTimeout: (f, ms) => { due.push({ id: ++n, at: now + ms, f }); return n; },
    clearTimeout: (id) => { const i = due.findIndex((d) => d.id === id); if (i >= 0) due.splice(i, 1); },
    advance(ms) {
      const end = now + ms;
      for (;;) {
        due.sort((a, b) => a.at - b.at || a.id - b.id);
        if (!due.length || due[0].at > end) break;
        const d = due.shift();
        now = d.at;
        d.f();
      }
      now = end;
    },
  };
}

test('autosave timing: a pause saves after 1200 ms; steady typing saves at least every 3 s', () => {
  const clock = virtualClock();
  const saves = [];
  const timer = makeSaveTimer(() => saves.push(clock.now()), { timers: clock });

  timer.edit();
  clock.advance(1199);
  assert.deepEqual(saves, []);
  clock.advance(1);
  assert.deepEqual(saves, [1200], 'one save per pause');
  clock.advance(5000);
  assert.deepEqual(saves, [1200], 'nothing more without an edit');

  // a word every 0.85 s for 20 s: the debounce never runs out, the cap does
  saves.length = 0;
  const edits = [];
  for (let i = 0; i < 24; i++) {
    edits.push(clock.now());
    timer.edit();
    clock.advance(850);
  }
  clock.advance(1200);
  for (const at of edits) {
    const next = saves.find((x) => x >= at);
    assert.ok(next !== undefined && next - at <= 3000, 'the edit at ' + at + ' was saved by ' + next);
  }
  assert.ok(saves.length <= 8, 'one save per 3 s, not one per word: ' + saves.length);

  timer.edit();
  timer.cancel();
  const count = saves.length;
  clock.advance(4000);
  assert.equal(saves.length, count, 'a cancelled save never runs');
  assert.equal(timer.pending(), false);
});

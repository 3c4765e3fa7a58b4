import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeQueues } from '../../app/ui/editor/session/sessionModel.js';
import { FAIL_TEXT, makeFailureReport, makeThreadStore, threadReplyKept, threadWire } from '../../app/ui/editor/chat/threadStore.js';
import { sweepOrphanUntitledThread } from '../../app/ui/lib/threadSweep.js';
import {
  ASK_LIMIT_MS, STALL_TEXT, applyAccept, askRequest, chatFieldFor, chatHtmlToText, chatIsPlainParagraph, errorTurn, layoutTurns, lookOverLines, placeholder, recapText,
  replyTurn, withLimit, withLookOver,
} from '../../app/ui/editor/chat/chatModel.js';
import { relTime } from '../../app/ui/editor/session/sessionModel.js';
import { caretScroll, keyboardHeight, keyboardOpen } from '../../app/ui/editor/chat/keyboardModel.js';

const tick = () => new Promise((r) => setImmediate(r));

// A router stand-in for /thread/*: records every write in landing order; fail(n) fails the next n writes.
function threadApi({ delay = () => 0 } = {}) {
  const store = new Map();
  const log = [];
  let failures = 0;
  const api = async (path, { method = 'GET', body } = {}) => {
    const id = decodeURIComponent(path.slice('/thread/'.length));
    await new Promise((r) => setTimeout(r, delay(method, id)));
    if (method === 'GET') return store.has(id) ? JSON.parse(store.get(id)) : null;
    if (failures > 0) { failures -= 1; throw new Error('disk says no'); }
    log.push([method, id, body && JSON.parse(body)]);
    if (method === 'PUT') store.set(id, body);
    if (method === 'DELETE') store.delete(id);
    return { ok: true };
  };
  return { api, store, log, fail: (n) => { failures = n; } };
}

const turn = (id, extra = {}) => ({ id, role: 'assistant', kind: 'guidance', text: 'say ' + id, blockRef: null, ts: 1, state: 'open', ...extra });

test('write queue: two saves 10 ms apart land in order, the second carrying both changes; no typing bubble is written', async () => {
  const srv = threadApi({ delay: (m) => (m === 'PUT' ? 30 : 0) });
  const store = makeThreadStore({ api: srv.api, queue: makeQueues(), getMode: () => 'chat' });
  store.setId('post');
  store.st.record.turns.push(turn('t1'), { ...turn('pending'), typing: true });
  const a = store.saveNow();
  await new Promise((r) => setTimeout(r, 10));
  store.st.record.turns.push(turn('t2'));
  const b = store.saveNow();
  await Promise.all([a, b]);
  assert.deepEqual(srv.log.map(([, , body]) => body.turns.map((t) => t.id)), [['t1'], ['t1', 't2']]);
  assert.equal(srv.log[0][2].mode, 'chat');
  assert.equal(JSON.parse(threadWire({ v: 1, turns: [turn('x', { typing: true }), turn('y')] })).turns.length, 1);
});

test('debounce and flush: reopening within 800 ms reads the changed record; a new post writes nothing for itself', async () => {
  const srv = threadApi();
  let loaded = null;
  const store = makeThreadStore({ api: srv.api, queue: makeQueues(), onLoaded: (l) => { loaded = l; } });
  await store.load('post');
  assert.equal(loaded.stored, false);
  store.st.record.turns.push(turn('t1'));
  store.save();
  assert.equal(srv.log.length, 0, 'the debounced save waits');
  await store.load('post');
  assert.equal(loaded.stored, true);
  assert.deepEqual(loaded.record.turns.map((t) => t.id), ['t1']);
  await store.fresh();
  store.st.record.turns.push(turn('t9'));
  await store.saveNow();
  assert.equal(srv.log.length, 1, 'no durable id: nothing written');
});

test('load: the previous post never shows while the next loads; a stale load is ignored; tokens roll at once', async () => {
  const srv = threadApi({ delay: (m, id) => (m === 'GET' && id === 'slow' ? 40 : 0) });
  srv.store.set('slow', JSON.stringify({ v: 1, mode: 'chat', turns: [turn('s1')], scratch: [] }));
  const seen = [];
  const store = makeThreadStore({ api: srv.api, queue: makeQueues(), onLoaded: ({ record }) => seen.push(record.turns.map((t) => t.id)) });
  const t0 = store.st.token;
  const slow = store.load('slow');
  assert.equal(store.st.token, t0 + 1);
  await tick();
  assert.deepEqual(store.st.record.turns, []);
  await store.load('other');
  await slow;
  assert.deepEqual(seen, [[]], 'only the newest load lands');
  assert.equal(threadReplyKept(t0, store.st.token, true), false);
  assert.equal(threadReplyKept(store.st.token, store.st.token, false), false);
  assert.equal(threadReplyKept(store.st.token, store.st.token, true), true);
});

test('move to a reserved slug: a first failure is retried and the old record deleted; two failures keep it', async () => {
  const srv = threadApi();
  const reports = [];
  const store = makeThreadStore({ api: srv.api, queue: makeQueues(), report: (e) => reports.push(e.message) });
  store.setId('__untitled__');
  store.st.record.turns.push(turn('t1'));
  await store.saveNow();
  srv.fail(1);
  assert.equal(await store.onSlug('my-post'), true);
  assert.equal(srv.store.has('__untitled__'), false);
  assert.deepEqual(JSON.parse(srv.store.get('my-post')).turns.map((t) => t.id), ['t1']);
  assert.equal(store.st.id, 'my-post');

  store.setId('__untitled__');
  await store.saveNow();
  srv.fail(2);
  assert.equal(await store.migrate('__untitled__', 'second'), false);
  assert.equal(srv.store.has('__untitled__'), true, 'never delete what was not copied');
  assert.equal(store.st.id, 'second', 'the new id stays');
  assert.equal(reports.length, 3);
  // a record with no id takes the slug and is written at once
  await store.fresh();
  await store.onSlug('third');
  assert.equal(srv.store.has('third'), true);
});

test('save failures: storage full raises the event, other failures toast at most once in 15 s', () => {
  const events = [];
  const toasts = [];
  let now = 0;
  const win = { CustomEvent: class { constructor(t) { this.type = t; } }, dispatchEvent: (e) => events.push(e.type) };
  const report = makeFailureReport({ win, toast: (t) => toasts.push(t), now: () => now });
  report({ code: 22 });
  report(new Error('QuotaExceededError: the Quota was hit'));
  report(new Error('boom'));
  now = 14000;
  report(new Error('boom'));
  now = 15001;
  report(new Error('boom'));
  assert.deepEqual(events, ['studio:storage-full', 'studio:storage-full']);
  assert.deepEqual(toasts, [FAIL_TEXT, FAIL_TEXT]);
});

test('compose bar text forms: html to bar text, plain paragraphs, fields and placeholders', () => {
  assert.equal(chatHtmlToText('One<br>two<br>'), 'One\ntwo');
  assert.equal(chatHtmlToText('<p>A</p><p>B &amp; <strong>C</strong> <em>d</em> <code>x</code> <a href="https://e.org/">link</a>&nbsp;</p>'), 'A\nB & **C** *d* `x` [link](https://e.org/)');
  for (const [text, plain] of [['Hello there', true], ['', false], ['two\nlines', false], ['## Head', false], ['> quote', false], ['- item', false], ['1. first', false], ['```', false], ['#hashtag', true]]) {
    assert.equal(chatIsPlainParagraph(text), plain, text);
  }
  assert.equal(chatFieldFor({ type: 'divider' }), null);
  assert.equal(chatFieldFor({ type: 'playground' }), null);
  assert.equal(chatFieldFor({ type: 'playground', template: { familyId: 'x' } }).label, 'interactive title');
  assert.equal(chatFieldFor({ type: 'embed' }).label, 'video caption');
  assert.equal(placeholder({ narrow: true, chat: true }), 'Write… Enter sends');
  assert.equal(placeholder({ chat: false }), 'Write a message…');
  assert.equal(placeholder({ ask: true }), 'Ask the Partner…');
});

test('asks: the request reads the anchored block and its neighbours; replies and errors carry their retry', () => {
  const blocks = [{ id: 'a', type: 'heading', text: 'Top' }, { id: 'b', type: 'text', html: 'Body <b>bold</b>' }, { id: 'c', type: 'image', caption: 'Cap' }];
  const req = askRequest({ ask: 'reply', text: 'ok?', blockId: 'b', blocks, title: 'T', turns: [turn('t1', { reaction: 'up' })] });
  assert.deepEqual(req.block, { type: 'text', text: 'Body **bold**' });
  assert.deepEqual(req.prevBlock, { type: 'heading', text: 'Top' });
  assert.deepEqual(req.nextBlock, { type: 'image', text: 'Cap' });
  assert.equal(req.field, 'text');
  assert.match(req.recentReactions, /liked: "say t1"/);
  const bare = askRequest({ ask: 'title', blocks });
  assert.equal(bare.field, 'title');
  assert.equal(bare.nextBlock, null);
  assert.equal('recentReactions' in bare, false);
  const r = replyTurn({ answer: { text: 'abcd', insertable: true, promptChars: 8 }, ask: 'continue', text: '', blockRef: 'b', now: 36, count: 2 });
  assert.deepEqual([r.id, r.kind, r.tk, r.retry.ask], ['t10-2', 'insertable', 3, 'continue']);
  const e = errorTurn({ message: 'x', noKey: true, ask: 'aside', text: 'hi', blockRef: null, now: 36 });
  assert.deepEqual([e.id, e.error, e.noKey], ['e10', true, true]);
});

test('accepting: two continues after block 2 read in accept order; tighten replaces; draft fills an empty block; title', () => {
  let n = 0;
  const mkId = () => 'n' + (++n);
  const blocks = [{ id: 'a', type: 'text', html: 'one' }, { id: 'b', type: 'text', html: 'two' }, { id: 'c', type: 'text', html: 'three' }];
  const turns = [turn('t1', { kind: 'insertable', blockRef: 'b', text: 'four', retry: { ask: 'continue' } }), turn('t2', { kind: 'insertable', blockRef: 'b', text: 'five\nmore', retry: { ask: 'continue' } })];
  turns[0].acceptedBlockId = applyAccept(blocks, turns[0], { mkId, turns }).blockId;
  turns[1].acceptedBlockId = applyAccept(blocks, turns[1], { mkId, turns }).blockId;
  assert.deepEqual(blocks.map((b) => b.html), ['one', 'two', 'four', 'five<br>more', 'three']);
  const head = [{ id: 'h', type: 'heading', text: 'Old' }];
  applyAccept(head, turn('t3', { blockRef: 'h', text: ' New head ', retry: { ask: 'tighten' } }), { mkId });
  assert.deepEqual(head, [{ id: 'h', type: 'heading', text: 'New head' }]);
  const empty = [{ id: 'e', type: 'text', html: '<br>' }];
  applyAccept(empty, turn('t4', { blockRef: 'e', text: 'A\n\nB', retry: { ask: 'draft' } }), { mkId });
  assert.equal(empty[0].html, 'A<br><br>B');
  const gone = [{ id: 'x', type: 'text', html: 'x' }];
  applyAccept(gone, turn('t5', { blockRef: 'missing', text: 'end', retry: { ask: 'tighten' } }), { mkId });
  assert.equal(gone.at(-1).html, 'end', 'an anchor that no longer exists appends');
  assert.deepEqual(applyAccept([], turn('t6', { retry: { ask: 'title' } }), { option: '"Quoted"' }), { title: 'Quoted' });
});

test('layout: anchored turns under their block, others and orphans at the end; accepted suggestions and dismissed turns hidden', () => {
  const blocks = [{ id: 'a' }, { id: 'b' }];
  const turns = [turn('1', { blockRef: 'b' }), turn('2', { blockRef: 'gone' }), turn('3'), turn('4', { state: 'dismissed' }),
    turn('5', { kind: 'insertable', state: 'accepted', blockRef: 'a' }), turn('6', { state: 'accepted', blockRef: 'a' })];
  const { under, tail } = layoutTurns(blocks, turns);
  assert.deepEqual([...under].map(([k, v]) => [k, v.map((t) => t.id)]), [['b', ['1']], ['a', ['6']]]);
  assert.deepEqual(tail.map((t) => t.id), ['2', '3']);
});

test('look-over: counts, detail lines cut at 12, a second run replaces the first; the recap line', () => {
  const clean = lookOverLines({ errors: [], warnings: [], polish: [{ group: 'Links', level: 'green', items: [] }], score: 100 });
  assert.equal(clean.summary, 'I looked it over (free, local check): this reads ready to publish. Polish score 100/100.');
  assert.deepEqual(clean.details, []);
  const mixed = lookOverLines({ errors: [{ message: 'Title is required.' }], warnings: [{ message: 'W1' }, { message: 'W2' }],
    polish: [{ group: 'Headings', level: 'amber', items: ['Add a subheading'] }, { group: 'Links', level: 'green', items: [] }], score: 92 });
  assert.equal(mixed.summary, 'I looked it over (free, local check): 1 blocker, 2 warnings, 1 polish note. Polish score 92/100.');
  assert.deepEqual(mixed.details, ['✕ Title is required.', '△ W1', '△ W2', '• Headings: Add a subheading']);
  const many = { errors: [], warnings: Array.from({ length: 15 }, (_, i) => ({ message: 'w' + i })), polish: [], score: 100 };
  const once = withLookOver([turn('t1')], many, 1000);
  assert.equal(once.turns.length, 3);
  assert.equal(once.turns[2].text.split('\n').length, 12);
  const twice = withLookOver(once.turns, { errors: [], warnings: [], polish: [], score: 100 }, 2000);
  assert.deepEqual(twice.turns.map((t) => t.id), ['t1', 'l1jk-1']);
  assert.equal(recapText(0, 0, relTime), '');
  assert.equal(recapText(1234, 0, relTime), 'Picked up · 1,234 words so far');
  assert.equal(recapText(0, Date.now(), relTime), 'Picked up from just now');
});

test('an ask that never answers fails at the time limit; one that answers in time keeps its answer', async () => {
  const timers = { setTimeout: (fn, ms) => setTimeout(fn, ms / 1000), clearTimeout };
  await assert.rejects(withLimit(new Promise(() => {}), ASK_LIMIT_MS, timers), (e) => e.message === STALL_TEXT);
  assert.equal(await withLimit(Promise.resolve('ok'), ASK_LIMIT_MS, timers), 'ok');
});

test('orphan sweep: deletes an untitled conversation without a draft, never while composing or when the store cannot say', async () => {
  const run = async ({ draft, composing = false }) => {
    const calls = [];
    const api = async (path, { method = 'GET' } = {}) => {
      calls.push(method + ' ' + path);
      if (path.startsWith('/thread/')) return method === 'GET' ? { v: 1, turns: [] } : { ok: true };
      if (draft instanceof Error) throw draft;
      return draft;
    };
    const deleted = await sweepOrphanUntitledThread({ api, composing: () => composing });
    return { deleted, calls };
  };
  assert.equal((await run({ draft: Object.assign(new Error('nf'), { status: 404 }) })).deleted, true);
  assert.equal((await run({ draft: { source: 'sidecar' } })).deleted, true);
  assert.equal((await run({ draft: { source: 'draft' } })).deleted, false);
  assert.equal((await run({ draft: Object.assign(new Error('offline'), { status: 0 }) })).deleted, false);
  const busy = await run({ draft: null, composing: true });
  assert.deepEqual([busy.deleted, busy.calls], [false, []]);
});

test('keyboard: its height from the visual viewport, open above 80 px; the smallest scroll that clears the caret', () => {
  for (const [vv, kb, open] of [
    [{ innerHeight: 844, height: 844, offsetTop: 0 }, 0, false],
    [{ innerHeight: 844, height: 764, offsetTop: 0 }, 80, false],
    [{ innerHeight: 844, height: 763, offsetTop: 0 }, 81, true],
    [{ innerHeight: 844, height: 422, offsetTop: 150 }, 272, true],
    [{ innerHeight: 844, height: 422, offsetTop: 422 }, 0, false],
    [{ innerHeight: 844, height: 900, offsetTop: 0 }, 0, false],
  ]) {
    assert.equal(keyboardHeight(vv), kb, JSON.stringify(vv));
    assert.equal(keyboardOpen(kb), open, String(kb));
  }
  const band = { top: 100, bottom: 400 };
  for (const [caret, delta, why] of [
    [{ top: 200, bottom: 220 }, 0, 'inside'],
    [{ top: 120, bottom: 140 }, 0, 'exactly 20 px under the bar'],
    [{ top: 90, bottom: 110 }, -30, 'under the bar: up'],
    [{ top: 500, bottom: 521 }, 141, 'under the keyboard: down'],
    [{ top: 360, bottom: 380 }, 0, 'exactly 20 px above'],
    [{ top: 130, bottom: 430 }, 10, 'taller than the band: its top stays in view'],
  ]) assert.equal(caretScroll(caret, band), delta, why);
});

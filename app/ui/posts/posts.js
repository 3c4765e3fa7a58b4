// The Posts page: the cached list, filters, rows and their actions, select mode and the bulk bar.
import * as PL from '../../../src/core/postList.js';
import { classifyPost, STATUS_LABELS } from '../../../src/core/postCalendar.js';
import { drawView, injectStyle } from '../lib/draw.js';
import { listLocalDrafts } from '../lib/localDrafts.js';
import { metaFromData } from '../editor/session/sessionModel.js';
import { CSS, MARKUP, POSTS_STYLE_ID } from './view.js';
import { WINDOW_STEP, flatten, rowsToDraw, windowEnd } from './rowWindow.js';

export const EXPIRED_TOAST = 'Your GitHub connection expired — reconnect to keep publishing.';
const enc = encodeURIComponent;
const ACTION_LABELS = {
  edit: 'Edit', reschedule: 'Reschedule', unschedule: 'Cancel schedule', share: 'Share / Social',
  publish: 'Publish', takedown: 'Take down', duplicate: 'Duplicate', delete: 'Delete',
};

export function makePosts(ctx) {
  const { doc, win, api, toast, esc, showError, setBusy, zundConfirm, layers } = ctx;
  const $ = (id) => doc.getElementById(id);
  const L = win.__studioPostList || PL;
  const cache = L.cache || PL.makePostsCache({ config: { getGithub: () => null }, store: win.localStorage });
  // the list's markup as renderPosts last wrote it, and into which element; null once anything else
  // has changed the list
  let drawnHtml = null;
  let drawnList = null;
  const state = {
    posts: [], filter: PL.normaliseFilter({}), select: { mode: false, sel: new Set(), visible: [], rev: 0 },
    local: [], loaded: null, stale: true, seq: 0, painted: false, busy: false, count: null,
    // the rows drawn so far: {items, end, key (the filter they were drawn for)}
    win: { items: [], end: 0, key: null, rows: 0 },
  };
  let onDrawn = () => {};

  injectStyle(doc, POSTS_STYLE_ID, CSS);
  drawView(doc, 'v-posts', 'postsBody', MARKUP);

  const titleOf = (p) => PL.rowTitle(p);
  const bySlug = (slug) => state.posts.find((p) => p.slug === slug);
  // the editor's functions, loading its screen on first use
  const editorFn = async (name) => {
    if (typeof win[name] !== 'function' && ctx.ensureScreen) await ctx.ensureScreen('editor');
    return typeof win[name] === 'function' ? win[name] : null;
  };
  const isAuth = (err) => err?.kind === 'auth' || Number(err?.status) === 401;

  function reconnect() {
    toast(EXPIRED_TOAST);
    layers?.closeAll?.();
    win.__studioOnboard?.();
  }

  // ---- loading ----

  // the editor's code, fetched while the author looks down the list, so opening a post waits for none of it
  const preloadEditor = () => {
    const idle = win.requestIdleCallback || ((fn) => win.setTimeout(fn, 200));
    idle(() => ctx.preloadScreen?.('editor'));
  };

  function paintRows(rows) {
    state.posts = rows.slice();
    win.postsListRows = state.posts;
    state.painted = true;
    renderPosts();
    onDrawn();
    preloadEditor();
  }

  function showListError(err) {
    const list = $('postsList');
    state.count = null;
    $('postsCount').textContent = '';
    drawnHtml = null;
    list.innerHTML = '<div class="empty-state" role="alert"><p>Couldn’t load your posts</p><p class="posts-err">'
      + esc(err?.message || 'The post list could not be read.') + '</p>'
      + '<button type="button" class="btn sm" data-act="retry-load">Retry</button></div>';
  }

  async function refreshLocal() {
    let rows = [];
    try {
      rows = await listLocalDrafts(win.__studioStorage, state.posts.map((p) => p.slug));
    } catch {}
    state.local = rows.filter((r) => r.published === false);
    drawLocal();
  }

  // The list: cached paint at once, then the repository's answer. A visit after a fresh load paints
  // from memory without asking the repository; a commit anywhere marks the list stale.
  async function loadPosts({ refresh = false } = {}) {
    const key = cache.key();
    const shownHere = $('v-posts')?.classList.contains('on');
    if (!refresh && shownHere && !state.stale && state.loaded === key) {
      renderPosts();
      refreshLocal();
      return state.posts;
    }
    const seq = ++state.seq;
    if (state.loaded !== key) state.painted = false;
    const cached = cache.read();
    if (cached) paintRows(cached);
    else if (!state.painted) {
      state.count = null;
      $('postsCount').textContent = '';
      drawnHtml = null;
      $('postsList').innerHTML = '<p class="sub" role="status">Loading…</p>';
    }
    const hadPaint = state.painted;
    try {
      const rows = await api('/posts');
      if (!Array.isArray(rows)) throw new Error('The post list could not be read.');
      if (seq !== state.seq) return state.posts;
      cache.write(rows);
      state.loaded = key;
      state.stale = false;
      state.failed = false;
      paintRows(rows);
    } catch (err) {
      if (seq !== state.seq) return state.posts;
      state.failed = true;
      if (isAuth(err)) reconnect();
      if (!hadPaint) showListError(err);
      else toast('Couldn’t refresh the posts — showing the last known list.');
    }
    refreshLocal();
    return state.posts;
  }

  const reload = () => loadPosts({ refresh: true });
  // A forced refresh that says whether the repository answered.
  const syncPosts = async () => { await reload(); return !state.failed; };

  // ---- drawing ----

  function metaHtml(p) {
    const st = classifyPost(p);
    const parts = ['<span class="post-status st-' + st + '">' + STATUS_LABELS[st] + '</span>'];
    if (st === 'scheduled') {
      parts.push('<span title="Goes live automatically — your computer need not be on"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-calendar-time"></use></svg> ' + esc(PL.scheduleText(p.publishAt)) + '</span>');
    } else {
      parts.push('<span>' + esc(p.date || '—') + '</span>');
    }
    const photos = PL.photoText(p.photoCount);
    if (photos) parts.push('<span>' + esc(photos) + '</span>');
    const note = PL.rowNote(p);
    if (note) parts.push('<span class="post-note">' + esc(note) + '</span>');
    for (const t of (Array.isArray(p.tags) ? p.tags : []).slice(0, 4)) parts.push('<span class="post-tag">' + esc(t) + '</span>');
    return parts.join('');
  }

  function rowHtml(p) {
    const title = titleOf(p);
    const sel = state.select.mode && state.select.sel.has(p.slug);
    const box = state.select.mode
      ? '<input type="checkbox" data-act="check" aria-label="' + esc('Select ' + title) + '"' + (sel ? ' checked' : '') + '>' : '';
    const acts = PL.rowActions(p).map((a) => '<button type="button" class="btn sm ' + (a === 'delete' ? 'danger' : 'ghost') + '" data-act="' + a + '">'
      + ACTION_LABELS[a] + '</button>').join('');
    return '<article class="post-row' + (sel ? ' sel' : '') + '" data-slug="' + esc(p.slug) + '" aria-label="' + esc(title) + '">'
      + '<div class="post-main" data-act="open"' + (state.select.mode ? '' : ' tabindex="0" role="button"') + '>'
      + box + '<div class="post-text"><span class="post-title">' + esc(title) + '</span><div class="post-meta">' + metaHtml(p) + '</div></div></div>'
      + '<div class="post-acts">' + acts + '</div></article>';
  }

  // A post the repository could not read: its own error and a Retry, never a blank page.
  const unreadHtml = (p) => '<article class="post-row post-unread" data-slug="' + esc(p.slug) + '" aria-label="' + esc(titleOf(p)) + '">'
    + '<div class="post-main"><div class="post-text"><span class="post-title">' + esc(titleOf(p)) + '</span>'
    + '<div class="post-meta"><span class="post-status st-unread">Unreadable</span><span class="posts-err">' + esc(p.error) + '</span></div></div></div>'
    + '<div class="post-acts"><button type="button" class="btn sm ghost" data-act="retry-load">Retry</button></div></article>';

  const itemHtml = (it) => (it.post ? rowHtml(it.post)
    : '<h2 class="posts-group-h">' + esc(it.head) + ' <span class="n">' + it.n + '</span></h2>');
  const MORE = '<div class="posts-more" data-more aria-hidden="true"></div>';
  let moreSeen = null;

  // Rows beyond the window come when the author nears its end: scrolling or moving focus there.
  function watchMore(list) {
    moreSeen?.disconnect();
    moreSeen = null;
    const more = list.querySelector('[data-more]');
    if (!more || typeof win.IntersectionObserver !== 'function') return;
    moreSeen = new win.IntersectionObserver((seen) => {
      if (seen.some((e) => e.isIntersecting)) drawMore();
    }, { rootMargin: '0px 0px 1200px 0px' });
    moreSeen.observe(more);
  }

  function drawMore() {
    const list = $('postsList');
    const w = state.win;
    const more = list?.querySelector('[data-more]');
    if (!more || w.end >= w.items.length) return;
    w.rows += WINDOW_STEP;
    const end = windowEnd(w.items, w.rows);
    drawnHtml = null;
    more.insertAdjacentHTML('beforebegin', w.items.slice(w.end, end).map(itemHtml).join(''));
    w.end = end;
    if (end >= w.items.length) {
      more.remove();
      moreSeen?.disconnect();
    }
  }

  function renderPosts() {
    const list = $('postsList');
    if (!list) return;
    const unread = state.posts.filter((p) => p.error);
    const m = PL.listModel(state.posts.filter((p) => !p.error), state.filter, state.select.sel);
    state.select.visible = m.visible;
    if (state.select.mode) state.select.sel = m.selected;
    state.count = { posts: m.count, unread: unread.length };
    drawLocal();
    const head = unread.length && !state.select.mode ? unread.map(unreadHtml).join('') : '';
    const key = JSON.stringify([String(state.filter.q).trim().toLowerCase(), state.filter.status, state.filter.group]);
    const rows = rowsToDraw({ filterKey: key, lastKey: state.win.key, drawn: state.win.rows });
    const items = m.empty ? [] : flatten(m.groups);
    const end = windowEnd(items, rows);
    state.win = { items, end, key, rows };
    let html;
    if (m.empty && head && m.count === '') html = head;
    else if (m.empty) html = head + '<div class="empty-state"><p>' + esc(m.empty.title) + '</p><p>' + esc(m.empty.text) + '</p></div>';
    else html = head + items.slice(0, end).map(itemHtml).join('') + (end < items.length ? MORE : '');
    // rows that would be drawn as they stand are left as they are (a keystroke that changes no row shown)
    if (html !== drawnHtml || list !== drawnList) {
      list.innerHTML = html;
      drawnHtml = html;
      drawnList = list;
      watchMore(list);
    }
    drawBulk();
  }

  // The count line names every row shown: the committed posts, the local drafts above them and the unreadable ones.
  function drawCount() {
    const { posts, unread } = state.count;
    const local = $('postsLocal')?.hidden ? 0 : state.local.length;
    $('postsCount').textContent = [posts, local ? local + ' local draft' + (local === 1 ? '' : 's') : '', unread ? unread + ' couldn’t be read' : '']
      .filter(Boolean).join(' · ');
  }

  function drawLocal() {
    const box = $('postsLocal');
    if (!box) return;
    box.hidden = !state.local.length || state.select.mode;
    box.innerHTML = state.local.length ? '<h2>On this device, not yet published</h2>' + state.local.map((r) => (
      '<article class="post-row" data-local="' + esc(r.slug) + '" aria-label="' + esc(r.title) + '">'
      + '<div class="post-main" data-act="open-local" tabindex="0" role="button"><div class="post-text">'
      + '<span class="post-title">' + esc(r.title) + '</span><div class="post-meta"><span class="post-status st-draft">Local draft</span>'
      + '<span>' + esc(r.savedAt ? 'saved ' + r.savedAt.slice(0, 10) : '') + '</span></div></div></div>'
      + '<div class="post-acts"><button type="button" class="btn sm ghost" data-act="open-local">Edit</button></div></article>')).join('') : '';
    if (state.count) drawCount();
  }

  function drawFilters() {
    for (const b of $('postsStatus').querySelectorAll('button')) {
      const on = b.dataset.status === state.filter.status;
      b.classList.toggle('on', on);
      b.setAttribute('aria-pressed', String(on));
    }
  }

  // ---- select mode and the bulk bar ----

  function drawBulk() {
    const { mode, sel, visible } = state.select;
    const toggle = $('postSelectToggle');
    toggle.textContent = mode ? 'Done' : 'Select';
    toggle.classList.toggle('on', mode);
    toggle.setAttribute('aria-pressed', String(mode));
    $('postSelectBar').hidden = !mode;
    const all = $('postSelectAll');
    const s = PL.selectAllState(sel, visible);
    all.checked = s === 'all';
    all.indeterminate = s === 'some';
    const c = PL.bulkCounts(state.posts, sel);
    $('postSelCount').textContent = c.selected + ' selected';
    $('postBulkBar').hidden = !(mode && c.selected > 0);
    $('postBulkCount').textContent = c.selected + ' selected';
    $('postBulkRepublish').textContent = PL.withCount('Republish', c.republish);
    $('postBulkTakedown').textContent = PL.withCount('Take down', c.takedown);
    for (const id of ['postBulkRetag', 'postBulkRepublish', 'postBulkTakedown', 'postBulkDelete']) $(id).disabled = state.busy;
  }

  // The author's own selection; a batch puts its selection back only over one the author left alone.
  function choose(sel) {
    state.select.sel = sel;
    state.select.rev += 1;
  }

  function postSelectToggle() {
    state.select.mode = !state.select.mode;
    if (!state.select.mode) choose(new Set());
    renderPosts();
  }

  function toggleRow(slug) {
    choose(PL.toggleSelected(state.select.sel, slug));
    renderPosts();
    doc.querySelector('.post-row[data-slug="' + CSS_escape(slug) + '"] input[type=checkbox]')?.focus();
  }

  const CSS_escape = (s) => (win.CSS?.escape ? win.CSS.escape(s) : String(s).replace(/["\\]/g, '\\$&'));

  async function runBulk(label, action, { onOk, refreshAfter = true, restore = PL.failedSlugs } = {}) {
    const items = PL.selectedPosts(state.posts, state.select.sel);
    if (!items.length) return null;
    const rev = state.select.rev;
    state.busy = true;
    drawBulk();
    const prog = $('postBulkProg');
    const show = (done, failed) => {
      const t = PL.progressText(label, done, items.length, failed);
      prog.innerHTML = esc(t.label) + ' <b>' + esc(t.count) + '</b>' + esc(t.failed) + '…';
    };
    prog.hidden = false;
    show(0, 0);
    const result = await PL.runBatch(items, action, { onOk, onProgress: show });
    state.busy = false;
    prog.hidden = true;
    drawBulk();
    const sum = PL.batchSummary(label, result);
    toast(sum.toast);
    if (sum.dialogTitle) {
      if (isAuth(sum.firstError)) reconnect();
      else showError(sum.firstError, { title: sum.dialogTitle, onRetry: () => ctx.closeError?.() || win.closeError?.() });
    }
    if (refreshAfter) {
      await reload();
      if (state.select.rev === rev) state.select.sel = restore(result);
      renderPosts();
    }
    return result;
  }

  // ---- modal (retag, bulk delete) ----

  let modalDone = null;
  function openModal({ title, body, okText, danger, onOk, focus }) {
    const scrim = $('postsModal');
    $('postsModalTitle').textContent = title;
    $('postsModalBody').innerHTML = body;
    const ok = $('postsModalOk');
    ok.textContent = okText;
    ok.classList.toggle('danger', !!danger);
    ok.disabled = false;
    scrim.hidden = false;
    const close = () => {
      scrim.hidden = true;
      layers?.remove?.(scrim);
      modalDone = null;
    };
    modalDone = { close, onOk };
    layers?.open?.(scrim, close);
    win.requestAnimationFrame(() => (focus ? $(focus) : ok)?.focus());
    return close;
  }
  function closeModal() { modalDone?.close(); }

  function openBulkRetag() {
    const n = PL.selectedPosts(state.posts, state.select.sel).length;
    if (!n) {
      toast('Select some posts first');
      return;
    }
    openModal({
      title: PL.retagTitle(n),
      body: '<p class="sub">Add and/or remove a topic tag across the selected posts. Each post’s frontmatter is updated and committed; live posts redeploy.</p>'
        + '<label for="retagAdd">Add a tag (slug)</label><input type="text" id="retagAdd" placeholder="e.g. travel" autocomplete="off">'
        + '<label for="retagRemove">Remove a tag (slug)</label><input type="text" id="retagRemove" placeholder="e.g. draft-topic" autocomplete="off">'
        + '<p class="hint" id="retagHint" role="alert"></p>',
      okText: 'Apply',
      focus: 'retagAdd',
      onOk: applyBulkRetag,
    });
  }

  async function applyBulkRetag() {
    const plan = PL.retagPlan($('retagAdd')?.value, $('retagRemove')?.value);
    if (plan.hint) {
      $('retagHint').textContent = plan.hint;
      return;
    }
    closeModal();
    await runBulk(plan.label, (p) => api('/posts/' + enc(p.slug), { method: 'PUT', body: JSON.stringify({ tags: PL.retagTags(p.tags, plan) }) }));
  }

  async function bulkSetDraft(verb) {
    const before = new Set(state.select.sel);
    const plan = PL.setDraftPlan(PL.selectedPosts(state.posts, before), verb);
    if (plan.toast) {
      toast(plan.toast);
      return;
    }
    const ok = await zundConfirm({ title: plan.confirm.title, text: plan.confirm.text, okText: plan.confirm.button, danger: plan.confirm.danger });
    if (!ok) return;
    state.select.sel = new Set(plan.targets.map((p) => p.slug));
    const result = await runBulk(verb, (p) => api('/posts/' + enc(p.slug) + plan.route, { method: 'POST', body: rowBase(p) }), {
      restore: (r) => PL.reselectAfter(before, state.posts, PL.failedSlugs(r)),
    });
    if (result && plan.doneToast) toast(plan.doneToast);
  }

  function openBulkDelete() {
    const list = PL.selectedPosts(state.posts, state.select.sel);
    if (!list.length) {
      toast('Select some posts first');
      return;
    }
    const m = PL.bulkDeleteModel(list);
    const live = m.live ? ' — <b>' + m.live + '</b>' + esc(m.liveNote.slice((' — ' + m.live).length)) : '';
    openModal({
      title: m.title,
      body: '<p class="posts-warn">You are about to permanently delete <b>' + m.count + '</b> ' + (m.count === 1 ? 'post' : 'posts') + live + '.</p>'
        + '<p class="sub">This removes each post from the repository <b>and the live site</b>. It cannot be undone. To confirm, type <b>' + esc(m.word) + '</b> below.</p>'
        + '<label for="bulkDelWord">Type to confirm</label><input type="text" id="bulkDelWord" placeholder="' + esc(m.word) + '" autocomplete="off">',
      okText: 'Delete',
      danger: true,
      focus: 'bulkDelWord',
      onOk: () => applyBulkDelete(m.count),
    });
    $('postsModalOk').disabled = true;
  }

  async function applyBulkDelete(n) {
    if (!PL.deleteConfirmed($('bulkDelWord')?.value, n)) return;
    closeModal();
    const remove = PL.deleteTolerant((p) => api('/posts/' + enc(p.slug), { method: 'DELETE', body: rowBase(p) }));
    await runBulk('Delete', remove, {
      onOk: (p) => {
        state.posts = L.removeBySlug(state.posts, p.slug);
        renderPosts();
      },
    });
  }

  // ---- row actions ----

  // A row's action writes only over the post file the list showed.
  const rowBase = (p) => (p?.sha ? JSON.stringify({ base: { post: p.sha } }) : undefined);

  async function togglePost(slug) {
    const p = bySlug(slug);
    if (!p) return;
    const publish = classifyPost(p) === 'draft';
    const verb = publish ? 'Publish' : 'Take down';
    const ok = await zundConfirm({ title: verb, text: ' “' + titleOf(p) + '”?', okText: verb, danger: !publish });
    if (!ok) return;
    try {
      await api('/posts/' + enc(slug) + (publish ? '/republish' : '/takedown'), { method: 'POST', body: rowBase(p) });
    } catch (err) {
      const changed = err?.code === 'POST_CHANGED';
      if (isAuth(err)) reconnect();
      else showError(err, changed ? { title: 'Changed on GitHub' } : undefined);
      if (changed) await reload();
      return;
    }
    await reload();
  }

  async function unschedulePost(slug) {
    const p = bySlug(slug);
    if (!p) return;
    const title = titleOf(p);
    const ok = await zundConfirm({
      title: 'Cancel the schedule for “' + title + '”?',
      text: 'It stays a hidden draft (it won’t go live on its own). You can edit or reschedule it any time.',
      okText: 'Cancel schedule', danger: true,
    });
    if (!ok) return;
    const run = async () => {
      try {
        const loaded = await api('/posts/' + enc(slug) + '/blocks');
        const doc = loaded?.doc && Array.isArray(loaded.doc.blocks) ? loaded.doc : { version: 1, blocks: [] };
        const data = { ...(loaded?.data || {}) };
        delete data.publishAt;
        const meta = metaFromData(slug, data);
        await api('/posts/' + enc(slug) + '/publish', { method: 'POST', body: JSON.stringify({ doc, meta: { ...meta, draft: true, publishAt: '' }, base: loaded?.base }) });
      } catch (err) {
        if (isAuth(err)) reconnect();
        else showError(err, { title: 'Couldn’t cancel the schedule', onRetry: run });
        return;
      }
      await reload();
      toast('Schedule cancelled — kept as a draft.');
    };
    await run();
  }

  async function dupPost(slug) {
    const p = bySlug(slug);
    if (!p) return;
    const ok = await zundConfirm({ title: 'Duplicate “' + titleOf(p) + '” as a new draft?', okText: 'Duplicate' });
    if (!ok) return;
    let made;
    try {
      made = await api('/posts/' + enc(slug) + '/duplicate', { method: 'POST' });
    } catch (err) {
      if (isAuth(err)) reconnect();
      else showError(err);
      return;
    }
    await reload();
    const next = made?.slug;
    if (next) (await editorFn('openBlockEditor'))?.(next);
  }

  async function delPost(slug) {
    const p = bySlug(slug);
    if (!p) return;
    const ok = await zundConfirm({ title: 'Delete “' + titleOf(p) + '” permanently?', text: 'This removes it from the live site.', okText: 'Delete', danger: true });
    if (!ok) return;
    const run = async () => {
      const row = doc.querySelector('.post-row[data-slug="' + CSS_escape(slug) + '"]');
      drawnHtml = null;
      row?.classList.add('deleting');
      for (const b of row?.querySelectorAll('button') || []) b.disabled = true;
      setBusy(row?.querySelector('[data-act="delete"]'), true);
      let gone = 'Deleted';
      try {
        await api('/posts/' + enc(slug), { method: 'DELETE', body: rowBase(p) });
      } catch (err) {
        if (!L.isAlreadyDeleted(err)) {
          renderPosts();
          if (isAuth(err)) reconnect();
          else showError(err, { title: 'Couldn’t delete', onRetry: err?.code === 'POST_CHANGED' ? undefined : run });
          if (err?.code === 'POST_CHANGED') await reload();
          return;
        }
        gone = 'Already deleted';
      }
      state.posts = L.removeBySlug(state.posts, slug);
      if (state.select.sel.has(slug)) choose(new Set([...state.select.sel].filter((x) => x !== slug)));
      cache.write(state.posts);
      state.stale = true;
      renderPosts();
      onDrawn();
      toast(gone);
    };
    await run();
  }

  async function reschedulePost(slug) {
    const open = await editorFn('openBlockEditor');
    if (!open) return;
    const opened = await open(slug);
    if (opened !== false) win.openSchedule?.();
  }

  // On the first open the post is asked for before the editor mounts, so it travels meanwhile.
  async function openPost(slug) {
    if (!slug) return;
    const early = typeof win.openBlockEditor === 'function' ? null : api('/posts/' + enc(slug) + '/blocks?check=later');
    early?.catch(() => {});
    (await editorFn('openBlockEditor'))?.(slug, early ? { loading: early } : undefined);
  }

  function rowAction(act, slug) {
    const p = bySlug(slug);
    switch (act) {
      case 'open': case 'edit':
        return state.select.mode ? toggleRow(slug) : openPost(slug);
      case 'check': return toggleRow(slug);
      case 'reschedule': return state.select.mode ? toggleRow(slug) : reschedulePost(slug);
      case 'unschedule': return unschedulePost(slug);
      case 'share': return p && win.shareFromPost?.(p);
      case 'publish': case 'takedown': return togglePost(slug);
      case 'duplicate': return dupPost(slug);
      case 'delete': return delPost(slug);
      default: return undefined;
    }
  }

  // ---- wiring ----

  function onListEvent(e) {
    const actEl = e.target.closest('[data-act]');
    if (!actEl) return;
    const act = actEl.dataset.act;
    if (act === 'retry-load') return reload();
    if (act === 'open-local') return openPost(actEl.closest('[data-local]')?.dataset.local);
    const slug = actEl.closest('[data-slug]')?.dataset.slug;
    if (!slug) return undefined;
    if (act === 'check') e.stopPropagation();
    if (act === 'open' && e.target.closest('input[type=checkbox]')) return undefined;
    return rowAction(act, slug);
  }

  const body = $('postsBody');
  body.addEventListener('click', (e) => {
    if (e.target.closest('#postsList, #postsLocal')) onListEvent(e);
  });
  body.addEventListener('change', (e) => {
    if (e.target.matches('#postsList input[type=checkbox]')) {
      const slug = e.target.closest('[data-slug]')?.dataset.slug;
      if (slug) toggleRow(slug);
    }
  });
  // keyboard focus reaching the last rows drawn brings the next ones before the next Tab
  $('postsList').addEventListener('focusin', (e) => {
    const row = e.target.closest('.post-row');
    const rows = $('postsList').querySelectorAll('.post-row');
    if (row && [...rows].slice(-5).includes(row)) drawMore();
  });
  body.addEventListener('keydown', (e) => {
    if ((e.key === 'Enter' || e.key === ' ') && e.target.matches('.post-main')) {
      e.preventDefault();
      onListEvent(e);
    }
  });
  // the checkbox's own click toggles through "change"; keep it from also reaching the row
  body.addEventListener('click', (e) => { if (e.target.matches('#postsList input[type=checkbox]')) e.stopPropagation(); }, true);

  $('postsSearch').addEventListener('input', (e) => { state.filter.q = e.target.value; renderPosts(); });
  $('postsStatus').addEventListener('click', (e) => {
    const b = e.target.closest('[data-status]');
    if (!b) return;
    state.filter = PL.normaliseFilter({ ...state.filter, status: b.dataset.status });
    drawFilters();
    renderPosts();
  });
  $('postsGroup').addEventListener('change', (e) => { state.filter = PL.normaliseFilter({ ...state.filter, group: e.target.value }); renderPosts(); });
  $('postSelectToggle').addEventListener('click', postSelectToggle);
  $('postSelectAll').addEventListener('change', () => { choose(PL.toggleSelectAll(state.select.sel, state.select.visible)); renderPosts(); });
  $('postBulkRetag').addEventListener('click', openBulkRetag);
  $('postBulkRepublish').addEventListener('click', () => bulkSetDraft('Republish'));
  $('postBulkTakedown').addEventListener('click', () => bulkSetDraft('Take down'));
  $('postBulkDelete').addEventListener('click', openBulkDelete);
  $('postBulkClear').addEventListener('click', () => { choose(new Set()); renderPosts(); });
  $('postsRefreshBtn').addEventListener('click', async () => {
    const b = $('postsRefreshBtn');
    setBusy(b, true);
    try { await reload(); } finally { setBusy(b, false); }
  });
  $('postsNewBtn').addEventListener('click', async () => (await editorFn('openNewPost'))?.());
  $('postsModalCancel').addEventListener('click', closeModal);
  $('postsModalOk').addEventListener('click', () => modalDone?.onOk());
  $('postsModal').addEventListener('input', (e) => {
    if (e.target.id === 'bulkDelWord') $('postsModalOk').disabled = !PL.deleteConfirmed(e.target.value, PL.selectedPosts(state.posts, state.select.sel).length);
  });
  $('postsModal').addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && e.target.matches('input') && !$('postsModalOk').disabled) {
      e.preventDefault();
      modalDone?.onOk();
    }
  });

  return {
    state,
    editorFn,
    setOnDrawn: (fn) => { onDrawn = fn; },
    exposed: {
      loadPosts: (opts) => {
        // called by other screens after a commit: the list is stale, refresh it
        const shown = $('v-posts')?.classList.contains('on');
        if (!shown) state.stale = true;
        return loadPosts(opts);
      },
      refreshPosts: reload, syncPosts, renderPosts, unschedulePost, togglePost, dupPost, delPost, postSelectToggle, runBulk,
      openBulkRetag, applyBulkRetag, bulkSetDraft, openBulkDelete, applyBulkDelete,
    },
  };
}

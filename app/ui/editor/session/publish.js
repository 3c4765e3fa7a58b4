// The editor's commit actions: Publish through the pre-publish check, Schedule, and the rail's Take
// down, Republish and Delete; each one commit, each failure shown with Retry and nothing local lost.
import { checkUnavailableTitle, committedLabel, publishMeta as metaForPublish, readScheduleInput, scheduleStart, sourceText } from './sessionModel.js';
import { injectStyle } from '../../lib/draw.js';
import { SESSION_CSS } from './sessionView.js';
import { CANCEL_CSS, makeCommitCancel } from './commitCancel.js';
import { CODES } from '../../lib/errorCodes.js';
import { publishButton, publishIntent } from './publishIntent.js';

const enc = encodeURIComponent;

// A failure that says the post is gone already.
export function isAlreadyDeleted(err) {
  if (err?.status === 404) return true;
  const text = String(err?.message || err?.detail || '').toLowerCase();
  return /\bnot found\b/.test(text) || /\balready (?:deleted|gone)\b/.test(text);
}

export function installPublish(ed) {
  const { doc, win, api, toast, h } = ed;
  const S = ed.session;
  const $ = (id) => doc.getElementById(id);
  const busy = (el, on) => ed.setBusy?.(el, on);
  let schedule = null;
  let deleting = false;
  const cancel = makeCommitCancel({ doc, h });
  // the slug whose last commit may have landed unseen: its next commit must not land twice
  let unsure = null;

  // The engine's publishing modules, fetched while the editor is open: offline, a publish then fails
  // only at the network. Tried again each time the editor opens until it has worked once.
  let warm = null;
  ed.warmPublishing = () => {
    const load = win.__studioWarm?.publishing;
    if (warm || typeof load !== 'function') return;
    warm = Promise.resolve().then(load).catch(() => { warm = null; });
  };
  ed.warmPublishing();

  const publishMeta = () => metaForPublish(ed.state.meta, ed.state.doc, { sanitise: ed.sanitiseHtml });
  const titleText = () => String(ed.state.meta.title || $('postTitle')?.value || '').trim();
  const keepDirty = () => { if (S.dirty) ed.rearmAutosaveIfDirty(); };
  // the rail's writes carry the post's files as the author found them
  const baseBody = () => (ed.state.base ? JSON.stringify({ base: ed.state.base }) : undefined);

  // A slug for a commit, with failures shown; null when the commit must stop (the author was told).
  async function slugForCommit({ noTitle, failState, failTitle, retry, noSlug }) {
    if (ed.state.slug) return ed.state.slug;
    if (!titleText()) {
      noTitle();
      return null;
    }
    try {
      const slug = await ed.reserveSlug({ surface: true });
      if (!slug) noSlug();
      return slug;
    } catch (err) {
      ed.setSaveState('error', failState);
      ed.showError(err, { title: failTitle, onRetry: retry });
      return null;
    }
  }

  // After a landed commit: edits made while it ran are kept and saved; otherwise the post is clean.
  function afterCommit(seq, label) {
    if (S.editSeq === seq) {
      ed.setSaveState('saved', label);
      return;
    }
    ed.setSaveState('dirty');
    ed.cancelAutosave();
    ed.autosaveDraft();
  }

  // One commit of the open post with the given publishing metadata. The body is taken now: edits made
  // while the commit runs stay in the editor and are saved locally afterwards. Cancel stops it; the
  // engine reads the branch back when the cancel came after the update was sent.
  async function commitPost(slug, pm, { action, btn, saving, failState, failTitle, retry, landed, cancelled, cancelLabel, cancelAlso }) {
    const token = S.token;
    const seq = S.editSeq;
    const committedDoc = JSON.parse(JSON.stringify(ed.state.doc));
    const body = JSON.stringify({ doc: committedDoc, meta: pm, base: ed.state.base, ...(unsure === slug ? { once: true } : {}) });
    busy(btn, true);
    ed.setSaveState('saving', saving);
    S.committing = true;
    S.commits += 1;
    const signal = cancel.start(cancelLabel, cancelAlso);
    try {
      const res = await api('/posts/' + enc(slug) + '/publish', { method: 'POST', body, signal });
      S.committing = false;
      if (unsure === slug) unsure = null;
      if (token !== S.token) return;
      const label = committedLabel(pm);
      ed.state.meta.draft = pm.draft;
      ed.state.meta.publishAt = pm.publishAt || '';
      // the next write checks against what this one wrote
      if (res?.base) ed.state.base = res.base;
      afterCommit(seq, label);
      ed.syncRail?.();
      ed.snapshotCurrent(label, { silent: true, doc: committedDoc, meta: pm });
      landed(pm, res, committedDoc);
    } catch (err) {
      S.committing = false;
      if (err?.code === CODES.unconfirmed) unsure = slug;
      if (token !== S.token) return;
      if (err?.code === CODES.cancelled) {
        ed.setSaveState('error', cancelled.state);
        cancelled.tell();
      } else {
        ed.setSaveState('error', failState);
        if (!ed.postChanged(err, { action, over: retry })) ed.showError(err, { title: failTitle, onRetry: retry });
      }
      ed.rearmAutosaveIfDirty();
    } finally {
      S.committing = false;
      cancel.finish();
      busy(btn, false);
    }
  }

  async function doPublish() {
    if (ed.refuseIfLocked()) return;
    // a message still in the compose bar goes into the post first
    await ed.chatSendUnsent?.();
    ed.cancelAutosave();
    const slug = await slugForCommit({
      noTitle: () => {
        toast('Add a title before publishing.');
        if (S.dirty) keepDirty();
        else ed.setSaveState('idle', 'New post');
      },
      noSlug: () => { toast('Publish failed: couldn’t create a web address from that title — try a longer title.'); keepDirty(); },
      failState: 'Publish failed', failTitle: 'Couldn’t publish', retry: () => doPublish(),
    });
    if (!slug) {
      keepDirty();
      return;
    }
    await commitPost(slug, publishMeta(), {
      action: 'publish', btn: $('editorPublishBtn'), saving: 'Publishing…', failState: 'Publish failed', failTitle: 'Couldn’t publish', retry: () => doPublish(),
      cancelLabel: 'Cancel publishing',
      cancelled: { state: 'Not published', tell: () => toast('Publishing cancelled — the post was not published. Your words are still here.') },
      landed(pm, res, committedDoc) {
        const label = committedLabel(pm);
        if (label === 'Scheduled') toast('Scheduled. It goes live automatically on the date.');
        else if (label === 'Saved as draft') toast('Saved as draft (not yet live on your site).');
        else if (res?.url && typeof win.offerAnnounce === 'function') win.offerAnnounce(res.url, sourceText(pm.title, committedDoc));
        else toast('Published live → ' + (res?.url || slug));
      },
    });
  }

  // The Publish button: the check first; its panel's button is the way to the commit.
  async function publishPost() {
    if (ed.refuseIfLocked()) return;
    if (!titleText()) {
      toast('Title required');
      return;
    }
    const btn = $('editorPublishBtn');
    busy(btn, true);
    try {
      let report;
      try {
        report = await ed.runPrepublishCheck();
      } catch (err) {
        busy(btn, false);
        const go = await ed.zundConfirm({ title: checkUnavailableTitle(err), text: 'Publish anyway?', okText: 'Publish' });
        if (go) await doPublish();
        return;
      }
      ed.renderPrepublish(report, () => doPublish());
    } finally {
      busy(btn, false);
    }
  }

  // The bar's button says what a commit will do: publish, or save hidden while Status is Draft.
  function syncPublishBtn() {
    const b = $('editorPublishBtn');
    const word = b?.querySelector('span');
    if (!word) return;
    const [label, title] = publishButton(publishIntent(ed.state.meta));
    word.textContent = label;
    b.title = title;
  }

  // ---- schedule ----

  function ensureSchedule() {
    if (schedule) return schedule;
    schedule = ed.surfaces.sheet({ id: 'schedulePanel', title: 'Schedule this post' });
    schedule.el.classList.add('ed-panel');
    const input = h('input', { type: 'datetime-local', id: 'schWhen', class: 'sch-when' });
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); doSchedule(); } });
    schedule.body.append(
      h('p', { class: 'sch-text', text: 'Pick when it goes live. It\'s committed as a hidden draft now and published automatically on the date — your computer does not need to be on. Nothing is visible until then.' }),
      h('label', { for: 'schWhen', class: 'label', text: 'Go live at' }),
      input,
      h('p', { class: 'sch-hint', id: 'schHint', role: 'status' }),
      h('div', { class: 'pp-acts' },
        h('button', { type: 'button', class: 'btn ghost', id: 'schCancel', text: 'Cancel', onclick: () => closeSchedule() }),
        h('button', { type: 'button', class: 'btn pp-go', id: 'schConfirm', text: 'Schedule', onclick: () => doSchedule() })),
    );
    return schedule;
  }

  const schHint = (text) => { const el = $('schHint'); if (el) el.textContent = text || ''; };

  function openSchedule() {
    if (ed.refuseIfLocked()) return;
    if (!titleText()) {
      toast('Title required');
      return;
    }
    const p = ensureSchedule();
    const at = ed.state.meta.publishAt;
    $('schWhen').value = scheduleStart(at);
    schHint('');
    $('schConfirm').textContent = at ? 'Reschedule' : 'Schedule';
    p.open();
    win.requestAnimationFrame(() => $('schWhen')?.focus());
  }

  const closeSchedule = () => schedule?.close();

  async function doSchedule() {
    if (ed.refuseIfLocked()) return;
    await ed.chatSendUnsent?.();
    ed.cancelAutosave();
    const read = readScheduleInput($('schWhen')?.value);
    if (read.hint) {
      schHint(read.hint);
      keepDirty();
      return;
    }
    let report = null;
    try {
      report = await ed.runPrepublishCheck();
    } catch (err) {
      const go = await ed.zundConfirm({ title: checkUnavailableTitle(err), text: 'Schedule anyway?', okText: 'Schedule' });
      if (!go) {
        keepDirty();
        return;
      }
    }
    if (report?.errors?.length) {
      closeSchedule();
      ed.renderPrepublish(report, () => openSchedule());
      keepDirty();
      return;
    }
    const slug = await slugForCommit({
      noTitle: () => schHint('Add a title before scheduling.'),
      noSlug: () => schHint('Couldn’t create a web address from that title — try a longer title.'),
      failState: 'Schedule failed', failTitle: 'Couldn’t schedule', retry: () => doSchedule(),
    });
    if (!slug) {
      keepDirty();
      return;
    }
    await commitPost(slug, { ...publishMeta(), draft: true, publishAt: read.instant }, {
      action: 'schedule', btn: $('schConfirm'), saving: 'Scheduling…', failState: 'Schedule failed', failTitle: 'Couldn’t schedule', retry: () => doSchedule(),
      cancelLabel: 'Cancel scheduling', cancelAlso: [$('schCancel')],
      cancelled: { state: 'Not scheduled', tell: () => schHint('Scheduling cancelled — nothing was scheduled. Your words are still here.') },
      landed() {
        closeSchedule();
        toast('Scheduled for ' + new Date(read.instant).toLocaleString() + ' — it stays hidden until then.');
      },
    });
  }

  // ---- the rail's actions ----

  async function railTakedown() {
    if (ed.refuseIfLocked()) return;
    const slug = ed.state.slug;
    if (!slug) {
      toast('Save the post first');
      return;
    }
    const republish = ed.state.meta.draft === true;
    const ok = await ed.zundConfirm(republish
      ? { title: 'Republish to the live site?', okText: 'Republish' }
      : { title: 'Take this post down?', okText: 'Take down', danger: true });
    if (!ok) return;
    await setLive(slug, republish);
  }

  async function setLive(slug, republish) {
    const btns = [$('railTakedownBtn'), $('mRailTakedownBtn')];
    btns.forEach((b) => busy(b, true));
    try {
      const res = await api('/posts/' + enc(slug) + '/' + (republish ? 'republish' : 'takedown'), { method: 'POST', body: baseBody() });
      if (ed.state.slug === slug) {
        ed.state.meta.draft = !republish;
        // either move ends a schedule (the commit dropped it)
        ed.state.meta.publishAt = '';
        if (res?.base) ed.state.base = { ...ed.state.base, ...res.base };
        ed.syncRail?.();
      }
      toast(republish ? 'Republished' : 'Taken down');
    } catch (err) {
      const over = () => { if (ed.state.slug === slug) setLive(slug, republish); };
      if (!ed.postChanged(err, { action: republish ? 'republish' : 'takedown', over })) {
        ed.showError(err, { title: republish ? 'Couldn’t republish' : 'Couldn’t take down', onRetry: () => railTakedown() });
      }
    } finally {
      btns.forEach((b) => busy(b, false));
    }
  }

  async function railDelete() {
    if (ed.refuseIfLocked()) return;
    if (deleting) return;
    const slug = ed.state.slug;
    if (!slug) {
      toast('Nothing to delete');
      return;
    }
    deleting = true;
    const btns = [$('railDeleteBtn'), $('mRailDeleteBtn')];
    try {
      const ok = await ed.zundConfirm({ title: 'Permanently delete this post from the live site?', okText: 'Delete', danger: true });
      if (!ok) return;
      await deleteNow(slug, btns);
    } finally {
      deleting = false;
      btns.forEach((b) => busy(b, false));
    }
  }

  async function deleteNow(slug, btns) {
    btns.forEach((b) => busy(b, true));
    let said = 'Deleted';
    try {
      await api('/posts/' + enc(slug), { method: 'DELETE', body: baseBody() });
    } catch (err) {
      if (!isAlreadyDeleted(err)) {
        const over = async () => {
          if (deleting || ed.state.slug !== slug) return;
          deleting = true;
          try { await deleteNow(slug, btns); } finally { deleting = false; btns.forEach((b) => busy(b, false)); }
        };
        if (!ed.postChanged(err, { action: 'delete', over })) ed.showError(err, { title: 'Couldn’t delete', onRetry: () => railDelete() });
        return;
      }
      said = 'Already deleted';
    }
    toast(said);
    if (ed.state.slug === slug) {
      ed.cancelAutosave();
      ed.state.slug = null;
      S.dirty = false;
      ed.syncRail?.();
    }
    ed.goSection?.('posts');
    win.loadPosts?.();
  }

  function wirePublish() {
    injectStyle(doc, 'sessionStyle', SESSION_CSS);
    injectStyle(doc, 'commitCancelStyle', CANCEL_CSS);
    for (const [id, fn] of [['editorPublishBtn', publishPost], ['editorScheduleBtn', openSchedule]]) {
      const b = $(id);
      if (!b) continue;
      b.hidden = false;
      b.addEventListener('click', () => fn());
    }
  }

  Object.assign(ed, { publishMeta, syncPublishBtn, publishPost, doPublish, openSchedule, closeSchedule, doSchedule, railTakedown, railDelete, wirePublish });
}

// The Social Planner, the older Saved drafts list, the idea Inbox and Goblin mode.
import {
  PLATFORM_OPTIONS, chaosSeed, dueText, groupQueue, ideaCount, ideaStamp, itemRecord, localToday, normDraft, platformLabel,
  promotion, postSeed, queueBody, shareBody, sparkText, sparkTitle, TITLE_MAX,
} from './model.js';
import { SHARE as ENGINE_SHARE } from '../../../src/core/shareIntents.js';
import { aiKeyStored, isNoKeyErr } from '../share/text.js';
import { keepFocusInside } from '../../../src/app/html.js';

export const SAVE_MS = 700;
export const PLANNER_TEXT = {
  emptyTitle: 'Nothing in your Planner yet',
  emptyText: "Use 'Save to Planner' from a social pack, a thread or carousel, or the Review screen.",
  inboxEmptyTitle: 'Nothing captured yet',
  inboxEmptyText: 'Jot the first idea above and it will wait here until you are ready to write it.',
  noKey: 'Connect an AI provider in Settings → Keys to unleash the goblin.',
  rummaging: 'The goblin is rummaging for chaos…',
  empty: 'The goblin came up empty — poke it again.',
  tripped: 'The goblin tripped over — try again.',
};

// now(): the clock, so a test can fix it.
export function makePlanner(ctx, { now = () => new Date() } = {}) {
  const { doc, win, api, toast, esc, setBusy, showError, zundConfirm } = ctx;
  const $ = (id) => doc.getElementById(id);
  const SHARE = win.__studioShare || ENGINE_SHARE;
  const iso = () => now().toISOString();
  const messageOf = (err, fallback) => (err && err.message) || fallback;
  let items = [];
  let ideas = [];
  const timers = new Map();

  const addToQueue = (fields) => api('/drafts', { method: 'POST', body: queueBody(fields, iso()) });

  async function shareText(text, label) {
    const note = await SHARE.shareTextWith(win.navigator, text, label);
    if (note) toast(note);
  }
  async function copy(text) {
    try { await win.navigator.clipboard.writeText(text); toast('Copied'); } catch { toast('Copy failed'); }
  }

  // --- planner ---------------------------------------------------------------------------------------

  const listEl = () => $('queueList');
  function statusLine(el, text, isErr) {
    el.innerHTML = '<p class="msg ' + (isErr ? 'err' : 'busy') + '" role="' + (isErr ? 'alert' : 'status') + '"></p>';
    el.firstChild.textContent = text;
  }

  async function loadQueue() {
    const el = listEl();
    if (!el) return;
    statusLine(el, 'Loading…');
    try {
      const all = await api('/drafts');
      items = (Array.isArray(all) ? all : []).map(normDraft);
      renderQueue();
    } catch (err) {
      statusLine(el, messageOf(err, 'Could not load the planner'), true);
    }
  }

  const options = (value) => PLATFORM_OPTIONS.map(([v, l]) => '<option value="' + v + '"' + (v === value ? ' selected' : '') + '>' + l + '</option>').join('');

  function renderQueue() {
    const el = listEl();
    if (!el) return;
    if (!items.length) {
      el.innerHTML = '<div class="empty-state"><p>' + PLANNER_TEXT.emptyTitle + '</p><p>' + esc(PLANNER_TEXT.emptyText) + '</p></div>';
      return;
    }
    const today = localToday(now());
    el.innerHTML = groupQueue(items).map((g) => '<section class="pl-group" data-status="' + g.status + '" aria-label="' + g.label + '">'
      + '<h2 class="pl-gh">' + g.label + ' <span class="pl-n">' + g.items.length + '</span></h2>'
      + g.items.map((it) => itemHtml(it, today)).join('') + '</section>').join('');
  }

  function itemHtml(it, today) {
    const due = dueText(it, today);
    const id = esc(it.id);
    return '<article class="pl-item card" data-id="' + id + '">'
      + '<div class="pl-meta"><span class="chip">' + esc(platformLabel(it.platform)) + '</span>'
      + '<span class="pl-due' + (due.hot ? ' hot' : '') + '">' + esc(due.text) + '</span>'
      + (it.postUrl ? '<span class="sub"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-link"></use></svg> link attached</span>' : '') + '</div>'
      + '<textarea rows="3" data-f="text" aria-label="Post text">' + esc(it.text) + '</textarea>'
      + '<div class="pl-fields"><label>Intended date<input type="date" data-f="date" value="' + esc(it.date) + '"></label>'
      + '<label>Platform<select data-f="platform">' + options(it.platform) + '</select></label></div>'
      + '<div class="btn-row pl-acts"><button type="button" class="btn sm" data-act="share">Share →</button>'
      + (it.status === 'shared' ? '<button type="button" class="btn ghost sm" data-act="requeue">Re-queue</button>'
        : '<button type="button" class="btn ghost sm" data-act="shared">Mark shared</button>')
      + '<button type="button" class="btn ghost sm" data-act="copy">Copy</button>'
      + '<button type="button" class="btn danger sm" data-act="delete">Delete</button></div></article>';
  }

  const itemOf = (el) => items.find((x) => x.id === el.closest('[data-id]')?.dataset.id);

  async function saveItem(it) {
    try {
      await api('/drafts/' + encodeURIComponent(it.id), { method: 'PUT', body: itemRecord(it, iso()) });
      if (!it.createdAt) it.createdAt = iso();
      return true;
    } catch (err) {
      toast(messageOf(err, 'Could not save'));
      loadQueue();
      return false;
    }
  }

  async function onQueueClick(e) {
    const b = e.target.closest('[data-act]');
    if (!b) return;
    const it = itemOf(b);
    if (!it) return;
    const act = b.dataset.act;
    if (act === 'share') return shareText(shareBody(it), platformLabel(it.platform) === 'post' ? '' : platformLabel(it.platform));
    if (act === 'copy') return copy(it.text);
    if (act === 'shared' || act === 'requeue') {
      it.status = act === 'shared' ? 'shared' : 'queued';
      if (await saveItem(it)) {
        if (act === 'shared') toast('Marked shared ✓');
        renderQueue();
      }
      return;
    }
    if (act === 'delete') {
      if (!(await zundConfirm({ title: 'Delete this queued item?', okText: 'Delete', danger: true }))) return;
      try {
        await api('/drafts/' + encodeURIComponent(it.id), { method: 'DELETE' });
        items = items.filter((x) => x !== it);
        renderQueue();
      } catch {
        toast('Could not delete');
      }
    }
  }

  function onQueueEdit(e) {
    const f = e.target.dataset?.f;
    const it = f && itemOf(e.target);
    if (!it) return;
    if (f === 'text') {
      it.text = e.target.value;
      clearTimeout(timers.get(it.id));
      timers.set(it.id, setTimeout(() => { timers.delete(it.id); saveItem(it); }, SAVE_MS));
    } else if (e.type === 'change' && f === 'date') {
      it.date = e.target.value;
      saveItem(it).then((ok) => { if (ok) renderQueue(); });
    } else if (e.type === 'change' && f === 'platform') {
      it.platform = e.target.value;
      saveItem(it).then((ok) => { if (ok) renderQueue(); });
    }
  }

  // --- saved drafts (older list) ---------------------------------------------------------------------

  async function loadDrafts() {
    const el = $('draftsList');
    if (!el) return;
    statusLine(el, 'Loading…');
    try {
      const all = (await api('/drafts')) || [];
      if (!all.length) { el.innerHTML = '<p class="sub">No saved drafts yet.</p>'; return; }
      el.innerHTML = all.map((r) => {
        const d = normDraft(r);
        return '<article class="card pl-item" data-id="' + esc(d.id) + '"><div class="pl-meta"><span class="chip">' + esc(d.platform || 'post') + '</span>'
          + '<span class="chip">' + esc(d.status) + '</span><span class="chip">' + esc(d.createdAt.slice(0, 16)) + '</span></div>'
          + '<p class="pl-snip">' + esc(d.text.slice(0, 240)) + '</p><div class="btn-row"><button type="button" class="btn ghost sm" data-act="open">Open</button>'
          + '<button type="button" class="btn danger sm" data-act="delete">Delete</button></div></article>';
      }).join('');
      el.onclick = async (e) => {
        const b = e.target.closest('[data-act]');
        const id = b?.closest('[data-id]')?.dataset.id;
        const rec = id && all.find((r) => String(r.id) === id);
        if (!rec) return;
        if (b.dataset.act === 'open') { win.reopenDraft?.(normDraft(rec)); return; }
        try {
          await api('/drafts/' + encodeURIComponent(id), { method: 'DELETE' });
          loadDrafts();
        } catch (err) {
          toast('Couldn’t delete draft: ' + messageOf(err, ''));
        }
      };
    } catch (err) {
      statusLine(el, messageOf(err, 'Could not load drafts'), true);
    }
  }

  // --- inbox -----------------------------------------------------------------------------------------

  async function loadInbox() {
    const el = $('ideaList');
    if (!el) return;
    statusLine(el, 'Loading…');
    try {
      ideas = (await api('/ideas')) || [];
      renderInbox();
    } catch (err) {
      statusLine(el, messageOf(err, 'Could not load ideas'), true);
    }
  }

  function renderInbox() {
    const el = $('ideaList');
    if (!el) return;
    $('ideaCount').textContent = ideaCount(ideas.length);
    if (!ideas.length) {
      el.innerHTML = '<div class="empty-state"><p>' + PLANNER_TEXT.inboxEmptyTitle + '</p><p>' + PLANNER_TEXT.inboxEmptyText + '</p></div>';
      return;
    }
    el.innerHTML = ideas.map((i) => '<article class="card pl-item" data-id="' + esc(i.id) + '"><span class="sub">' + esc(ideaStamp(i.createdAt)) + '</span>'
      + '<textarea rows="2" aria-label="Idea text">' + esc(i.text) + '</textarea>'
      + '<div class="btn-row"><button type="button" class="btn sm" data-act="promote">Promote to draft →</button>'
      + '<button type="button" class="btn danger sm" data-act="delete">Delete</button></div></article>').join('');
  }

  const ideaOf = (el) => ideas.find((x) => x.id === el.closest('[data-id]')?.dataset.id);

  function onIdeaEdit(e) {
    const idea = e.target.tagName === 'TEXTAREA' && ideaOf(e.target);
    if (!idea) return;
    idea.text = e.target.value;
    clearTimeout(timers.get(idea.id));
    timers.set(idea.id, setTimeout(async () => {
      timers.delete(idea.id);
      try {
        await api('/ideas/' + encodeURIComponent(idea.id), { method: 'PUT', body: { text: idea.text, tags: idea.tags || [], createdAt: idea.createdAt } });
      } catch (err) {
        toast(messageOf(err, 'Could not save'));
      }
    }, SAVE_MS));
  }

  async function addIdea(text) {
    const t = String(text ?? '').trim();
    if (!t) return null;
    try {
      const made = await api('/ideas', { method: 'POST', body: { text: t, createdAt: iso() } });
      ideas.unshift(made);
      renderInbox();
      const f = $('ideaInput');
      if (f) { f.value = ''; f.focus(); }
      return made;
    } catch (err) {
      showError(err, { title: 'Couldn’t save the idea', onRetry: () => addIdea(t) });
      return null;
    }
  }

  async function delIdea(id) {
    if (!(await zundConfirm({ title: 'Delete this idea?', okText: 'Delete', danger: true }))) return;
    try {
      await api('/ideas/' + encodeURIComponent(id), { method: 'DELETE' });
      ideas = ideas.filter((x) => x.id !== id);
      renderInbox();
    } catch (err) {
      toast(messageOf(err, 'Could not delete'));
    }
  }

  // A new post in the editor, titled, marked unsaved.
  async function startPost(title, seed) {
    if (typeof win.startNewPost !== 'function') await ctx.ensureScreen?.('editor');
    const blocks = seed.blocks.map((b) => ({ id: typeof win.mkId === 'function' ? win.mkId() : undefined, ...b }));
    await win.startNewPost({ ...seed, blocks });
    win.meta.title = title;
    const t = $('postTitle');
    if (t) t.value = title;
    win.markDirty?.();
  }

  async function promoteIdea(idea, liveText) {
    const made = promotion(liveText ?? idea?.text);
    if (!made) { toast('Add some text to the idea first'); return; }
    await startPost(made.title, made.doc);
    clearTimeout(timers.get(idea.id));
    try { await api('/ideas/' + encodeURIComponent(idea.id), { method: 'DELETE' }); } catch {}
    ideas = ideas.filter((x) => x.id !== idea.id);
    renderInbox();
    toast('Promoted to a draft — write it up, then Publish or Schedule.');
  }

  function onIdeaClick(e) {
    const b = e.target.closest('[data-act]');
    const idea = b && ideaOf(b);
    if (!idea) return;
    if (b.dataset.act === 'delete') delIdea(idea.id);
    else promoteIdea(idea, b.closest('[data-id]').querySelector('textarea')?.value);
  }

  // --- goblin mode -----------------------------------------------------------------------------------

  let running = false;
  function openGoblin() {
    const sheet = $('goblinSheet');
    if (!sheet) return;
    const topic = $('goblinTopic');
    const idea = String($('composeIdea')?.value || '').trim();
    if (!topic.value && idea.length >= 1 && idea.length <= 80) topic.value = idea;
    sheet.setAttribute('aria-hidden', 'false');
    $('goblinScrim').setAttribute('aria-hidden', 'false');
    if (!ctx.layers.isOpen(sheet)) ctx.layers.open(sheet, closeGoblin);
    win.requestAnimationFrame(() => topic.focus());
  }
  function closeGoblin() {
    const sheet = $('goblinSheet');
    if (!sheet || sheet.getAttribute('aria-hidden') === 'true') return;
    sheet.setAttribute('aria-hidden', 'true');
    $('goblinScrim').setAttribute('aria-hidden', 'true');
    ctx.layers.remove(sheet);
  }

  const goblinBody = (html) => { $('goblinOut').innerHTML = html; };

  async function runGoblin() {
    if (running) return;
    const foot = $('goblinFoot');
    if (!aiKeyStored(win.localStorage)) {
      goblinBody('<p class="msg err" role="alert">' + esc(PLANNER_TEXT.noKey) + '</p>');
      foot.hidden = true;
      return;
    }
    running = true;
    const btns = [$('goblinRun'), $('goblinReroll')];
    btns.forEach((b) => setBusy(b, true));
    goblinBody('<p class="msg busy" role="status">' + PLANNER_TEXT.rummaging + '</p>');
    try {
      const r = await api('/goblin', { method: 'POST', body: { topic: $('goblinTopic').value.trim(), seed: chaosSeed() } });
      const list = Array.isArray(r?.ideas) ? r.ideas : [];
      if (!list.length) {
        goblinBody('<p class="sub">' + PLANNER_TEXT.empty + '</p>');
        foot.hidden = true;
        return;
      }
      goblinBody(list.map((idea, i) => '<article class="gb-card" data-i="' + i + '"><b>' + esc(idea.hook || '') + '</b><p>' + esc(idea.angle || '') + '</p>'
        + '<div class="btn-row"><button type="button" class="btn ghost sm" data-act="inbox">Send to inbox</button>'
        + '<button type="button" class="btn sm" data-act="draft">Start a draft →</button></div></article>').join(''));
      $('goblinOut').onclick = (e) => {
        const b = e.target.closest('[data-act]');
        const idea = b && list[Number(b.closest('[data-i]').dataset.i)];
        if (!idea) return;
        if (b.dataset.act === 'inbox') sendSpark(idea, b);
        else draftSpark(idea);
      };
      foot.hidden = false;
    } catch (err) {
      if (isNoKeyErr(err, aiKeyStored(win.localStorage))) goblinBody('<p class="msg err" role="alert">' + esc(PLANNER_TEXT.noKey) + '</p>');
      else goblinBody('<p class="msg err" role="alert">' + esc(messageOf(err, PLANNER_TEXT.tripped)) + '</p>');
      foot.hidden = true;
    } finally {
      running = false;
      btns.forEach((b) => setBusy(b, false));
    }
  }

  async function sendSpark(idea, btn) {
    const text = sparkText(idea);
    if (!text) { toast('Nothing to send'); return; }
    try {
      const made = await api('/ideas', { method: 'POST', body: { text, tags: ['goblin'], createdAt: iso() } });
      ideas.unshift(made);
      renderInbox();
      btn.textContent = '✓ In your inbox';
      btn.disabled = true;
      toast("Sent to the inbox — promote it when you're ready.");
    } catch (err) {
      showError(err, { title: 'Couldn’t send to the inbox', onRetry: () => sendSpark(idea, btn) });
    }
  }

  async function draftSpark(idea) {
    const title = sparkTitle(idea);
    if (!title) { toast('Nothing to draft'); return; }
    closeGoblin();
    await startPost(title, postSeed(title, String(idea.angle || '').trim()));
    toast('A goblin spark, now a draft — write it up, then Publish or Schedule.');
  }

  function wire() {
    const q = listEl();
    q?.addEventListener('click', onQueueClick);
    q?.addEventListener('input', onQueueEdit);
    q?.addEventListener('change', onQueueEdit);
    const il = $('ideaList');
    il?.addEventListener('input', onIdeaEdit);
    il?.addEventListener('click', onIdeaClick);
    $('ideaForm')?.addEventListener('submit', (e) => { e.preventDefault(); addIdea($('ideaInput').value); });
    $('goblinRun')?.addEventListener('click', runGoblin);
    $('goblinReroll')?.addEventListener('click', runGoblin);
    $('goblinClose')?.addEventListener('click', closeGoblin);
    $('goblinScrim')?.addEventListener('click', closeGoblin);
    $('goblinSheet')?.addEventListener('keydown', (e) => keepFocusInside($('goblinSheet'), e));
  }

  return {
    wire, addToQueue, loadQueue, renderQueue, loadDrafts, loadInbox, renderInbox, promoteIdea, addIdea, delIdea,
    openGoblin, closeGoblin, runGoblin, normDraft, TITLE_MAX,
  };
}

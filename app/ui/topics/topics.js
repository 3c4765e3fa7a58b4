// The Topics view: the blog's sections in src/data/topics.json, renamed, recoloured, added and removed.
import { drawView, injectStyle } from '../lib/draw.js';
import { KIT_STYLE_ID, SETTINGS_KIT_CSS, blockSave, clearLine, readSettings, saveOverFresh, showLoadFailure } from '../lib/settingsKit.js';
import { colourShown, newTopic, rebaseTopics, tagFor, topicKeys, topicsConflictText, topicsKeptText, topicsProblem, topicsToSave } from './topicsModel.js';

export const TOPICS_STYLE_ID = 'topicsStyle';
export const TEXT = {
  loadFailed: 'Could not load topics.',
  blocked: 'Topics did not load, so saving is disabled. Retry loading first.',
  saving: 'Saving…',
  saved: 'Topics saved',
  saveFailed: 'Could not save the topics.',
};

const MARKUP = `
<div class="topics stack" id="topicsBody">
  <div class="msg load-line" id="topicsLoadMsg" role="alert"></div>
  <p class="sub">Topics are the sections your posts are grouped into on the blog. Posts are tagged with a topic's fixed tag; the name, category, colour and blurb are yours to change.</p>
  <div class="topics-list" id="topicsList"></div>
  <button type="button" class="btn ghost" id="topicAddBtn">Add topic</button>
  <div class="save-bar">
    <button type="button" class="btn" id="topicsSaveBtn">Save topics</button>
    <p class="msg" id="topicsMsg" role="status" aria-live="polite"></p>
  </div>
</div>`;

const CSS = `
.topics-list{display:grid;gap:12px}
.topic-card{display:block}
.topic-head{display:flex;align-items:center;gap:12px}
#topicsBody .topic-head input[type=color]{flex:none;display:block;width:44px;min-height:44px;height:44px;padding:3px;border-radius:12px;border:1.5px solid var(--line);background:var(--bg-1);cursor:pointer}
.topic-tag{flex:1;min-width:0;font:12.5px/1.4 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;color:var(--faint);overflow-wrap:anywhere}
.topic-card textarea{resize:vertical;min-height:64px;line-height:1.45}
.topic-card .topic-new{font:600 11px/1 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--acc);margin-left:6px}
`;

const FIELDS = [
  ['name', 'Name', 'Section name (e.g. The Workshop)'],
  ['subtitle', 'Category', 'Plain category (e.g. Technology)'],
];

export function makeTopics({ doc, api, toast, msg, esc, setBusy, zundConfirm }) {
  const $ = (id) => doc.getElementById(id);
  // loaded: the list as read; keyOf: each saved topic's key in it, so a save writes only the author's changes
  const state = { topics: [], loaded: [], keyOf: new WeakMap(), sha: null, loadFailed: false, seq: 0 };
  const messageOf = (err, fallback) => (err && err.message) || fallback;

  function cardHtml(t, i) {
    const id = 'topic' + i;
    const label = esc(t.name || t.tag || 'new topic');
    const tag = t.isNew
      ? '<span class="topic-tag">new topic<span class="topic-new">unsaved</span></span>'
      : '<span class="topic-tag">tag: ' + esc(t.tag || '—') + ' · fixed</span>';
    const fields = FIELDS.map(([f, l, ph]) => '<label for="' + id + '-' + f + '">' + l + '</label>'
      + '<input id="' + id + '-' + f + '" data-f="' + f + '" type="text" placeholder="' + esc(ph) + '" value="' + esc(t[f] ?? '') + '">').join('');
    const tagField = t.isNew ? '<label for="' + id + '-tag">Tag (fixed once saved)</label>'
      + '<input id="' + id + '-tag" data-f="tag" type="text" autocomplete="off" spellcheck="false" autocapitalize="off" value="' + esc(t.tag) + '">' : '';
    return '<article class="card topic-card" data-i="' + i + '" aria-label="Topic ' + label + '">'
      + '<div class="topic-head"><input type="color" data-f="color" value="' + colourShown(t.color) + '" title="Section colour" aria-label="Section colour">'
      + tag + '<button type="button" class="btn danger sm" data-act="remove">Remove</button></div>'
      + fields + tagField
      + '<label for="' + id + '-blurb">Blurb</label><textarea id="' + id + '-blurb" data-f="blurb" rows="2" placeholder="One line shown on the section page">'
      + esc(t.blurb ?? '') + '</textarea></article>';
  }

  function renderTopicsEditor(focusLast) {
    const list = $('topicsList');
    if (!list) return;
    if (state.loadFailed) {
      list.innerHTML = '';
    } else if (!state.topics.length) {
      list.innerHTML = '<div class="empty-state"><p>No topics yet</p><p>Topics come from <code>src/data/topics.json</code> in your repository'
        + ' and will show up here to rename and recolour. Add one to start.</p></div>';
    } else {
      list.innerHTML = state.topics.map(cardHtml).join('');
    }
    $('topicAddBtn').disabled = state.loadFailed;
    if (focusLast) list.querySelector('.topic-card:last-child [data-f="name"]')?.focus();
  }

  function onEdit(e) {
    const el = e.target.closest?.('[data-f]');
    const card = el?.closest('.topic-card');
    const t = card && state.topics[Number(card.dataset.i)];
    if (!t) return;
    const f = el.dataset.f;
    t[f] = el.value;
    if (t.isNew && f === 'tag') t.tagEdited = true;
    if (t.isNew && f === 'name' && !t.tagEdited) {
      const taken = new Set(state.topics.filter((x) => x !== t).map((x) => x.tag));
      t.tag = tagFor(el.value, taken);
      const tagInput = card.querySelector('[data-f="tag"]');
      if (tagInput) tagInput.value = t.tag;
    }
  }

  async function onClick(e) {
    const btn = e.target.closest?.('[data-act="remove"]');
    const card = btn?.closest('.topic-card');
    const i = card ? Number(card.dataset.i) : -1;
    const t = state.topics[i];
    if (!t) return;
    const name = String(t.name || t.tag || 'this topic').trim();
    const ok = t.isNew || await zundConfirm({
      title: 'Remove “' + name + '”?',
      text: 'Posts tagged “' + t.tag + '” keep their tag; the blog just stops showing this section. Nothing changes until you save.',
      okText: 'Remove', danger: true,
    });
    if (!ok || state.topics[i] !== t) return;
    state.topics.splice(i, 1);
    renderTopicsEditor();
    $('topicAddBtn').focus();
  }

  function draw() {
    if (!drawView(doc, 'v-topics-settings', 'topicsBody', MARKUP)) return false;
    injectStyle(doc, KIT_STYLE_ID, SETTINGS_KIT_CSS);
    injectStyle(doc, TOPICS_STYLE_ID, CSS);
    const body = $('topicsBody');
    if (!body.dataset.wired) {
      body.dataset.wired = '1';
      const list = $('topicsList');
      list.addEventListener('input', onEdit);
      list.addEventListener('click', onClick);
      $('topicAddBtn').addEventListener('click', () => {
        state.topics.push(newTopic(state.topics));
        renderTopicsEditor(true);
      });
      $('topicsSaveBtn').addEventListener('click', () => saveTopicsSettings());
      $('topicsLoadMsg').addEventListener('click', (e) => { if (e.target.closest('[data-act="retry-load"]')) loadTopicsSettings(); });
    }
    return true;
  }

  // The editor's topics as copies of a read list; keys: each one's key (null for a new topic).
  function take(list, shown = list, keys = topicKeys(list)) {
    state.loaded = list;
    state.keyOf = new WeakMap();
    state.topics = shown.map((t, i) => {
      const copy = t && typeof t === 'object' ? { ...t } : t;
      if (keys[i] && copy && typeof copy === 'object') state.keyOf.set(copy, keys[i]);
      return copy;
    });
  }

  // True when the topics were read. A file that cannot be read blocks saving, so it is never overwritten.
  async function loadTopicsSettings() {
    if (!draw()) return false;
    const mine = ++state.seq;
    const { read, failure } = await readSettings(api, '/settings/topics');
    if (mine !== state.seq) return !failure;
    state.loadFailed = !!failure;
    state.sha = failure ? null : read?.sha ?? null;
    take(!failure && Array.isArray(read?.data) ? read.data : []);
    blockSave($('topicsSaveBtn'), state.loadFailed);
    if (failure) showLoadFailure($('topicsLoadMsg'), messageOf(failure, TEXT.loadFailed));
    else clearLine($('topicsLoadMsg'));
    renderTopicsEditor();
    return !failure;
  }

  async function saveTopicsSettings() {
    if (!draw()) return;
    if (state.loadFailed) { msg('topicsMsg', TEXT.blocked, 'err'); return; }
    const problem = topicsProblem(state.topics);
    if (problem) { msg('topicsMsg', problem, 'err'); return; }
    const btn = $('topicsSaveBtn');
    setBusy(btn, true);
    msg('topicsMsg', TEXT.saving, 'busy');
    try {
      const saved = await saveOverFresh(api, '/settings/topics', (fresh) => {
        const list = Array.isArray(fresh?.data) ? fresh.data : [];
        const plan = rebaseTopics(state.loaded, state.topics, list, state.keyOf);
        return plan.conflicts.length ? { ...plan, list, sha: fresh?.sha ?? null }
          : { ...plan, body: { data: topicsToSave(plan.topics), sha: fresh?.sha ?? null } };
      });
      if (!saved.body) {
        take(saved.list, saved.topics, saved.keys);
        state.sha = saved.sha;
        renderTopicsEditor();
        msg('topicsMsg', topicsConflictText(saved.conflicts), 'warn');
        return;
      }
      if (await loadTopicsSettings()) {
        if (saved.kept.length) msg('topicsMsg', topicsKeptText(saved.kept), 'ok');
        else clearLine($('topicsMsg'));
      }
      toast(TEXT.saved);
    } catch (err) {
      msg('topicsMsg', messageOf(err, TEXT.saveFailed), 'err');
    } finally {
      setBusy(btn, false);
      btn.disabled = state.loadFailed;
    }
  }

  return { loadTopicsSettings, renderTopicsEditor, saveTopicsSettings, state };
}

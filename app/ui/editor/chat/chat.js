// The conversation in the editor: the compose bar, Chat mode with the Partner's turns, asks and
// accepting, the look-over, the rough-draft rail and the coachmark. Loaded when the editor first opens.
import { injectStyle } from '../../lib/draw.js';
import { chatInitMic } from '../../lib/voice/composeMic.js';
import { inlineMdToHtml } from '../../../../src/lib/blocks/inline.js';
import { parseTitleOptions } from '../../../../src/core/thread.js';
import { isNoKey } from '../ai/aiKit.js';
import { CARD, CARDS, CARD_CONTROLS } from '../dom.js';
import { isBlankHtml, wordCount } from '../model.js';
import { LEFT_TEXT, makeFailureReport, makeThreadStore, threadReplyKept, threadWire } from './threadStore.js';
import {
  ASK_LIMIT_MS, CHIPS, CHIP_IDLE_MS, EMPTY_TEXT, FAIL_TEXT, NO_KEY_TEXT, announceText, applyAccept, askRequest, asideTurn, chatFieldFor,
  chatIsPlainParagraph, errorTurn, fieldText, isLive, isPgTitle, isUntouchedGuide, isWorkshop, layoutTurns, looksReady, makeJot, placeholder,
  recapText, replyTurn, turnId, typingTurn, withLimit, withLookOver, writeField,
} from './chatModel.js';
import { CHAT_CSS, CHAT_STYLE_ID, barMarkup } from './chatView.js';
import { startPhoneKeyboard } from './keyboard.js';
import { keyboardHeight } from './keyboardModel.js';

export const HINT_KEY = 'zund.thread.hint.v1';
const UNTITLED = '__untitled__';
const UNTITLED_BLOCKS = '/posts/' + encodeURIComponent(UNTITLED) + '/blocks';

export function startChat(ed, shared) {
  const { doc, win, h, api, toast, relTime } = ed;
  injectStyle(doc, CHAT_STYLE_ID, CHAT_CSS);
  const $ = (id) => doc.getElementById(id);
  const blocks = () => ed.state.doc.blocks;
  const byId = (id) => (id == null ? null : blocks().find((b) => b && b.id === id) || null);
  const listEl = () => $('blockList');
  const cardOf = (id) => [...(listEl()?.querySelectorAll(CARDS) || [])].find((c) => c.dataset.id === id) || null;
  const editorOpen = () => doc.body.classList.contains('editor-open');
  const narrow = () => win.innerWidth <= 640;
  const S = {
    bound: null, anchor: null, ask: false, askBlock: null, busy: false, look: false, claimP: null, announced: new Set(),
    recap: null, inbox: null, inboxHidden: false, chipsIdle: false, chipT: null, ready: null, frame: 0, rebuildT: null, centreT: null,
    authorScroll: 0, selfScroll: 0, rdCollapsed: false,
  };

  const report = makeFailureReport({ win, toast });
  const store = makeThreadStore({
    api, queue: ed.queue, timers: win, report, getMode: () => (shared.chat ? 'chat' : 'doc'),
    onLoaded: ({ record, stored }) => {
      if (stored) {
        for (const t of record.turns) S.announced.add(t.id);
        const newest = record.turns.reduce((m, t) => Math.max(m, Number(t.ts) || 0), 0);
        S.recap = { newest };
        applyMode(record.mode === 'chat');
      } else {
        S.recap = null;
        applyMode(false);
      }
      renderTurns();
    },
  });
  const rec = () => store.st.record;
  shared.threadId = () => store.st.id;
  ed.threadPending = store.pending;

  // ---------- the compose bar ----------
  const bar = h('div', { class: 'chat-bar', id: 'chatBar', role: 'region', 'aria-label': 'Compose' });
  bar.innerHTML = barMarkup(ed.tico);
  $('v-editor').append(bar,
    h('div', { class: 'sr-only', id: 'threadLive', 'aria-live': 'polite', 'aria-atomic': 'true' }),
    h('div', { class: 'sr-only', id: 'threadAlert', role: 'alert' }));
  const input = $('chatInput');
  const row = $('chatRow');
  const mic = chatInitMic({ doc, win, stt: ed.stt, input, mount: $('chatVoice'), toast, confirm: ed.zundConfirm }) || { leave() {}, enter() {}, rebind() {} };

  // the row's buttons change with has-text, so the width is settled before the height is read
  // an empty box takes its one-row height from the style sheet, with no layout read
  function autosize() {
    row.classList.toggle('has-text', !!input.value.trim());
    if (!input.value) {
      input.style.height = '';
      return;
    }
    input.style.height = 'auto';
    input.style.height = Math.min(140, Math.max(44, input.scrollHeight + 3)) + 'px';
  }
  function refreshPlaceholder() {
    if (S.bound) return;
    input.placeholder = placeholder({ narrow: narrow(), chat: shared.chat, ask: S.ask });
  }

  // Only the cards that are bound, or were, change: a long post's other cards are not visited.
  function decorate() {
    const list = listEl();
    if (!list) return;
    const touched = new Set(list.querySelectorAll(CARDS + '.chat-bound'));
    const bound = S.bound == null ? null : cardOf(S.bound);
    if (bound) touched.add(bound);
    for (const c of touched) {
      const on = c.dataset.id === S.bound;
      c.classList.toggle('chat-bound', on);
      const acts = c.querySelector(':scope > .chat-acts');
      if (!on || !shared.chat) { acts?.remove(); continue; }
      if (acts) continue;
      const id = c.dataset.id;
      c.append(h('div', { class: 'chat-acts' },
        h('button', { type: 'button', text: 'Reply', 'aria-label': 'Reply: ask the Partner about this block', title: 'Reply: ask the Partner about this block', onclick: () => threadReplyTo(id) }),
        h('button', { type: 'button', text: 'Tighten', 'aria-label': 'Tighten this block', title: 'Tighten this block', onclick: () => askPartner('tighten', { blockId: id }) }),
        h('button', { type: 'button', text: 'Continue', 'aria-label': 'Continue the post from this block', title: 'Continue the post from this block', onclick: () => askPartner('continue', { blockId: id }) })));
    }
  }

  function chatBind(id, { fromBlock = false } = {}) {
    const block = byId(id);
    if (!block) return;
    if (S.bound === id) {
      if (fromBlock || cardOf(id)?.contains(doc.activeElement)) return;
      chatRelease();
      return;
    }
    if (S.ask) setAskMode(false);
    mic.rebind();
    S.bound = id;
    S.anchor = id;
    $('chatStrip').hidden = false;
    const f = chatFieldFor(block);
    if (f) {
      $('chatStripLbl').textContent = 'Editing · ' + f.label[0].toUpperCase() + f.label.slice(1);
      input.disabled = false;
      input.placeholder = 'Edit the ' + f.label + '…';
      input.value = fieldText(block, f);
    } else {
      $('chatStripLbl').textContent = 'No text here — use the block’s own controls';
      input.value = '';
      input.disabled = true;
    }
    autosize();
    if (f && !fromBlock) input.focus({ preventScroll: true });
    if (fromBlock) decorate();
    else ed.renderBlocks();
    win.requestAnimationFrame(() => centre(true));
  }

  function chatRelease(silent = false) {
    mic.rebind();
    S.bound = null;
    $('chatStrip').hidden = true;
    input.disabled = false;
    input.value = '';
    refreshPlaceholder();
    autosize();
    if (!silent) ed.renderBlocks();
    else decorate();
  }

  // Keeps the bound card in the middle of what the bar leaves visible.
  function centre(now = false) {
    const card = cardOf(S.bound);
    if (!card) return;
    if (!now && Date.now() - S.authorScroll < 1500) return;
    const vv = win.visualViewport;
    const top = vv ? vv.offsetTop : 0;
    const band = Math.max(120, (vv ? vv.height : win.innerHeight) - bar.offsetHeight);
    const r = card.getBoundingClientRect();
    const delta = (r.top + r.height / 2) - (top + band / 2);
    if (Math.abs(delta) < 40) return;
    S.selfScroll = Date.now();
    const reduce = win.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
    win.scrollBy({ top: delta, behavior: reduce ? 'auto' : 'smooth' });
  }
  win.addEventListener('scroll', () => { if (Date.now() - S.selfScroll > 450) S.authorScroll = Date.now(); }, { passive: true });

  function repaintSoon(block) {
    if (S.frame) return;
    S.frame = win.requestAnimationFrame(() => {
      S.frame = 0;
      if (byId(block.id)) { ed.rerenderBlock(block); decorate(); renderTurns(); }
    });
  }

  function rebuildPlayground(block) {
    clearTimeout(S.rebuildT);
    S.rebuildT = setTimeout(async () => {
      try {
        const built = await api('/playgrounds/build', { method: 'POST', body: { familyId: block.template.familyId, params: block.template.params, domId: block.id } });
        if (!byId(block.id) || !built) return;
        Object.assign(block, { html: built.html ?? block.html, css: built.css ?? block.css, js: built.js ?? block.js });
        ed.markDirty();
        repaintSoon(block);
      } catch {}
    }, 450);
  }

  function chatSyncInput() {
    if (!S.bound) return;
    const block = byId(S.bound);
    if (!block) { chatRelease(); return; }
    const f = chatFieldFor(block);
    if (!f) return;
    writeField(block, input.value, f);
    if (isPgTitle(f)) rebuildPlayground(block);
    ed.markDirty();
    repaintSoon(block);
    clearTimeout(S.centreT);
    S.centreT = setTimeout(() => centre(), 140);
  }

  const insertAt = () => {
    const i = S.anchor == null ? -1 : blocks().findIndex((b) => b && b.id === S.anchor);
    return i < 0 ? blocks().length : i + 1;
  };
  const emptyText = (b) => b && b.type === 'text' && isBlankHtml(b.html);

  async function chatSend() {
    if (S.ask) return sendAsk();
    if (S.bound) {
      ed.markDirty();
      await ed.flushAutosaveNow();
      return undefined;
    }
    const text = input.value;
    if (!text.trim()) return undefined;
    ed.pushHistory();
    const before = blocks().length;
    ed.state.doc.blocks = blocks().filter((b) => !isUntouchedGuide(b));
    if (blocks().length !== before) S.anchor = null;
    let landed = null;
    if (chatIsPlainParagraph(text)) {
      const block = { id: ed.mkId(), type: 'text', html: inlineMdToHtml(text.trim()) };
      const at = insertAt();
      const list = blocks();
      if (at === list.length && emptyText(list.at(-1))) list.splice(list.length - 1, 1, block);
      else list.splice(at, 0, block);
      S.anchor = block.id;
      landed = block.id;
      ed.markDirty();
      ed.renderBlocks();
      ed.flushAutosaveNow();
    } else {
      const last = blocks().at(-1);
      const n = await ed.importMarkdownText(text, emptyText(last) ? last.id : null);
      if (!n) return undefined;
      chatRelease(true);
      ed.flushAutosaveNow();
    }
    input.value = '';
    autosize();
    win.requestAnimationFrame(() => {
      const card = cardOf(landed) || [...(listEl()?.querySelectorAll(CARDS) || [])].at(-1);
      card?.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
    });
    return undefined;
  }

  // ---------- ask mode and asks ----------
  function setAskMode(on, blockId = null) {
    S.ask = !!on;
    S.askBlock = on ? blockId : null;
    if (on && S.bound) chatRelease(true);
    $('chatAskToggle').setAttribute('aria-pressed', String(S.ask));
    refreshPlaceholder();
  }
  function threadReplyTo(blockId) {
    setAskMode(true, blockId);
    input.focus();
  }
  function sendAsk() {
    const text = input.value.trim();
    if (!text) return undefined;
    const blockId = S.askBlock;
    input.value = '';
    autosize();
    setAskMode(false);
    return askPartner(blockId ? 'reply' : 'aside', { text, blockId });
  }

  const titleNow = () => String(ed.state.meta.title || $('postTitle')?.value || '');

  // The untitled slot claimed for typed conversation (jots, asides) of a post with no id yet.
  function claimUntitled() {
    if (store.st.id || ed.state.slug) return S.claimP || Promise.resolve();
    if (S.claimP) return S.claimP;
    const d = ed.state.doc;
    const meta = ed.state.meta;
    const record = rec();
    const open = () => rec() === record;
    S.claimP = ed.queue(UNTITLED, async () => {
      if (open() && (store.st.id || ed.state.slug)) return;
      const slot = await api(UNTITLED_BLOCKS).then((r) => (r?.source === 'draft' ? r : null), () => null);
      if (slot && !(open() && ed.session.ownsProvisional)) return;
      if (open() && (store.st.id || ed.state.slug)) return;
      await api(UNTITLED_BLOCKS, { method: 'PUT', body: JSON.stringify({ doc: d, meta }) });
      if (open()) record.mode = shared.chat ? 'chat' : 'doc';
      const seq = store.st.scratchSeq;
      await api('/thread/' + encodeURIComponent(UNTITLED), { method: 'PUT', body: threadWire(record) });
      if (!open()) return;
      if (seq > store.st.scratchSeqSaved) store.st.scratchSeqSaved = seq;
      ed.session.ownsProvisional = true;
      store.setId(UNTITLED);
      ed.refreshUntitledRecovery?.();
      store.save();
    }).catch(() => {}).finally(() => { S.claimP = null; });
    return S.claimP;
  }

  // What the author typed is written at once, never only after an answer that may not come.
  function keepTyped() {
    if (store.st.id) store.saveNow().catch(report);
    else claimUntitled();
  }

  async function askPartner(ask, { text = '', blockId = null, reAsk = false } = {}) {
    if (S.busy) return;
    S.busy = true;
    const record = rec();
    const token = store.st.token;
    const anchor = byId(blockId) ? blockId : null;
    const req = askRequest({ ask, text, blockId: anchor, blocks: blocks(), title: titleNow(), turns: record.turns });
    const mine = [];
    if ((ask === 'aside' || ask === 'reply') && text && !reAsk) {
      const aside = asideTurn({ text, blockRef: anchor, now: Date.now(), count: record.turns.length });
      record.turns.push(aside);
      mine.push(aside);
      keepTyped();
    }
    const typing = typingTurn({ blockRef: anchor, now: Date.now() });
    record.turns.push(typing);
    renderTurns();
    scrollToTurn('pending');
    let answer = null;
    let failure = null;
    try {
      answer = await withLimit(api('/thread/turn', { method: 'POST', body: req }), ASK_LIMIT_MS, win);
    } catch (err) {
      failure = err;
    }
    S.busy = false;
    record.turns = record.turns.filter((t) => t !== typing && !t.typing);
    const now = Date.now();
    let reply;
    if (failure) {
      const noKey = isNoKey(failure);
      const message = noKey ? NO_KEY_TEXT : failure.message || FAIL_TEXT;
      reply = errorTurn({ message, noKey, ask, text, blockRef: anchor, now });
    } else if (!String(answer?.text ?? '').trim()) {
      // an answer without words is no answer: shown as a failure the author can ask again
      reply = errorTurn({ message: EMPTY_TEXT, ask, text, blockRef: anchor, now });
    } else {
      reply = replyTurn({ answer, ask, text, blockRef: anchor, now, count: record.turns.length });
    }
    if (!threadReplyKept(token, store.st.token, editorOpen())) {
      if (record === rec()) renderTurns();
      else renderChips();
      toast(LEFT_TEXT);
      return;
    }
    const open = rec();
    open.turns = open.turns.filter((t) => !t.typing);
    for (const t of [...mine, reply]) if (!open.turns.some((x) => x.id === t.id)) open.turns.push(t);
    store.save();
    renderTurns();
    scrollToTurn(reply.id);
  }

  function scrollToTurn(id) {
    win.requestAnimationFrame(() => listEl()?.querySelector('.turn[data-turn="' + id + '"]')?.scrollIntoView?.({ block: 'center', behavior: 'smooth' }));
  }

  function acceptThreadTurn(turnOrId, option) {
    const turn = typeof turnOrId === 'string' ? rec().turns.find((t) => t.id === turnOrId) : turnOrId;
    if (!turn || turn.state !== 'open' || turn.kind !== 'insertable') return;
    if (turn.retry?.ask === 'title') {
      const { title } = applyAccept(blocks(), turn, { option });
      const field = $('postTitle');
      if (field) {
        field.value = title;
        field.dispatchEvent(new win.Event('input', { bubbles: true }));
      }
    } else {
      ed.pushHistory();
      const done = applyAccept(blocks(), turn, { option, mkId: ed.mkId, turns: rec().turns });
      if (done.inserted) turn.acceptedBlockId = done.blockId;
      ed.markDirty();
    }
    turn.state = 'accepted';
    store.save();
    ed.renderBlocks();
  }

  function dismissThreadTurn(turnOrId) {
    const turn = typeof turnOrId === 'string' ? rec().turns.find((t) => t.id === turnOrId) : turnOrId;
    if (!turn) return;
    turn.state = 'dismissed';
    store.save();
    renderTurns();
  }

  function retryThreadTurn(turnOrId) {
    const turn = typeof turnOrId === 'string' ? rec().turns.find((t) => t.id === turnOrId) : turnOrId;
    if (!turn || S.busy) return undefined;
    dismissThreadTurn(turn);
    const r = turn.retry || {};
    if (r.ask === 'draft') return win.openAiDraft?.(r.blockId, r.text);
    return askPartner(r.ask || 'aside', { text: r.text || '', blockId: r.blockId ?? null, reAsk: true });
  }

  function react(turn, which) {
    turn.reaction = turn.reaction === which ? undefined : which;
    if (!turn.reaction) delete turn.reaction;
    store.save();
    renderTurns();
  }

  // A draft asked for in chat mode arrives as a suggestion of the conversation.
  function addDraftTurn({ text, instruction, blockId }) {
    const ref = byId(blockId) ? blockId : null;
    const now = Date.now();
    rec().turns.push({
      id: turnId('t', now, rec().turns.length), role: 'assistant', kind: 'insertable', text: String(text ?? ''), blockRef: ref, ts: now, state: 'open',
      retry: { ask: 'draft', text: instruction, blockId: ref },
    });
    store.save();
    renderTurns();
  }

  // ---------- the look-over ----------
  async function runLookOver() {
    if (!shared.chat || S.look) return;
    S.look = true;
    const token = store.st.token;
    try {
      const report_ = await ed.runPrepublishCheck();
      if (!threadReplyKept(token, store.st.token, editorOpen())) return;
      const { turns, summaryId } = withLookOver(rec().turns, report_, Date.now());
      rec().turns = turns;
      store.save();
      renderTurns();
      scrollToTurn(summaryId);
    } catch (err) {
      if (threadReplyKept(token, store.st.token, editorOpen())) ed.showError(err, { title: 'Check failed' });
    } finally {
      S.look = false;
    }
  }

  // ---------- drawing the conversation ----------
  function bubble(t) {
    const cls = ['turn', t.role === 'aside' ? 'turn-aside' : 'turn-assistant'];
    if (t.role === 'assistant') cls.push(t.kind === 'insertable' ? 'turn-insertable' : 'turn-guidance');
    if (t.error) cls.push('turn-error');
    if (t.typing) cls.push('thread-typing');
    const el = h('div', { class: cls.join(' '), 'data-turn': t.id });
    if (t.typing) {
      el.setAttribute('role', 'status');
      el.setAttribute('aria-label', 'Partner is thinking…');
      el.append(h('span', { class: 'typing-dots', 'aria-hidden': 'true' }, h('i'), h('i'), h('i')), h('span', { class: 'typing-text', text: 'Partner is thinking…' }));
      return el;
    }
    if (t.role === 'aside') {
      el.textContent = t.text;
      return el;
    }
    const who = h('div', { class: 'turn-who' }, h('span', { text: t.kind === 'insertable' ? 'Partner suggestion' : 'Partner' }));
    if (t.tk > 0 && !t.error && !t.local) who.append(h('span', { class: 'turn-tk', title: 'Approximate tokens this exchange used (prompt + reply)', text: '~' + t.tk + ' tk' }));
    el.append(who);
    const options = isWorkshop(t) ? parseTitleOptions(t.text) : [];
    if (options.length >= 2) {
      el.append(h('div', { class: 'turn-lead', text: 'Tap a title to use it:' }),
        h('div', { class: 'turn-opts' }, ...options.map((o) => h('button', { type: 'button', text: o, onclick: () => acceptThreadTurn(t, o) }))));
    } else {
      el.append(h('div', { class: 'turn-text', text: t.text }));
    }
    if (t.state !== 'open') return el;
    const acts = h('div', { class: 'turn-acts' });
    const btn = (text, run, extra = {}) => h('button', { type: 'button', text, onclick: run, ...extra });
    if (t.kind === 'insertable' && !t.error && options.length < 2) acts.append(btn('Accept', () => acceptThreadTurn(t), { class: 'turn-accept' }));
    if (t.error && t.noKey) acts.append(btn('Open settings', () => (ed.openView || win.openView)?.('settings')));
    else if (t.error || t.kind === 'insertable') acts.append(btn('Retry', () => retryThreadTurn(t)));
    acts.append(btn('Dismiss', () => dismissThreadTurn(t)));
    if (t.kind === 'guidance' && !t.error && !t.local) {
      acts.append(
        h('button', { type: 'button', class: 'turn-react', 'aria-label': 'This guidance helped', title: 'This guidance helped', 'aria-pressed': String(t.reaction === 'up'), onclick: () => react(t, 'up') }, ed.icon('thumb-up')),
        h('button', { type: 'button', class: 'turn-react', 'aria-label': 'This guidance missed', title: 'This guidance missed', 'aria-pressed': String(t.reaction === 'down'), onclick: () => react(t, 'down') }, ed.icon('thumb-down')));
    }
    el.append(acts);
    return el;
  }

  function announce(turns) {
    for (const t of turns) {
      if (S.announced.has(t.id) || t.role !== 'assistant' || t.typing) continue;
      S.announced.add(t.id);
      const el = t.error ? $('threadAlert') : $('threadLive');
      if (el) el.textContent = announceText(t);
    }
  }

  function inboxNode() {
    if (S.inboxHidden || ed.state.slug || !S.inboxWanted || ed.hasContent()) return null;
    if (S.inbox === null) {
      S.inbox = 'loading';
      api('/ideas').then((list) => { S.inbox = Array.isArray(list) ? list : []; }, () => { S.inbox = []; }).then(() => renderTurns());
      return null;
    }
    if (!Array.isArray(S.inbox) || !S.inbox.length) return null;
    const ideas = [...S.inbox].sort((a, b) => String(b.createdAt || '').localeCompare(String(a.createdAt || ''))).slice(0, 3);
    return h('div', { class: 'thread-inbox', 'data-thread': 'inbox' },
      h('div', { class: 'thread-inbox-h' }, h('span', { text: 'From your inbox' }),
        h('button', { type: 'button', text: '✕', 'aria-label': 'Hide inbox ideas for this session', title: 'Hide inbox ideas for this session', onclick: () => { S.inboxHidden = true; renderTurns(); } })),
      ...ideas.map((idea) => h('button', {
        type: 'button', class: 'thread-idea', title: 'Put this idea in the compose bar · it stays in your inbox', text: String(idea.text || '').slice(0, 280),
        onclick: () => { chatRelease(true); input.value = String(idea.text || ''); autosize(); input.focus(); },
      })));
  }

  function renderTurns() {
    const list = listEl();
    if (!list) return;
    for (const n of list.querySelectorAll(':scope > .turn, :scope > .brun > .turn, :scope > [data-thread]')) n.remove();
    decorate();
    // empty cards show as such in the thread only
    if (shared.chat) {
      const byCard = new Map();
      for (const b of blocks()) if (b && !byCard.has(b.id)) byCard.set(b.id, b);
      for (const c of list.querySelectorAll(CARDS)) {
        const b = byCard.get(c.dataset.id);
        c.toggleAttribute('data-empty', !!b && b.type === 'text' && isBlankHtml(b.html));
      }
    }
    renderChips();
    renderRoughDraft();
    if (!shared.chat) return;
    const preview = typeof win.doPreview === 'function'
      ? h('button', { type: 'button', class: 'ed-btn chat-preview', id: 'chatPreviewBtn', title: 'Preview the rendered page', 'aria-label': 'Preview the rendered page', onclick: () => win.doPreview() },
        ed.icon('eye'), h('span', { class: narrow() ? 'sr-only' : '', text: 'Preview' }))
      : null;
    if (preview) preview.setAttribute('data-thread', 'preview');
    const recap = S.recap ? recapText(wordCount(blocks()).words, S.recap.newest, relTime) : '';
    const head = [preview, recap ? h('div', { class: 'thread-recap', 'data-thread': 'recap', text: recap }) : null, inboxNode()].filter(Boolean);
    list.prepend(...head);
    const turns = rec().turns;
    const live = turns.filter(isLive);
    if (!live.length) return;
    announce(live);
    const { under, tail } = layoutTurns(blocks(), turns);
    for (const [id, ts] of under) cardOf(id)?.after(...ts.map(bubble));
    list.append(...tail.map(bubble));
  }

  // ---------- chips ----------
  function renderChips() {
    const box = $('threadChips');
    if (!box) return;
    const wanted = shared.chat && blocks().length > 0 && !S.busy;
    if (!wanted) {
      box.hidden = true;
      return;
    }
    const ready = looksReady(titleNow(), blocks());
    if (ready !== S.ready || !box.childElementCount) {
      S.ready = ready;
      const lastId = () => blocks().at(-1)?.id ?? null;
      box.replaceChildren(...CHIPS.map(([ask, label]) => h('button', { type: 'button', class: 'thread-chip', text: label, onclick: () => askPartner(ask, { blockId: ask === 'title' ? null : lastId() }) })));
      if (ready) box.append(h('button', { type: 'button', class: 'thread-chip', text: 'Look it over?', title: 'A free local read-through · no AI call', onclick: () => runLookOver() }));
    }
    box.hidden = !S.chipsIdle;
    if (!S.chipsIdle && !S.chipT) armChips();
  }
  function armChips() {
    clearTimeout(S.chipT);
    S.chipT = setTimeout(() => { S.chipT = null; S.chipsIdle = true; renderChips(); }, CHIP_IDLE_MS);
  }
  const typed = () => {
    S.chipsIdle = false;
    const box = $('threadChips');
    if (box) box.hidden = true;
    armChips();
  };

  // ---------- modes ----------
  function applyMode(on) {
    shared.chat = !!on;
    const list = listEl();
    list?.classList.toggle('thread-canvas', shared.chat);
    list?.classList.toggle('thread-on', shared.chat);
    $('v-editor')?.classList.toggle('thread-mode', shared.chat);
    const toggle = $('chatToggle');
    if (toggle) {
      toggle.replaceChildren(ed.icon(shared.chat ? 'file-text' : 'message-circle'), h('span', { text: shared.chat ? 'Doc' : 'Chat' }));
      toggle.title = 'Switch between chat and document view';
      toggle.setAttribute('aria-pressed', String(shared.chat));
    }
    titleAsk();
    refreshPlaceholder();
    if (!shared.chat) S.chipsIdle = false;
    // the thread shows every card as a turn of its own
    else ed.buildAllCards?.();
    win.updateSessionWords?.();
    renderTurns();
  }

  function setThreadMode(on) {
    applyMode(on);
    ed.updateWordCount();
    store.save();
  }

  function titleAsk() {
    const rowEl = doc.querySelector('#v-editor .ed-title-row');
    let btn = $('titleAskBtn');
    if (!shared.chat) { btn?.remove(); return; }
    if (btn || !rowEl) return;
    btn = h('button', { type: 'button', class: 'thread-title-ask', id: 'titleAskBtn', text: '✦', title: 'Ask the Partner for titles', 'aria-label': 'Ask the Partner for titles', onclick: () => askPartner('title') });
    rowEl.append(btn);
  }

  // ---------- coachmark ----------
  const hintSet = () => { try { return win.localStorage.getItem(HINT_KEY) === '1'; } catch { return true; } };
  const markHint = () => { try { win.localStorage.setItem(HINT_KEY, '1'); } catch {} hideThreadHint(); };
  let hint = null;
  let hintOn = false;
  // the onboarding queue's word that this tip has closed
  let hintClosed = null;
  function placeHint() {
    const toggle = $('chatToggle');
    if (!hint || !toggle || !hintOn) return;
    const r = toggle.getBoundingClientRect();
    if (!r.width) { hint.hidden = true; return; }
    hint.hidden = false;
    hint.style.visibility = r.right < 8 || r.left > win.innerWidth - 8 ? 'hidden' : 'visible';
    const w = hint.offsetWidth;
    const left = Math.min(Math.max(8, r.left + r.width / 2 - w / 2), win.innerWidth - w - 8);
    hint.style.left = left + 'px';
    hint.style.top = (r.bottom + 8) + 'px';
    hint.style.setProperty('--arrow', Math.min(Math.max(14, r.left + r.width / 2 - left), w - 22) + 'px');
  }
  // Escape or a press anywhere else dismisses the tip for good
  const onHintKey = (e) => { if (e.key === 'Escape' && hintOn && !hint.hidden) { e.preventDefault(); e.stopPropagation(); markHint(); } };
  const onOutside = (e) => { if (hintOn && !hint.hidden && !hint.contains(e.target)) markHint(); };
  function showHint() {
    if (!hint) {
      hint = h('div', { class: 'thread-hint', id: 'threadHint', role: 'note' }, h('b', { text: 'New:' }), ' write your post as a chat. Try it any time.',
        h('button', { type: 'button', class: 'thread-hint-x', 'aria-label': 'Close the tip', title: 'Close the tip', onclick: markHint }, ed.icon('x')));
      doc.body.append(hint);
      win.addEventListener('resize', placeHint);
      win.addEventListener('scroll', placeHint, { passive: true });
    }
    hintOn = true;
    win.addEventListener('keydown', onHintKey, true);
    doc.addEventListener('pointerdown', onOutside, true);
    placeHint();
    // at widths where the toggle sits in the More menu there is nothing to point at
    if (hint.hidden) { hideThreadHint(); return false; }
    return true;
  }
  function maybeShowThreadHint() {
    if (hintSet() || !$('chatToggle') || $('chatToggle').hidden || hintOn || $('v-editor')?.dataset.locked) return;
    const queue = ed.onboarding;
    if (!queue) { showHint(); return; }
    queue.offer('chat-tip', (done) => {
      // not over a tab that may only read the post: its bar holds "Edit here instead"
      if (hintSet() || !$('v-editor')?.classList.contains('on') || $('v-editor').dataset.locked) return false;
      hintClosed = done;
      return showHint();
    });
  }
  function hideThreadHint() {
    ed.onboarding?.withdraw('chat-tip');
    if (hint) hint.hidden = true;
    if (hintOn) {
      win.removeEventListener('keydown', onHintKey, true);
      doc.removeEventListener('pointerdown', onOutside, true);
    }
    hintOn = false;
    const closed = hintClosed;
    hintClosed = null;
    closed?.();
  }

  // ---------- rough-draft rail ----------
  const outline = ed.surfaces.sheet({ id: 'outlineSheet', title: 'Rough draft' });
  const rdParts = (suffix) => {
    const inputEl = h('input', { type: 'text', id: 'rdAddInput' + suffix, placeholder: 'Jot something…', 'aria-label': 'Jot something', autocomplete: 'off' });
    inputEl.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.isComposing) return;
      e.preventDefault();
      rdAdd(inputEl.value);
      inputEl.value = '';
    });
    return { inputEl, list: h('ul', { class: 'rd-list', id: 'rdList' + suffix }), empty: h('p', { class: 'rd-empty', text: 'Stray thoughts land here · tap a jot to drop it into the compose bar.' }) };
  };
  const rail = rdParts('');
  const sheetParts = rdParts('Sheet');
  const railBox = h('div', { class: 'rd', id: 'outlineRail' },
    h('button', { type: 'button', class: 'rd-head', 'aria-expanded': 'true', 'aria-controls': 'rdBody', onclick: () => collapseRail(!S.rdCollapsed) },
      h('span', { text: 'Rough draft' }), h('span', { class: 'rd-caret', 'aria-hidden': 'true', text: '▾' })),
    h('div', { class: 'rd-body', id: 'rdBody' }, rail.inputEl, rail.list, rail.empty));
  outline.body.append(h('div', { class: 'rd-body' }, sheetParts.inputEl, sheetParts.list, sheetParts.empty));
  $('roughRail')?.append(railBox);

  function collapseRail(on) {
    S.rdCollapsed = on;
    railBox.classList.toggle('collapsed', on);
    railBox.querySelector('.rd-head').setAttribute('aria-expanded', String(!on));
  }

  function renderRoughDraft() {
    const jots = rec().scratch || [];
    for (const p of [rail, sheetParts]) {
      p.list.replaceChildren(...jots.map((j) => h('li', {},
        h('button', { type: 'button', class: 'rd-jot', title: 'Put this jot in the compose bar', text: j.text, onclick: () => rdUse(j.text) }),
        h('button', { type: 'button', class: 'rd-x', text: '✕', title: 'Delete this jot', 'aria-label': 'Delete this jot', onclick: () => rdRemove(j.id) }))));
      p.empty.hidden = jots.length > 0;
    }
  }
  function rdAdd(text) {
    const jot = makeJot(text, Date.now());
    if (!jot) return;
    const r = rec();
    r.scratch = [jot, ...(r.scratch || [])];
    store.st.scratchSeq += 1;
    if (!store.st.id) claimUntitled();
    store.save();
    renderRoughDraft();
  }
  function rdRemove(id) {
    const r = rec();
    r.scratch = (r.scratch || []).filter((j) => j.id !== id);
    store.st.scratchSeq += 1;
    if (!store.st.id && r.scratch.length) claimUntitled();
    store.save();
    renderRoughDraft();
  }
  function rdUse(text) {
    chatRelease(true);
    if (outline.isOpen) outline.close();
    input.value = text;
    autosize();
    input.focus();
  }
  function toggleRoughDraft() {
    if (win.innerWidth >= 1200) {
      collapseRail(!S.rdCollapsed);
      if (!S.rdCollapsed) rail.inputEl.focus();
      return;
    }
    if (outline.isOpen) outline.close();
    else { outline.open(); setTimeout(() => sheetParts.inputEl.focus(), 80); }
  }

  // ---------- the [+] sheet ----------
  const sheet = ed.surfaces.sheet({ id: 'chatSheet', title: 'Add to your post' });
  function chatOpenSheet() {
    const tile = (label, run, { ai = false, icon = null } = {}) => h('button', { type: 'button', class: 'chat-tile' + (ai ? ' ai' : ''), onclick: () => { sheet.close(); run(); } },
      icon ? ed.icon(icon) : h('span', { 'aria-hidden': 'true', text: '✦' }), h('span', { text: label }));
    const at = () => (S.bound ? blocks().findIndex((b) => b.id === S.bound) + 1 : blocks().length);
    const tiles = ed.INSERT_ACTIONS.map((a) => tile(a.label, () => a.insert(at()), { icon: a.icon }));
    const ai = [
      ['Draft this block', () => win.openAiDraft?.(S.bound)], ['Goblin spark', () => win.openGoblinSpark?.()], ['Structure notes', () => win.openStructureNotes?.()],
    ].filter(([label]) => label !== 'Goblin spark' || typeof win.openGoblinSpark === 'function');
    sheet.body.replaceChildren(
      h('div', { class: 'chat-sheet-grid' }, ...tiles),
      h('h3', { class: 'chat-sheet-h', text: 'AI' }),
      h('div', { class: 'chat-sheet-grid' }, ...ai.map(([label, run]) => tile(label, run, { ai: true }))),
      h('h3', { class: 'chat-sheet-h', text: 'Import' }),
      h('div', { class: 'chat-sheet-grid' }, tile('Import Markdown', () => ed.openMarkdownImport(), { icon: 'markdown' }),
        ...(typeof win.openDocImport === 'function' ? [tile('Import .docx / .pdf', () => win.openDocImport(), { icon: 'file-import' })] : [])));
    sheet.open();
  }
  const chatCloseSheet = () => sheet.close();

  // ---------- wiring ----------
  input.addEventListener('input', () => { autosize(); chatSyncInput(); typed(); });
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      if (S.bound) { e.preventDefault(); chatRelease(); return; }
      if (S.ask) { e.preventDefault(); setAskMode(false); }
      return;
    }
    if (e.key !== 'Enter' || e.shiftKey || e.metaKey || e.ctrlKey || e.isComposing) return;
    if (!shared.chat) return;
    e.preventDefault();
    chatSend();
  });
  $('chatSendBtn').addEventListener('click', () => chatSend());
  $('chatStripX').addEventListener('click', () => chatRelease());
  $('chatAskToggle').addEventListener('click', () => { setAskMode(!S.ask); input.focus(); });
  $('chatPlus').addEventListener('click', () => chatOpenSheet());
  $('chatCam').addEventListener('click', () => $('chatCamInput').click());
  $('chatCamInput').addEventListener('change', async (e) => {
    const files = [...(e.target.files || [])];
    e.target.value = '';
    if (files.length) await ed.bulkAddImageBlocks(files, blocks()[insertAt() - 1] ?? null);
  });
  const list = listEl();
  list?.addEventListener('focusin', (e) => {
    const card = e.target.closest?.(CARD);
    if (!card || e.target.closest(CARD_CONTROLS)) return;
    // in Doc mode the block's own editor is the surface; the bar's messages land after it
    if (shared.chat) chatBind(card.dataset.id, { fromBlock: true });
    else S.anchor = card.dataset.id;
  });
  list?.addEventListener('input', (e) => {
    typed();
    const card = e.target.closest?.(CARD);
    if (!card || card.dataset.id !== S.bound) return;
    const block = byId(S.bound);
    const f = chatFieldFor(block);
    if (!f || isPgTitle(f)) return;
    input.value = fieldText(block, f);
    autosize();
  });
  list?.addEventListener('keydown', (e) => {
    if (e.key !== 'Backspace' || !S.bound) return;
    const block = byId(S.bound);
    const f = chatFieldFor(block);
    if (!f || (f.field !== 'html' && f.field !== 'text') || fieldText(block, f) !== '' || blocks().length < 2) return;
    if (!cardOf(block.id)?.contains(e.target)) return;
    e.preventDefault();
    const i = blocks().indexOf(block);
    const next = blocks()[i > 0 ? i - 1 : 1];
    ed.pushHistory();
    ed.state.doc.blocks = blocks().filter((b) => b !== block);
    chatRelease(true);
    ed.markDirty();
    ed.renderBlocks();
    ed.focusBlock(next.id, 'end');
  });
  $('postTitle')?.addEventListener('input', () => renderChips());
  let wasNarrow = narrow();
  win.addEventListener('resize', () => { if (narrow() !== wasNarrow) { wasNarrow = narrow(); refreshPlaceholder(); } });
  // the announce bar stays above the bar, whatever its height: the height goes in a rule of that bar
  // alone, when it changes (on the root it would restyle every element of the page)
  if (win.ResizeObserver) {
    const rule = doc.createElement('style');
    rule.id = 'chatBarHeight';
    doc.head.append(rule);
    let shown = null;
    new win.ResizeObserver(() => {
      const px = bar.offsetHeight;
      if (px === shown) return;
      shown = px;
      rule.textContent = '#pubBar{--chat-bar-h:' + px + 'px}';
    }).observe(bar);
  }
  const vv = win.visualViewport;
  const lift = () => { bar.style.transform = 'translateY(' + -keyboardHeight({ innerHeight: win.innerHeight, height: vv.height, offsetTop: vv.offsetTop }) + 'px)'; };
  vv?.addEventListener('resize', lift);
  vv?.addEventListener('scroll', lift);
  const keyboard = startPhoneKeyboard({ doc, win, editorOpen, onScroll: () => { S.selfScroll = Date.now(); } });

  // a repaint of the block list ends with the conversation
  const after = ed.afterRender;
  ed.afterRender = () => { after?.(); renderTurns(); };

  function chatOnViewChange(isEditor) {
    if (isEditor) {
      $('v-editor').classList.add('chat-on');
      mic.enter();
      refreshPlaceholder();
      renderTurns();
      maybeShowThreadHint();
      return;
    }
    store.mint();
    keyboard.reset();
    mic.leave();
    sheet.close();
    hideThreadHint();
  }

  // the editor's open paths: a post by id, the untitled slot, or a new post (null)
  function onPostOpen(id) {
    // the outgoing record's pending save is captured, with its mode, before the view changes
    const loaded = id == null ? store.fresh() : store.load(id);
    chatRelease(true);
    setAskMode(false);
    S.recap = null;
    S.inboxWanted = id == null;
    if (id == null) S.inbox = null;
    applyMode(false);
    return loaded;
  }

  chatRelease(true);
  applyMode(shared.chat);
  return {
    store, chatBind, chatRelease, chatSend, chatSyncInput, chatAutosize: autosize, chatCloseSheet, chatOpenSheet, setThreadMode, applyMode,
    toggleMode: () => { markHint(); setThreadMode(!shared.chat); },
    renderTurns, renderThreadChips: renderChips, maybeShowThreadHint, hideThreadHint, askPartner, setAskMode, threadReplyTo,
    acceptThreadTurn, dismissThreadTurn, retryThreadTurn, runLookOver, addDraftTurn, rdAdd, rdRemove, rdUse, renderRoughDraft, toggleRoughDraft,
    openOutlineSheet: () => outline.open(), closeOutlineSheet: () => outline.close(), chatOnViewChange, onPostOpen,
    // a post with nothing in its conversation takes the slug without writing the default
    onSlug: (slug) => {
      if (store.st.id == null && !shared.chat && !rec().turns.length && !rec().scratch.length) {
        store.setId(slug);
        return Promise.resolve(false);
      }
      return store.onSlug(slug);
    },
    onUntitledClaimed: () => {
      if (store.st.id || ed.state.slug) return;
      store.setId(UNTITLED);
      if (shared.chat || rec().turns.length || rec().scratch.length) store.save();
    },
    onUntitledDiscarded: () => { if (store.st.id === UNTITLED) { store.cancelPending(); store.setId(null); } },
    saveNow: () => store.saveNow(),
    sendUnsent: () => (!S.ask && !S.bound && input.value.trim() ? chatSend() : undefined),
  };
}

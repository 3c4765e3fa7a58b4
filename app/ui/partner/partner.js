// The Partner screen: a chat with the writing partner beside a live preview of the post it drafts.
import { drawView, injectStyle } from '../lib/draw.js';
import { makeEl } from '../lib/el.js';
import {
  ANNOUNCE_CHARS, LAST_KEY, PT_STARTERS, TEXT, bubblesOf, isSendKey, offersSettings, plainText, previewDocument, publishTitle, refusalText, undoTarget,
} from './model.js';

export const PARTNER_STYLE_ID = 'partnerStyle';

const MARKUP = `
<div class="pt" id="ptBody">
  <div class="pt-preview" id="ptPreviewPane">
    <p class="sub pt-empty" id="ptPreviewEmpty"></p>
    <iframe class="pt-frame" id="ptFrame" title="Post preview" sandbox="allow-scripts" hidden></iframe>
  </div>
  <div class="pt-chat">
    <div class="pt-thread" id="ptThread" role="log" aria-label="Conversation with your writing partner" tabindex="0">
      <div class="pt-intro" id="ptIntro">
        <p class="pt-lead"><b></b><span></span></p>
        <p class="pt-try" id="ptTryLabel"></p>
        <div class="pt-starters" id="ptStarters" role="group" aria-labelledby="ptTryLabel"></div>
      </div>
    </div>
    <div class="pt-compose">
      <label class="sr-only" for="ptInput">Message to your writing partner</label>
      <textarea id="ptInput" rows="3"></textarea>
      <button type="button" class="btn sm" id="ptSend">Send</button>
    </div>
    <div class="pt-actions">
      <button type="button" class="btn ghost sm" id="ptUndo">Undo turn</button>
      <button type="button" class="btn ghost sm" id="ptPublish">Publish</button>
    </div>
  </div>
</div>`;

const CSS = `
#v-partner .bar .pt-tool{display:inline-flex;align-items:center;gap:6px}
#ptPreviewToggle[aria-pressed=true]{border-color:var(--acc);color:var(--acc)}
.pt{display:grid;gap:14px}
.pt-chat{display:flex;flex-direction:column;gap:10px;min-width:0}
.pt-thread{display:flex;flex-direction:column;gap:10px;min-height:220px;max-height:54vh;overflow-y:auto;padding:14px;border-radius:var(--r);
  border:var(--bw) solid var(--line);background:color-mix(in srgb,var(--surface) 80%,transparent)}
.pt-thread:focus-visible{outline-offset:-2px}
.pt-intro p{margin:0 0 8px;color:var(--mut);font-size:15px;line-height:1.5}
.pt-intro .pt-lead b{color:var(--ink)}
.pt-intro .pt-try{margin:14px 0 8px;font:600 11.5px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.pt-starters{display:flex;flex-wrap:wrap;gap:8px}
.pt-starter{min-height:38px;padding:7px 14px;border-radius:999px;border:1.5px solid var(--line-2);background:var(--surface-2);color:var(--ink);
  font:600 14px/1.2 var(--font-display);cursor:pointer;text-align:left}
.pt-starter:hover{border-color:var(--acc)}
.pt-msg{max-width:88%;padding:9px 13px;border-radius:16px;white-space:pre-wrap;overflow-wrap:anywhere;font-size:15px;line-height:1.5;margin:0}
.pt-msg.me{align-self:flex-end;background:var(--grad-pub);color:var(--on-grad);border-bottom-right-radius:6px}
.pt-msg.them{align-self:flex-start;background:var(--surface-2);border:1.5px solid var(--line);border-bottom-left-radius:6px}
.pt-msg.thinking{color:var(--mut);font-style:italic}
.pt-msg.err{border-color:color-mix(in srgb,var(--pink) 55%,transparent);color:var(--ink)}
.pt-msg .pt-fix{display:inline-block;margin-top:6px}
.pt-compose{display:flex;gap:8px;align-items:flex-end}
.pt-compose textarea{flex:1;min-height:76px;resize:vertical;line-height:1.45}
.pt-compose .btn{flex:none;min-height:46px}
.pt-actions{display:flex;gap:8px;justify-content:flex-end}
.pt-preview{display:none;border-radius:var(--r);border:var(--bw) solid var(--line);background:var(--bg-1);overflow:hidden;min-height:0}
.pt.show-preview .pt-preview{display:block}
.pt-frame{display:block;width:100%;height:56vh;border:0;background:#04060c}
.pt-empty{padding:28px 20px;text-align:center;color:var(--mut)}
@media (min-width:900px){
  #v-partner #ptPreviewToggle{display:none}
  .pt{grid-template-columns:minmax(0,2fr) minmax(0,3fr);align-items:start}
  .pt-preview,.pt.show-preview .pt-preview{display:block;order:2;position:sticky;top:84px;height:calc(100vh - 200px)}
  .pt-chat{order:1;height:calc(100vh - 200px)}
  .pt-thread{flex:1;max-height:none}
  .pt-frame{height:100%}
}
`;

export function makePartner({ doc, win, api, toast, setBusy, zundConfirm, store, tico, siteCache, openView }) {
  const $ = (id) => doc.getElementById(id);
  const h = makeEl(doc);
  const state = { sessionId: null, turning: false, epoch: 0, plain: '', wired: false, resumed: false, css: null };
  const messageOf = (err) => String(err?.message || err || 'Something went wrong — please try again.');

  async function previewCss() {
    if (state.css !== null) return state.css;
    try {
      const res = await win.fetch('/preview.css');
      state.css = res.ok ? await res.text() : '';
    } catch {
      state.css = '';
    }
    return state.css;
  }

  // ---- the thread ----

  function scrollEnd() {
    const thread = $('ptThread');
    thread.scrollTop = thread.scrollHeight;
  }

  function bubble(mine, text, cls = '') {
    const p = h('p', { class: 'pt-msg ' + (mine ? 'me' : 'them') + (cls ? ' ' + cls : ''), text });
    $('ptThread').append(p);
    scrollEnd();
    return p;
  }

  // A failure in the thread; a missing or refused key offers the AI settings.
  function failure(el, err) {
    el.className = 'pt-msg them err';
    el.innerHTML = tico('alert-triangle', 'pt-warn');
    el.append(' ' + messageOf(err));
    if (offersSettings(err)) {
      el.append(' ', h('button', { type: 'button', class: 'btn ghost sm pt-fix', text: 'AI settings', onclick: () => openView?.('settings') }));
    }
    scrollEnd();
  }

  const say = (text) => bubble(false, text);
  const sayFailure = (err) => failure(bubble(false, ''), err);

  function clearThread() {
    for (const el of [...$('ptThread').querySelectorAll('.pt-msg')]) el.remove();
  }

  function renderStarters() {
    const intro = $('ptIntro');
    intro.hidden = !!$('ptThread').querySelector('.pt-msg');
    $('ptStarters').replaceChildren(...PT_STARTERS.map((s) => h('button', { type: 'button', class: 'pt-starter', text: s.label, onclick: () => useStarter(s) })));
  }

  function useStarter(s) {
    const box = $('ptInput');
    box.value = s.text;
    box.focus();
    box.setSelectionRange(box.value.length, box.value.length);
  }

  // ---- the preview ----

  async function showPreview(html) {
    const body = String(html ?? '').trim();
    state.plain = plainText(body);
    const frame = $('ptFrame');
    $('ptPreviewEmpty').hidden = !!body;
    frame.hidden = !body;
    frame.srcdoc = body ? previewDocument(body, await previewCss()) : '';
  }

  async function previewDoc(postDoc) {
    if (!Array.isArray(postDoc?.blocks) || !postDoc.blocks.length) return showPreview('');
    try {
      const res = await api('/posts/draft/preview', { method: 'POST', body: { doc: postDoc, citations: [] } });
      return showPreview(res?.html);
    } catch {
      return showPreview('');
    }
  }

  // ---- the session ----

  function remember(id) {
    state.sessionId = id || null;
    if (id) store.set(LAST_KEY, id);
    else store.remove(LAST_KEY);
    syncButtons();
  }

  function syncButtons() {
    const none = !state.sessionId;
    $('ptSend').disabled = state.turning;
    for (const id of ['ptUndo', 'ptPublish']) {
      const b = $(id);
      if (b.getAttribute('aria-busy') !== 'true') b.disabled = none || state.turning;
    }
  }

  const send = () => sendText($('ptInput').value, { fromBox: true });

  // An answer the partner could not read offers the same message once more.
  function offerRetry(el, text) {
    el.append(' ', h('button', {
      type: 'button', class: 'btn ghost sm pt-fix', text: TEXT.tryAgain,
      onclick: (e) => { e.currentTarget.remove(); sendText(text); },
    }));
  }

  async function sendText(text, { fromBox = false } = {}) {
    const box = $('ptInput');
    if (state.turning || !text.trim()) return;
    const epoch = state.epoch;
    bubble(true, text);
    renderStarters();
    if (fromBox) box.value = '';
    state.turning = true;
    syncButtons();
    const thinking = bubble(false, TEXT.thinking, 'thinking');
    try {
      const res = await api('/partner/turn', { method: 'POST', body: { sessionId: state.sessionId, message: text } });
      if (epoch !== state.epoch) return;
      remember(res?.sessionId);
      thinking.className = 'pt-msg them';
      thinking.textContent = String(res?.reply || '').trim() || TEXT.done;
      if (res?.unreadable) offerRetry(thinking, text);
      scrollEnd();
      await showPreview(res?.html);
    } catch (err) {
      if (epoch !== state.epoch) return;
      failure(thinking, err);
      // the words are never lost: back in the box unless something new was typed
      if (!box.value) box.value = text;
    } finally {
      if (epoch === state.epoch) {
        state.turning = false;
        syncButtons();
      }
    }
  }

  function startNew() {
    state.epoch += 1;
    state.turning = false;
    remember(null);
    clearThread();
    renderStarters();
    showPreview('');
    $('ptInput').focus();
  }

  async function undo() {
    const id = state.sessionId;
    if (!id || state.turning) return;
    const btn = $('ptUndo');
    setBusy(btn, true);
    try {
      const session = await api('/partner/' + encodeURIComponent(id));
      const v = undoTarget(session?.versions?.length);
      if (v == null) {
        toast(TEXT.nothingToUndo);
        return;
      }
      const reverted = await api('/partner/' + encodeURIComponent(id) + '/revert', { method: 'POST', body: { version: v } });
      if (id !== state.sessionId) return;
      say('↩ reverted to turn ' + v);
      await previewDoc(reverted?.doc);
    } catch (err) {
      if (id === state.sessionId) sayFailure(err);
    } finally {
      setBusy(btn, false);
      syncButtons();
    }
  }

  async function publish() {
    const id = state.sessionId;
    if (!id || state.turning) return;
    let address = '';
    try { address = (await siteCache?.ensureSiteCfg())?.url || ''; } catch {}
    const ok = await zundConfirm({ title: publishTitle(address), text: TEXT.publishText, okText: 'Publish' });
    if (!ok) return;
    const btn = $('ptPublish');
    setBusy(btn, true);
    try {
      const res = await api('/partner/' + encodeURIComponent(id) + '/publish', { method: 'POST' });
      if (res?.ok) {
        if (typeof win.offerAnnounce === 'function') win.offerAnnounce(res.url, state.plain.slice(0, ANNOUNCE_CHARS));
        else toast('Published live → ' + (res.url || res.slug));
      } else {
        toast(refusalText(res?.errors));
      }
    } catch (err) {
      sayFailure(err);
    } finally {
      setBusy(btn, false);
      syncButtons();
    }
  }

  // On the first opening: the last session, when it can be read; otherwise an empty screen.
  async function resume() {
    const id = store.get(LAST_KEY);
    if (!id) return;
    let session;
    try {
      session = await api('/partner/' + encodeURIComponent(id));
    } catch {
      return;
    }
    if (state.sessionId || state.epoch || $('ptThread').querySelector('.pt-msg')) return;
    state.sessionId = id;
    for (const b of bubblesOf(session?.history)) bubble(b.mine, b.text);
    renderStarters();
    syncButtons();
    await previewDoc(session?.doc);
  }

  // ---- drawing and wiring ----

  function togglePreview() {
    const btn = $('ptPreviewToggle');
    const on = btn.getAttribute('aria-pressed') !== 'true';
    btn.setAttribute('aria-pressed', String(on));
    $('ptBody').classList.toggle('show-preview', on);
  }

  function draw() {
    if (!drawView(doc, 'v-partner', 'ptBody', MARKUP)) return false;
    injectStyle(doc, PARTNER_STYLE_ID, CSS);
    return true;
  }

  function wire() {
    const bar = doc.querySelector('#v-partner > .bar');
    const newBtn = h('button', { type: 'button', class: 'btn ghost sm pt-tool', id: 'ptNew', title: 'Start a new post' });
    newBtn.innerHTML = tico('plus') + '<span>New</span>';
    const eye = h('button', { type: 'button', class: 'btn ghost sm pt-tool', id: 'ptPreviewToggle', 'aria-pressed': 'false', 'aria-controls': 'ptPreviewPane' });
    eye.innerHTML = tico('eye') + '<span>Preview</span>';
    bar?.append(newBtn, eye);
    const intro = $('ptIntro');
    intro.querySelector('.pt-lead b').textContent = TEXT.introLead;
    intro.querySelector('.pt-lead span').textContent = TEXT.intro;
    $('ptTryLabel').textContent = TEXT.tryLabel;
    $('ptPreviewEmpty').textContent = TEXT.emptyPreview;
    $('ptInput').placeholder = TEXT.placeholder;
    newBtn.addEventListener('click', startNew);
    eye.addEventListener('click', togglePreview);
    $('ptSend').addEventListener('click', send);
    $('ptInput').addEventListener('keydown', (e) => {
      if (!isSendKey(e)) return;
      e.preventDefault();
      send();
    });
    $('ptUndo').addEventListener('click', undo);
    $('ptPublish').addEventListener('click', publish);
  }

  // The screen's entry: wired once per page; later calls only refresh the quick-starts.
  async function initPartner() {
    if (!draw()) return;
    if (!state.wired) {
      state.wired = true;
      wire();
      syncButtons();
    }
    renderStarters();
    if (!state.resumed) {
      state.resumed = true;
      await resume();
    }
  }

  return { initPartner, state };
}

// The conversation's hooks into the editor. Its compose bar, Chat mode and rough-draft rail live in a
// chunk loaded when the editor first opens; what the page calls before then waits for it.
import { afterPaint } from '../dom.js';

export function installChat(ed) {
  const { doc, win } = ed;
  const shared = { chat: false };
  let loading = null;
  // started once a post being opened is drawn and that frame painted: built while the post loads, the
  // bar and its styles would take the frames the post's first paint waits for
  const load = () => {
    loading ||= Promise.resolve(ed.postShown?.()).then(() => afterPaint(win)).then(() => import('./chat.js')).then((m) => m.startChat(ed, shared));
    return loading;
  };
  const later = (name) => (...args) => load().then((c) => c[name](...args));

  const view = doc.getElementById('v-editor');
  let open = false;
  const sync = () => {
    const now = !!view?.classList.contains('on');
    if (now === open) return;
    open = now;
    load().then((c) => c.chatOnViewChange(now)).catch(() => {});
  };
  if (view) new win.MutationObserver(sync).observe(view, { attributes: true, attributeFilter: ['class'] });
  sync();

  // only a loaded bar can hold unsent text, so a chunk that failed to load leaves nothing to send
  ed.chatSendUnsent = () => (loading ? loading.then((c) => c.sendUnsent(), () => {}) : Promise.resolve());
  ed.onPostOpen = (id) => { load().then((c) => c.onPostOpen(id)).catch(() => {}); };
  ed.onSlugReserved = (slug) => { load().then((c) => c.onSlug(slug)).catch(() => {}); };
  ed.onUntitledClaimed = () => { load().then((c) => c.onUntitledClaimed()).catch(() => {}); };
  ed.onUntitledDiscarded = () => { load().then((c) => c.onUntitledDiscarded()).catch(() => {}); };

  return {
    isChatMode: () => shared.chat,
    __untitledComposing: () => !!ed.session?.ownsProvisional || shared.threadId?.() === '__untitled__'
      || (!!view?.classList.contains('on') && !ed.state.slug && ed.session?.section === 'write'),
    __untitledQueue: ed.queue,
    bindComposeBlock: later('chatBind'),
    chatBind: later('chatBind'),
    chatRelease: later('chatRelease'),
    chatSend: later('chatSend'),
    chatCloseSheet: later('chatCloseSheet'),
    setThreadMode: later('setThreadMode'),
    toggleChatMode: later('toggleMode'),
    toggleRoughDraft: later('toggleRoughDraft'),
    openOutlineSheet: later('openOutlineSheet'),
    closeOutlineSheet: later('closeOutlineSheet'),
    askPartner: later('askPartner'),
    setAskMode: later('setAskMode'),
    threadReplyTo: later('threadReplyTo'),
    acceptThreadTurn: later('acceptThreadTurn'),
    dismissThreadTurn: later('dismissThreadTurn'),
    retryThreadTurn: later('retryThreadTurn'),
    runLookOver: later('runLookOver'),
    addDraftTurn: later('addDraftTurn'),
    rdAdd: later('rdAdd'),
    maybeShowThreadHint: later('maybeShowThreadHint'),
    hideThreadHint: later('hideThreadHint'),
    __threadRenderTurns: later('renderTurns'),
    _threadSaveNow: later('saveNow'),
    _threadFlushPending: () => load().then((c) => c.store.flush()),
  };
}

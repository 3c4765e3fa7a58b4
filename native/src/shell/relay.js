// Runs in the host's own script world, in the window's top document only: no frame has it, and no
// script of a page can reach into it. It carries the interface object's calls to the host's
// message channel and the answers back, as text in events on the window: a call is "ID:JSON",
// an answer "ID:v" and the value's JSON, or "ID:e" and the error's message. The host fills in
// the constants.
(() => {
  'use strict';
  const TOKEN = '@TOKEN@';
  const CALL = '@CALL_EVENT@';
  const ANSWER = '@ANSWER_EVENT@';
  const MAX_CALL = Number('@MAX_CALL@');
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vellumry;
  const answer = (id, kind, text) => window.dispatchEvent(new CustomEvent(ANSWER, { detail: `${id}:${kind}${text}` }));
  window.addEventListener(
    CALL,
    (e) => {
      const text = e.detail;
      if (typeof text !== 'string') return;
      const at = text.indexOf(':');
      const id = text.slice(0, at);
      if (at < 1 || at > 16 || !/^[0-9]+$/.test(id)) return;
      if (!channel) return answer(id, 'e', 'IPC call refused: the host does not listen');
      if (text.length - at - 1 > MAX_CALL) return answer(id, 'e', 'IPC call refused: the message is too large');
      let sent;
      try {
        sent = channel.postMessage({ token: TOKEN, call: text.slice(at + 1) });
      } catch (err) {
        return answer(id, 'e', String((err && err.message) || err));
      }
      Promise.resolve(sent).then(
        (value) => answer(id, 'v', typeof value === 'string' ? value : 'null'),
        (err) => answer(id, 'e', String((err && err.message) || err)),
      );
    },
    true,
  );
})();

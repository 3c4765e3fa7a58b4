// Runs in the host's script world in the window's top document, out of the page's reach: tells
// the host of each click the author makes there. Clicks a page script dispatches are not trusted
// and are not told.
(() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.gesture;
  if (!channel) return;
  const tell = (e) => {
    if (e.isTrusted) channel.postMessage(e.type);
  };
  window.addEventListener('click', tell, true);
  window.addEventListener('auxclick', tell, true);
})();

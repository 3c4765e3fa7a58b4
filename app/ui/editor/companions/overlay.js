// A centred dialog card over a backdrop, as the page's own dialogs look: Escape through the layers,
// the backdrop and the close button close it, focus goes back where it was.
export function makeOverlay(ed, { id, title, cls = '', onClose }) {
  const { doc, win, h, layers } = ed;
  const titleId = id + 'Title';
  const x = h('button', { type: 'button', class: 'x-btn', 'aria-label': 'Close', text: '✕' });
  const body = h('div', { class: 'pp-body' });
  const foot = h('div', { class: 'pp-foot' });
  const card = h('div', { class: 'pp-card ' + cls }, h('div', { class: 'pp-head' }, h('h2', { id: titleId, text: title }), x), body, foot);
  const el = h('div', { class: 'pp-overlay ed-over', id, role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': titleId, 'aria-hidden': 'true', hidden: true }, card);
  let isOpen = false;
  const api = {
    el, card, body, foot,
    get isOpen() { return isOpen; },
    open() {
      if (!el.isConnected) doc.body.append(el);
      el.hidden = false;
      el.setAttribute('aria-hidden', 'false');
      if (!isOpen) layers.open(el, () => api.close());
      isOpen = true;
      return api;
    },
    close() {
      if (!isOpen) return;
      isOpen = false;
      el.hidden = true;
      el.setAttribute('aria-hidden', 'true');
      layers.remove(el);
      onClose?.();
    },
    focusLater(node, ms = 30) { win.setTimeout(() => { if (isOpen && node?.isConnected) node.focus(); }, ms); },
  };
  x.addEventListener('click', () => api.close());
  el.addEventListener('click', (e) => { if (e.target === el) api.close(); });
  return api;
}

// Bottom sheets of the editor (block picker, template picker, markdown import): one look, focus
// remembered on opening and given back on closing, inert while closed, Escape through the layers.
import { keepFocusInside } from '../../../src/app/html.js';
import { focusables } from './dom.js';

export function makeSurfaces({ doc, win, layers, h }) {
  const sheets = [];

  function sheet({ id, title, onClose }) {
    const titleId = id + 'Title';
    const scrim = h('div', { class: 'sheet-scrim editor-scrim', id: id + 'Scrim', 'aria-hidden': 'true' });
    const head = h('h2', { id: titleId, text: title });
    const x = h('button', { type: 'button', class: 'x-btn', 'aria-label': 'Close', text: '✕' });
    const body = h('div', { class: 'surface-body' });
    const el = h('section', {
      class: 'surface surface--sheet picker-sheet', id, role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': titleId,
      'aria-hidden': 'true', inert: true,
    }, h('header', { class: 'surface-head' }, head, x), body);
    doc.body.append(scrim, el);
    let isOpen = false;

    const api = {
      el, body, head, scrim,
      get isOpen() { return isOpen; },
      setTitle(t) { head.textContent = t; },
      open({ popover } = {}) {
        el.classList.toggle('as-pop', !!popover);
        scrim.classList.toggle('pop-scrim', !!popover);
        if (popover) {
          el.style.left = popover.left + 'px';
          el.style.top = popover.top + 'px';
          el.style.width = popover.width + 'px';
        } else {
          el.style.left = el.style.top = el.style.width = '';
        }
        if (!isOpen) layers.open(el, () => api.close());
        isOpen = true;
        el.removeAttribute('inert');
        el.setAttribute('aria-hidden', 'false');
        scrim.setAttribute('aria-hidden', 'false');
        el.classList.add('open');
        // once the caller has filled the sheet
        win.requestAnimationFrame(() => {
          if (isOpen && !el.contains(doc.activeElement)) focusables(el)[0]?.focus({ preventScroll: true });
        });
        return api;
      },
      close() {
        if (!isOpen) return;
        isOpen = false;
        el.classList.remove('open');
        el.setAttribute('aria-hidden', 'true');
        el.setAttribute('inert', '');
        scrim.setAttribute('aria-hidden', 'true');
        // focus goes back only when it was inside the sheet or nowhere
        const active = doc.activeElement;
        const keep = active && active !== doc.body && !el.contains(active) ? active : null;
        layers.remove(el);
        if (keep && keep.isConnected) keep.focus({ preventScroll: true });
        onClose?.();
      },
    };
    x.addEventListener('click', () => api.close());
    scrim.addEventListener('click', () => api.close());
    sheets.push(api);
    return api;
  }

  // The surface Tab keeps the focus in: the palette, else the last open dialog card, else the last open sheet.
  function topmost() {
    const palette = doc.querySelector('.cmdk-overlay:not([hidden]) .cmdk-card');
    if (palette) return palette;
    const cards = [...doc.querySelectorAll('.pp-overlay:not([hidden]) .pp-card')];
    if (cards.length) return cards[cards.length - 1];
    const open = [...doc.querySelectorAll('.picker-sheet.open')];
    return open.length ? open[open.length - 1] : null;
  }

  function onTab(e) {
    if (e.key !== 'Tab' || e.defaultPrevented) return;
    const top = topmost();
    if (!top) return;
    const items = focusables(top);
    if (!items.length) return;
    if (!top.contains(doc.activeElement)) {
      e.preventDefault();
      (e.shiftKey ? items[items.length - 1] : items[0]).focus();
      return;
    }
    keepFocusInside(top, e);
  }
  doc.addEventListener('keydown', onTab);

  return { sheet, topmost, closeAll: () => sheets.forEach((s) => s.close()), anyOpen: () => sheets.some((s) => s.isOpen) };
}

// The sticker forge in the figure sheet: the catalogue searched and grouped by set, a sticker placed
// on the build step, and an AI-drawn sticker. Loaded on the first press of "Slap a sticker".
import { injectStyle } from '../../lib/draw.js';
import {
  T, aiSticker, emptyText, groupStickers, matchStickers, readCatalogue, stickerDescription, stickerFigure, stickerName,
} from './model.js';
import { STICKER_CSS, STICKER_MARKUP, STICKER_STYLE_ID } from './view.js';

const messageOf = (err) => String(err?.message || err || 'Something went wrong');

export function makeForge(ed) {
  const { doc, api, toast, h } = ed;
  const $ = (id) => doc.getElementById(id);
  const fig = () => ed.fig || {};
  injectStyle(doc, STICKER_STYLE_ID, STICKER_CSS);

  let catalogue = null; // kept once loaded, until the page reloads
  let loading = null;
  let failure = '';
  let busy = false;
  const items = new Map(); // sticker id -> its button, built once

  const sheetOpen = () => $('figLib')?.getAttribute('aria-hidden') === 'false';
  const note = (text) => { const el = $('figStickerNote'); if (el) el.textContent = text; };
  const status = (text) => { const el = $('figStickerStatus'); if (el) el.textContent = text; };
  const clearErr = () => { const el = $('figErr'); if (el) { el.hidden = true; el.textContent = ''; } };
  const setFields = (caption, alt) => {
    if ($('figCaption')) $('figCaption').value = caption;
    if ($('figAlt')) $('figAlt').value = alt;
  };

  function build(host) {
    if (!host || host.querySelector('#figStickerSearch')) return;
    host.innerHTML = STICKER_MARKUP;
    $('figStickerSearch').addEventListener('input', (e) => renderFigStickers(e.target.value));
    $('figStickerGen').addEventListener('click', () => runFigSticker());
    $('figStickerDesc').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
      e.preventDefault();
      runFigSticker();
    });
    $('figStickerList').addEventListener('click', (e) => {
      const btn = e.target.closest?.('.fsk-item');
      if (btn) placeFigSticker(btn.dataset.id);
    });
  }

  function load() {
    if (catalogue) return Promise.resolve(catalogue);
    loading ||= api('/figures/stickers').then((reply) => {
      catalogue = readCatalogue(reply);
      failure = '';
      return catalogue;
    }, (err) => {
      // shown as an empty catalogue; the next opening tries again
      failure = T.loadFailed + messageOf(err);
      return [];
    }).finally(() => { loading = null; });
    return loading;
  }

  function item(s) {
    let btn = items.get(s.id);
    if (!btn) {
      const name = stickerName(s);
      const thumb = h('span', { class: 'fsk-thumb', 'aria-hidden': 'true' });
      thumb.innerHTML = s.svg;
      btn = h('button', { type: 'button', class: 'fsk-item', 'data-id': s.id, title: name }, thumb, h('span', { class: 'fsk-name', text: name }));
      items.set(s.id, btn);
    }
    return btn;
  }

  function renderFigStickers(query = $('figStickerSearch')?.value || '') {
    const list = $('figStickerList');
    if (!list) return [];
    if (!catalogue && loading) { status(T.loading); list.replaceChildren(); return []; }
    const all = catalogue || [];
    const matches = matchStickers(all, query);
    status(failure && !all.length && !String(query).trim() ? failure : emptyText(all, matches, query));
    list.replaceChildren(...groupStickers(matches).map((g) => h('section', { class: 'fsk-group', 'aria-label': g.label },
      h('h4', { text: g.label }), h('div', { class: 'fsk-grid' }, g.stickers.map(item)))));
    return matches;
  }

  async function open(host = $('figStickerBox')) {
    build(host);
    if (!catalogue) {
      const pending = load();
      renderFigStickers();
      await pending;
    }
    renderFigStickers();
  }

  function close() {
    note('');
  }

  // A catalogue sticker on the build step: named as its alt text, nothing to regenerate.
  function placeFigSticker(id) {
    const s = catalogue?.find((x) => x.id === id);
    if (!s) return false;
    setFields('', stickerName(s));
    fig().setLastGen?.(null);
    fig().land?.(stickerFigure(s), '', { regen: false });
    return true;
  }

  async function runFigSticker(description) {
    const want = stickerDescription(description ?? $('figStickerDesc')?.value);
    if (!want) { note(T.tooShort); return false; }
    if (busy) return false;
    busy = true;
    const btn = $('figStickerGen');
    clearErr();
    fig().btnBusy?.(btn, true, T.generating);
    note(T.designing);
    try {
      const reply = await api('/figures/sticker', { method: 'POST', body: { description: want } });
      const block = aiSticker(reply);
      note('');
      // the author closed the sheet meanwhile: nothing to land on
      if (!sheetOpen()) return false;
      fig().setLastGen?.({ mode: 'sticker', description: want });
      setFields('', '');
      fig().land?.(block, typeof reply.notes === 'string' ? reply.notes : '', { regen: true });
      return true;
    } catch (err) {
      note('');
      fig().showErr?.(T.failed + messageOf(err));
      toast?.(T.failedToast);
      return false;
    } finally {
      busy = false;
      fig().btnBusy?.(btn, false, T.generate);
    }
  }

  return { open, close, renderFigStickers, placeFigSticker, runFigSticker };
}

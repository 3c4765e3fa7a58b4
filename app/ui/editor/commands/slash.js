// The insert actions, and the slash menu that lists them inside an empty text block.
import { filterItems, keepHighlight, slashMenuAt } from '../model.js';
import { followPointer, markActive, revealRow } from './listHighlight.js';

export const INSERT_ROWS = [
  ['align-left', 'Text', 'text paragraph body', 'text'],
  ['heading', 'Heading', 'heading title section h2 h3', 'heading'],
  ['quote', 'Quote', 'quote blockquote pull', 'quote'],
  ['separator', 'Divider', 'divider rule hr separator', 'divider'],
  ['photo', 'Image', 'image photo picture', 'image'],
  ['library-photo', 'Gallery', 'gallery images grid', 'gallery'],
  ['video', 'Video', 'video upload clip mp4 r2 self-hosted', 'video', 'openVideoInsert'],
  ['video', 'Embed (YouTube/Vimeo)', 'embed youtube vimeo video url', 'embed'],
  ['table', 'Table', 'table grid columns rows', 'table'],
  ['code', 'Code / Raw', 'code raw html block', 'raw'],
  ['terminal-2', 'Interactive code', 'playground interactive code html css javascript', 'playground'],
  ['wand', 'Interactive block', 'interactive template block playground library', 'playground', 'openTplLib'],
  ['chart-dots', 'Figure', 'figure diagram svg drawing', 'figure', 'openFigLib'],
];

// Each row's insert: the flow of another screen when the page has it, else an empty block of its type.
export function makeInsertActions(ed) {
  return Object.freeze(INSERT_ROWS.map(([icon, label, key, type, flow]) => Object.freeze({
    icon, label, key,
    insert: (at) => (flow && typeof ed.win[flow] === 'function' ? ed.win[flow](at ?? null) : ed.addBlock(type, at ?? null)),
  })));
}

export function installSlash(ed) {
  const { doc, win, h } = ed;
  let state = null;
  let menu = null;
  let choosing = false;

  const plainText = (el) => el.textContent.replace(/\u200b/g, '');

  function ensureMenu() {
    if (menu) return menu;
    // driven from the text block's keys (aria-activedescendant, Tab chooses); focusable so it can scroll
    menu = h('div', { id: 'slashMenu', class: 'slash-menu', role: 'listbox', 'aria-label': 'Insert block', tabindex: '0', hidden: true });
    followPointer(menu, (i) => {
      if (!state || i === state.active) return;
      state.active = i;
      markActive(menu, i, state.editable);
    });
    doc.body.append(menu);
    return menu;
  }

  function draw() {
    const m = ensureMenu();
    m.replaceChildren();
    if (!state.items.length) {
      m.append(h('div', { class: 'sm-empty', text: 'No matching block' }));
      state.editable.removeAttribute('aria-activedescendant');
      return;
    }
    state.items.forEach((it, i) => {
      const row = h('div', { class: 'sm-row' + (i === state.active ? ' on' : ''), role: 'option', id: 'slash-opt-' + i, 'data-index': String(i), 'aria-selected': String(i === state.active) },
        ed.icon(it.icon), h('span', { text: it.label }));
      row.addEventListener('mousedown', (e) => { e.preventDefault(); choose(i); });
      m.append(row);
    });
    state.editable.setAttribute('aria-activedescendant', 'slash-opt-' + state.active);
    revealRow(m, m.querySelector('.sm-row.on'));
  }

  function place(el) {
    const sel = win.getSelection();
    const caret = sel && sel.rangeCount ? sel.getRangeAt(0).getBoundingClientRect() : null;
    const at = slashMenuAt(caret, el.getBoundingClientRect(), win.innerWidth, { x: win.scrollX, y: win.scrollY }, { vh: win.innerHeight, height: menu.offsetHeight });
    menu.style.left = at.left + 'px';
    menu.style.top = at.top + 'px';
  }

  function open(el, block) {
    closeSlashMenu();
    el.textContent = '/';
    ed.placeIn(el, 'end');
    state = { editable: el, block, items: ed.INSERT_ACTIONS.slice(), active: 0 };
    ensureMenu().hidden = false;
    el.setAttribute('aria-controls', 'slashMenu');
    // drawn before it is placed, so its height is known; nothing it draws scrolls the page
    draw();
    place(el);
  }

  function closeSlashMenu() {
    if (!state) return false;
    state.editable.removeAttribute('aria-activedescendant');
    state.editable.removeAttribute('aria-controls');
    state = null;
    if (menu) menu.hidden = true;
    return true;
  }

  function choose(i) {
    const s = state;
    const item = s?.items[i];
    if (!item) return;
    choosing = true;
    try {
      s.block.html = '';
      closeSlashMenu();
      const blocks = ed.state.doc.blocks;
      const at = blocks.indexOf(s.block);
      if (at >= 0) {
        blocks.splice(at, 1);
        ed.renderBlocks();
        item.insert(at);
      } else {
        ed.renderBlocks();
        item.insert(null);
      }
      ed.markDirty();
    } finally {
      choosing = false;
    }
  }

  function wireSlashMenu(el, block) {
    el.addEventListener('keydown', (e) => {
      if (e.defaultPrevented) return;
      if (state && state.editable === el) {
        const n = state.items.length;
        if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          e.preventDefault();
          if (n) state.active = (state.active + (e.key === 'ArrowDown' ? 1 : -1) + n) % n;
          draw();
        } else if (e.key === 'Enter' || e.key === 'Tab') {
          e.preventDefault();
          choose(state.active);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          closeSlashMenu();
        }
        return;
      }
      if (e.key === '/' && !e.metaKey && !e.ctrlKey && !e.altKey && !e.isComposing && !plainText(el).trim()) {
        e.preventDefault();
        open(el, block);
      }
    });
    el.addEventListener('input', () => {
      if (!state || state.editable !== el) return;
      const t = plainText(el);
      if (!t.startsWith('/')) { closeSlashMenu(); return; }
      state.items = filterItems(ed.INSERT_ACTIONS, t.slice(1));
      state.active = keepHighlight(state.active, state.items.length);
      draw();
    });
    el.addEventListener('blur', () => {
      win.setTimeout(() => { if (!choosing && state && state.editable === el) closeSlashMenu(); }, 120);
    });
  }

  Object.assign(ed, { wireSlashMenu, closeSlashMenu, slashOpen: () => !!state });
}

// The editor's chunk: the block canvas and its editors, undo, reordering, the slash menu, the
// command palette and key map, the formatting bar and paste, and the Write section's new-post entry.
import { makeH, makeIcon } from './dom.js';
import { defaults, makeIds } from './model.js';
import { makeHistory } from './commands/history.js';
import { makeSurfaces } from './surfaces.js';
import { installSession, newMeta } from './session/session.js';
import { relTime } from './session/sessionModel.js';
import { installPaste } from './blocks/paste.js';
import { installTextBlocks } from './blocks/textblock.js';
import { installTyping } from './commands/typing.js';
import { installCanvas } from './blocks/canvas.js';
import { installDrag } from './commands/drag.js';
import { installSlash, makeInsertActions } from './commands/slash.js';
import { installPicker } from './blocks/picker.js';
import { installPalette } from './commands/palette.js';
import { installKeys } from './commands/keys.js';
import { installFormat } from './commands/format.js';
import { installMediaTools } from './blocks/mediaTools.js';
import { loadResize } from './blocks/cropEditor.js';
import { EDITOR_CSS, EDITOR_STYLE_ID, MENU_ITEMS, OPTIONAL_TOOLS, editorMarkup } from './view.js';
import { injectStyle } from '../lib/draw.js';
import { installCompanions } from './companions/companions.js';
import { COMPANIONS_CSS, COMPANIONS_STYLE_ID } from './companions/companionsView.js';
import { AI_CSS, AI_STYLE_ID } from './ai/aiView.js';
import { installAiTools } from './ai/aiTools.js';
import { installChat } from './chat/install.js';
import { installFigures } from './figures/install.js';
import { installFigStickers } from './stickers/install.js';
import { installPlayground } from './playground/install.js';
import { installFigDraw } from './draw/install.js';
import { makeCommittedImages, siteOriginOf } from './blocks/committedImages.js';

let mounted = null;

// The screen's own styles, put on the page ahead of its first open (from preload) or at its mount: a
// sheet added as the screen opens restyles the whole page in the frame the post waits for.
function injectStyles(doc) {
  injectStyle(doc, EDITOR_STYLE_ID, EDITOR_CSS);
  injectStyle(doc, COMPANIONS_STYLE_ID, COMPANIONS_CSS);
  injectStyle(doc, AI_STYLE_ID, AI_CSS);
}

// Fetched ahead of the first open (the Posts page asks while the author reads the list): the chunks the
// editor would otherwise start fetching and compiling while the post loads.
export function preload(win) {
  injectStyles(win.document);
  import('./chat/chat.js').catch(() => {});
  loadResize().catch(() => {});
  try { win.__studioWarm?.publishing?.()?.catch?.(() => {}); } catch {}
}

function drawEditor(ed) {
  const { doc } = ed;
  const view = doc.getElementById('v-editor');
  if (!view || doc.getElementById('editorBar')) return;
  const holder = doc.createElement('div');
  holder.innerHTML = editorMarkup(ed.tico);
  // the shell's own back and theme buttons keep their wiring and move into the bar
  const back = doc.getElementById('editorBack');
  const theme = doc.getElementById('themeToggleEditor');
  holder.querySelector('.ed-back-slot').replaceWith(...(back ? [back] : []));
  holder.querySelector('.ed-theme-slot').replaceWith(...(theme ? [theme] : []));
  if (back) back.setAttribute('data-keep-focus', '');
  view.querySelector(':scope > .editor-top')?.remove();
  view.querySelector(':scope > .wrap')?.remove();
  view.append(...holder.childNodes);
}

// Tools, menu items and action buttons of other screens show once the page has them.
function syncTools(ed) {
  const { doc, win } = ed;
  for (const [id, fn] of OPTIONAL_TOOLS) {
    const el = doc.getElementById(id);
    if (el) el.hidden = typeof win[fn] !== 'function';
  }
  for (const menuId of new Set(MENU_ITEMS.map(([m]) => m))) {
    const menu = doc.getElementById(menuId);
    const list = menu?.querySelector('.ed-menu-list');
    if (!list) continue;
    list.replaceChildren();
    for (const [m, fn, label] of MENU_ITEMS) {
      if (m !== menuId || typeof win[fn] !== 'function') continue;
      list.append(ed.h('button', { type: 'button', role: 'menuitem', text: label, onclick: () => win[fn]() }));
    }
    menu.hidden = !list.childElementCount;
  }
}

function wireBar(ed) {
  const { doc, win } = ed;
  const $ = (id) => doc.getElementById(id);
  const on = (id, fn) => $(id)?.addEventListener('click', fn);
  on('undoBtn', () => ed.undoBlocks());
  on('redoBtn', () => ed.redoBlocks());
  on('focusBtn', () => ed.toggleFocusMode());
  on('focusExitBtn', () => ed.setFocusMode(false));
  on('cmdkBtn', () => ed.openCmdk());
  on('addBlockEnd', () => ed.openPicker(null, $('addBlockEnd')));
  on('importMdBtn', () => ed.openMarkdownImport());
  for (const [id, fn] of OPTIONAL_TOOLS) on(id, () => win[fn]?.());
  for (const m of doc.querySelectorAll('#editorBar .ed-menu')) ed.wireMenu(m);
  ed.refreshUndo = () => {
    const u = $('undoBtn');
    const r = $('redoBtn');
    if (u) u.disabled = !ed.history.canUndo;
    if (r) r.disabled = !ed.history.canRedo;
  };
  ed.afterRender = () => ed.refreshUndo();
}

export function createEditor(context) {
  const { doc, win } = context;
  const h = makeH(doc);
  const ids = makeIds();
  const state = { doc: { version: 1, blocks: [] }, meta: newMeta(), selectedId: null, slug: null };
  // relTime: the session's ages, lent to the rooms that show one (Chat's recap, Draw's restore note)
  const ed = {
    ...context, h, ids, state, icon: makeIcon(doc, context.tico), mkId: ids.mkId, relTime,
  };
  ed.history = makeHistory({ getBlocks: () => state.doc?.blocks, setBlocks: (b, where) => { state.doc.blocks = b; ed.restoredWhere = where; } });
  ed.surfaces = makeSurfaces({ doc, win, layers: context.layers, h });
  ed.committedImages = makeCommittedImages({
    gh: () => win.__studioGh,
    siteOrigin: async () => siteOriginOf((await context.siteCache?.ensureSiteCfg?.())?.url),
    URL: win.URL, Blob: win.Blob, atob: (s) => win.atob(s),
  });
  installSession(ed);
  installPaste(ed);
  installTextBlocks(ed);
  installTyping(ed);
  installCanvas(ed);
  installDrag(ed);
  installSlash(ed);
  ed.INSERT_ACTIONS = makeInsertActions(ed);
  installPicker(ed);
  installPalette(ed);
  installKeys(ed);
  installFormat(ed);
  return ed;
}

export function mount(context) {
  if (mounted) return mounted;
  const { doc, win } = context;
  injectStyles(doc);
  const ed = createEditor(context);
  drawEditor(ed);
  wireBar(ed);
  const companions = installCompanions(ed);
  const aiTools = installAiTools(ed);
  const chat = installChat(ed);
  const figures = installFigures(ed);
  const figStickers = installFigStickers(ed);
  const playground = installPlayground(ed);
  const figDraw = installFigDraw(ed);
  ed.wireCanvas();
  ed.wireTitle();
  syncTools(ed);
  // the rails take their columns only when other screens have put something in them
  const grid = doc.getElementById('editorGrid');
  const syncRails = () => {
    grid?.classList.toggle('has-rail', !!doc.getElementById('settingsRail')?.childElementCount);
    grid?.classList.toggle('has-rough', !!doc.getElementById('roughRail')?.childElementCount);
  };
  const rails = new win.MutationObserver(syncRails);
  for (const id of ['settingsRail', 'roughRail']) { const el = doc.getElementById(id); if (el) rails.observe(el, { childList: true }); }
  syncRails();
  // tools of screens that load later appear the next time the editor is shown
  new win.MutationObserver(() => {
    if (!doc.getElementById('v-editor')?.classList.contains('on')) return;
    syncTools(ed);
    ed.warmPublishing?.();
  })
    .observe(doc.getElementById('v-editor'), { attributes: true, attributeFilter: ['class'] });
  const mediaTools = installMediaTools(ed);
  ed.renderBlocks();

  // The open post for the screens around the editor: read, replaced whole, or spliced.
  Object.defineProperty(win, 'doc', {
    configurable: true,
    get: () => ed.state.doc,
    set: (d) => { ed.state.doc = d && Array.isArray(d.blocks) ? d : { version: 1, blocks: [] }; ed.ids.raisePast(ed.state.doc.blocks); },
  });
  Object.defineProperty(win, 'meta', { configurable: true, get: () => ed.state.meta, set: (m) => { ed.state.meta = m && typeof m === 'object' ? m : newMeta(); } });
  Object.defineProperty(win, 'selectedId', { configurable: true, get: () => ed.state.selectedId });

  mounted = {
    ...companions,
    ...aiTools,
    ...chat,
    ...figures,
    ...figStickers,
    ...playground,
    ...figDraw,
    renderBlocks: ed.renderBlocks, rerenderBlock: ed.rerenderBlock, blockEditor: ed.blockEditor, renderBlockEl: ed.renderBlockEl,
    selectBlock: ed.selectBlock, addBlock: ed.addBlock, moveBlock: ed.moveBlock, deleteBlock: ed.deleteBlock,
    bulkAddImageBlocks: ed.bulkAddImageBlocks, mkId: ed.mkId, defaults,
    pushHistory: ed.pushHistory, undoBlocks: ed.undoBlocks, redoBlocks: ed.redoBlocks,
    openPicker: ed.openPicker, closePicker: ed.closePicker, openTemplatePicker: ed.openTemplatePicker, chooseTemplate: ed.chooseTemplate,
    importMarkdownText: ed.importMarkdownText, looksLikeMarkdown: ed.looksLikeMarkdown, sanitiseHtml: ed.sanitiseHtml,
    INSERT_ACTIONS: ed.INSERT_ACTIONS, wireSlashMenu: ed.wireSlashMenu, closeSlashMenu: ed.closeSlashMenu,
    openCmdk: ed.openCmdk, closeCmdk: ed.closeCmdk, toggleFocusMode: ed.toggleFocusMode,
    wrapInlineCode: ed.wrapInlineCode, openLinkPopover: ed.openLinkPopover, closeLinkPopover: ed.closeLinkPopover,
    maybeAutoformat: ed.maybeAutoformat, placeCaretEnd: ed.placeCaretEnd,
    markDirty: ed.markDirty, setSaveState: ed.setSaveState, updateWordCount: ed.updateWordCount, editorTakeUp: ed.takeUp,
    startNewPost: ed.startNewPost, openNewPost: ed.openNewPost, enterNewPost: ed.enterNewPost,
    ...mediaTools,
    ...ed.sessionApi,
  };
  return mounted;
}

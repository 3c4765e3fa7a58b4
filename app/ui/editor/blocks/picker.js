// The block picker (a popover on wide screens with a fine pointer, else a bottom sheet), the
// new-post template picker and the markdown import sheet.
import { guideify, pickerPopover } from '../model.js';

// Tiles: [icon, label, block type or flow]. A flow of another screen shows only when the page has it.
const TILES = [
  ['align-left', 'Text', 'text'], ['heading', 'Heading', 'heading'], ['photo', 'Image', 'image'], ['quote', 'Quote', 'quote'],
  ['library-photo', 'Gallery', 'gallery'], ['palette', 'Illustrations', null, 'openIllustrationPicker'],
  ['video', 'Video', 'video', 'openVideoInsert'], ['brand-youtube', 'Embed (YouTube/Vimeo)', 'embed'], ['table', 'Table', 'table'],
  ['terminal-2', 'Interactive code', 'playground'], ['wand', 'Interactive block', 'playground', 'openTplLib'],
  ['chart-dots', 'Figure', 'figure', 'openFigLib'], ['separator', 'Divider', 'divider'],
];

// Sheets of other screens the picker closes before it opens.
const OTHER_SHEETS = ['closeAiDraft', 'closeStructureNotes', 'closePreviewSheet', 'closeInteractiveLibrary', 'closeFigureLibrary'];

export function installPicker(ed) {
  const { win, h, api, surfaces } = ed;
  let insertAt = null;

  const picker = surfaces.sheet({ id: 'blockPicker', title: 'Add a block' });
  const templates = surfaces.sheet({ id: 'templatePicker', title: 'Start a new post' });
  const mdImport = surfaces.sheet({ id: 'mdImportSheet', title: 'Import Markdown' });

  const closeOthers = () => { for (const fn of OTHER_SHEETS) { try { win[fn]?.(); } catch {} } };

  function tiles() {
    const grid = h('div', { class: 'bp-grid' });
    for (const [icon, label, type, flow] of TILES) {
      const hasFlow = flow && typeof win[flow] === 'function';
      if (!type && !hasFlow) continue;
      grid.append(h('button', {
        type: 'button', class: 'bp-tile', 'data-type': type || flow,
        onclick: () => {
          const at = insertAt;
          closePicker();
          if (hasFlow) win[flow](at);
          else ed.addBlock(type, at);
        },
      }, h('span', { class: 'bp-ico' }, ed.icon(icon)), h('span', { text: label })));
    }
    return grid;
  }

  function openPicker(at, anchor) {
    closeOthers();
    templates.close();
    insertAt = at == null ? null : at;
    picker.body.replaceChildren(tiles());
    const wide = win.matchMedia?.('(min-width:900px) and (pointer:fine)').matches;
    const popover = anchor && wide ? pickerPopover(anchor.getBoundingClientRect(), win.innerWidth, win.innerHeight) : null;
    picker.open({ popover });
  }

  const closePicker = () => picker.close();

  // ---- new-post template picker ----

  let templateList = null;

  async function openTemplatePicker() {
    closePicker();
    closeOthers();
    templates.body.replaceChildren(h('p', { class: 'sub', role: 'status', text: 'Loading templates…' }));
    templates.open();
    let list;
    try {
      list = await api('/templates');
    } catch {
      list = null;
    }
    if (!templates.isOpen) return;
    templateList = Array.isArray(list) ? list : [];
    if (!templateList.length) {
      templates.close();
      ed.startNewPost();
      return;
    }
    const grid = h('div', { class: 'tp-grid' });
    for (const t of templateList) {
      grid.append(h('button', { type: 'button', class: 'tp-card', 'data-template': String(t?.id ?? ''), onclick: () => chooseTemplate(t?.id) },
        h('b', { text: String(t?.name || t?.id || 'Template') }), t?.description ? h('span', { class: 'sub', text: String(t.description) }) : null));
    }
    templates.body.replaceChildren(grid);
  }

  function chooseTemplate(id) {
    templates.close();
    const t = (templateList || []).find((x) => x && x.id === id);
    if (!t || !t.doc || !Array.isArray(t.doc.blocks)) return ed.startNewPost();
    const seed = JSON.parse(JSON.stringify(t.doc));
    seed.version = 1;
    seed.blocks = seed.blocks.filter((b) => b && typeof b === 'object').map((b) => guideify({ ...b, id: ed.mkId() }));
    const loose = seed.blocks.findIndex((b) => b.type === 'playground' && !b.template?.familyId);
    if (loose >= 0) seed.blocks.splice(loose, 1);
    const started = ed.startNewPost(seed);
    if (loose >= 0 && typeof win.openInteractiveLibrary === 'function') Promise.resolve(started).then(() => win.openInteractiveLibrary(loose));
    return started;
  }

  // ---- markdown import sheet ----

  function openMarkdownImport() {
    closePicker();
    const ta = h('textarea', { class: 'md-input', rows: '10', placeholder: 'Paste Markdown — headings, paragraphs, lists, quotes, code and tables become blocks. Works offline.', 'aria-label': 'Markdown to import', spellcheck: 'false' });
    const status = h('p', { class: 'msg', id: 'mdImportMsg', role: 'status' });
    const go = h('button', { type: 'button', class: 'btn', text: 'Import as blocks' });
    go.addEventListener('click', async () => {
      if (!ta.value.trim()) { ed.msg('mdImportMsg', 'Paste some Markdown first.', 'err'); return; }
      ed.msg('mdImportMsg', 'Importing…', 'busy');
      ed.setBusy(go, true);
      const n = await ed.importMarkdownText(ta.value, ed.state.selectedId);
      ed.setBusy(go, false);
      if (n) mdImport.close();
      else ed.msg('mdImportMsg', 'Nothing usable to import.', 'err');
    });
    mdImport.body.replaceChildren(ta, status, h('div', { class: 'btn-row md-acts' }, go));
    mdImport.open();
  }

  Object.assign(ed, { openPicker, closePicker, openTemplatePicker, chooseTemplate, openMarkdownImport, closeTemplatePicker: () => templates.close() });
}

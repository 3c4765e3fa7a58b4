// What reaches a text block from outside: the page's sanitiser, markdown imported as blocks, and
// every paste or drop cleaned before it lands.
import { regexStripFallback } from '../../../../src/lib/sanitiseText.js';
import { grouped, isBlankHtml, isPlayerFrame, looksLikeMarkdown, placeImported, trimBlankLines, withoutFrontMatter } from '../model.js';
import { paragraphsOf } from './inlineHtml.js';
import { LARGE_PASTE, htmlParts, markdownParts } from './pasteParts.js';
import { makeBusy } from './busy.js';

export const IMPORT_TYPES = new Set(['heading', 'text', 'quote', 'divider', 'image', 'raw', 'table', 'embed']);

// The engine's sanitiser when it is there, else the same rules in the page.
const KEPT_RESULTS = 20000;

export function makeSanitiseHtml(win) {
  // the same markup always cleans the same way: a canvas drawn again reuses what it cleaned before
  const kept = new Map();
  let keptBy = null;
  return function sanitiseHtml(html) {
    const text = html == null ? '' : String(html);
    const engine = win.__studioSanitise;
    if (typeof engine === 'function') {
      if (keptBy !== engine || kept.size >= KEPT_RESULTS) {
        kept.clear();
        keptBy = engine;
      }
      const known = kept.get(text);
      if (known !== undefined) return known;
      try {
        const out = String(engine(text) ?? '');
        kept.set(text, out);
        return out;
      } catch {}
    }
    try {
      return regexStripFallback(text);
    } catch {
      return '';
    }
  };
}

export function installPaste(ed) {
  const { doc, win, api, toast } = ed;
  ed.sanitiseHtml = makeSanitiseHtml(win);

  // Markdown inserted as blocks after the anchor (replacing it when it is an empty text block).
  async function importMarkdownText(text, afterId) {
    const markdown = trimBlankLines(withoutFrontMatter(trimBlankLines(text)));
    if (!markdown.trim()) return 0;
    let answer;
    try {
      answer = await api('/md-to-blocks', { method: 'POST', body: { markdown } });
    } catch (err) {
      toast('Could not import: ' + String(err?.message || err));
      return 0;
    }
    const got = Array.isArray(answer?.blocks) ? answer.blocks : Array.isArray(answer?.doc?.blocks) ? answer.doc.blocks : [];
    const blocks = got.filter((b) => b && IMPORT_TYPES.has(b.type)).map((b) => ({ ...b, id: ed.mkId() }));
    if (!blocks.length) {
      toast('Nothing to import.');
      return 0;
    }
    insertBlocks(blocks, afterId);
    toast('Imported ' + blocks.length + ' block' + (blocks.length === 1 ? '' : 's'));
    return blocks.length;
  }

  function insertBlocks(blocks, afterId) {
    const placed = placeImported(ed.state.doc.blocks, blocks, afterId);
    ed.state.doc.blocks = placed.blocks;
    ed.state.selectedId = blocks[0].id;
    ed.renderBlocks();
    ed.markDirty();
    ed.focusBlock(blocks[blocks.length - 1].id, 'end');
  }

  // Inline HTML at the caret of an editable.
  function insertAtCaret(el, html) {
    el.focus();
    const sel = win.getSelection();
    if (!sel.rangeCount || !el.contains(sel.getRangeAt(0).startContainer)) ed.placeIn(el, 'end');
    const range = sel.getRangeAt(0);
    range.deleteContents();
    const frag = range.createContextualFragment(html);
    const last = frag.lastChild;
    range.insertNode(frag);
    if (last) {
      range.setStartAfter(last);
      range.collapse(true);
      sel.removeAllRanges();
      sel.addRange(range);
    }
  }

  // ---- large pastes: cleaned a part at a time, the page answering between parts ----

  const nextTask = () => new Promise((r) => win.setTimeout(r, 0));
  const afterPaint = () => new Promise((r) => win.requestAnimationFrame(() => win.setTimeout(r, 0)));
  let workLine = null;
  let workHide = null;
  function workStatus() {
    if (workLine?.isConnected) return workLine;
    workLine = ed.h('p', { id: 'edWork', class: 'ed-work', role: 'status', hidden: true });
    (doc.getElementById('v-editor') || doc.body).append(workLine);
    return workLine;
  }

  const linesAsHtml = (t) => String(t ?? '').split(/\r?\n+/).map((l) => '<p>' + l.replace(/&/g, '&amp;').replace(/</g, '&lt;') + '</p>').join('');
  const blockOf = (p) => (p.heading
    ? { id: ed.mkId(), type: 'heading', level: Math.min(4, Math.max(2, p.heading)), text: doc.createRange().createContextualFragment(p.html).textContent }
    : { id: ed.mkId(), type: 'text', html: p.html });

  // The blocks of each part, in order; markdown through the engine's import, HTML through the sanitiser.
  async function partsToBlocks(parts, markdown, busy) {
    const made = [];
    for (const [i, part] of parts.entries()) {
      busy.update('Cleaning the pasted text — part ' + (i + 1) + ' of ' + parts.length + '…');
      if (markdown) {
        const answer = await api('/md-to-blocks', { method: 'POST', body: { markdown: part } });
        const got = Array.isArray(answer?.blocks) ? answer.blocks : Array.isArray(answer?.doc?.blocks) ? answer.doc.blocks : [];
        made.push(...got.filter((b) => b && IMPORT_TYPES.has(b.type)).map((b) => ({ ...b, id: ed.mkId() })));
      } else {
        made.push(...paragraphsOf(part, { doc, sanitise: ed.sanitiseHtml }).map(blockOf));
      }
      await nextTask();
    }
    return made;
  }

  // What the author types meanwhile stays: the blocks go in after the anchor as the document holds it then.
  async function landLarge(block, { html, text }) {
    const status = workStatus();
    win.clearTimeout(workHide);
    const busy = makeBusy({ win, status, delay: 0 });
    busy.start('Cleaning the pasted text…');
    let made;
    try {
      await afterPaint();
      const markdown = looksLikeMarkdown(text);
      const source = html || linesAsHtml(text);
      const parts = markdown ? markdownParts(text) : htmlParts(source, { doc });
      made = await partsToBlocks(parts, markdown, busy);
    } catch (err) {
      busy.end('');
      toast('Could not paste: ' + String(err?.message || err));
      return 0;
    }
    if (!made.length) { busy.end(''); toast('Nothing to paste.'); return 0; }
    ed.pushHistory();
    insertBlocks(made, ed.state.doc.blocks.some((b) => b && b.id === block.id) ? block.id : null);
    busy.end('Pasted ' + grouped(made.length) + ' block' + (made.length === 1 ? '' : 's') + '.');
    workHide = win.setTimeout(() => { status.hidden = true; }, 4000);
    return made.length;
  }

  const plain = (t) => String(t ?? '').replace(/\r\n?/g, '\n').replace(/\s*\n\s*/g, ' ');

  // Text of several paragraphs becomes blocks after this one; one paragraph goes in at the caret.
  function land(e, block, el, { html, text }) {
    const markdownOk = block.type === 'text';
    if (markdownOk && Math.max(html?.length || 0, text?.length || 0) > LARGE_PASTE) {
      e.preventDefault();
      ed.syncEditable(el, block);
      landLarge(block, { html, text });
      return;
    }
    if (markdownOk && (looksLikeMarkdown(text) || isPlayerFrame(text))) {
      e.preventDefault();
      ed.syncEditable(el, block);
      importMarkdownText(text, block.id);
      return;
    }
    e.preventDefault();
    const paras = html ? paragraphsOf(html, { doc, sanitise: ed.sanitiseHtml }) : [];
    if (paras.length > 1 && markdownOk) {
      const made = paras.map((p) => (p.heading
        ? { id: ed.mkId(), type: 'heading', level: Math.min(4, Math.max(2, p.heading)), text: doc.createRange().createContextualFragment(p.html).textContent }
        : { id: ed.mkId(), type: 'text', html: p.html }));
      ed.syncEditable(el, block);
      ed.pushHistory();
      insertBlocks(made, block.id);
      return;
    }
    const inline = paras.length ? paras.map((p) => p.html).join(' ') : '';
    if (inline) insertAtCaret(el, inline);
    else if (text) doc.execCommand('insertText', false, plain(text)) || insertAtCaret(el, plain(text).replace(/&/g, '&amp;').replace(/</g, '&lt;'));
    ed.syncEditable(el, block);
  }

  ed.onPaste = (e, block, el) => {
    const data = e.clipboardData;
    if (!data) return;
    land(e, block, el, { html: data.getData('text/html'), text: data.getData('text/plain') });
  };

  // Text dragged within the editor is moved by the browser; what comes from elsewhere is cleaned.
  let innerDrag = false;
  doc.addEventListener('dragstart', (e) => { innerDrag = !!e.target?.parentElement?.closest?.('#blockList') || !!e.target?.closest?.('#blockList'); });
  doc.addEventListener('dragend', () => { innerDrag = false; });

  // Dropped files and foreign markup never land raw; dropped text is pasted the same way.
  ed.onDrop = (e, block, el) => {
    const data = e.dataTransfer;
    if (!data || (innerDrag && !data.files?.length)) return;
    if (data.files && data.files.length) {
      e.preventDefault();
      const images = [...data.files].filter((f) => /^image\//.test(f.type));
      if (images.length) ed.bulkAddImageBlocks(images, block);
      return;
    }
    const pos = doc.caretRangeFromPoint?.(e.clientX, e.clientY);
    if (pos && el.contains(pos.startContainer)) {
      const sel = win.getSelection();
      sel.removeAllRanges();
      sel.addRange(pos);
    }
    land(e, block, el, { html: data.getData('text/html'), text: data.getData('text/plain') });
  };

  Object.assign(ed, { importMarkdownText, looksLikeMarkdown, insertBlocks, isBlankHtml, landLarge });
}

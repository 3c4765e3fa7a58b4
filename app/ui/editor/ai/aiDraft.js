// The draft sheet (one block drafted from an instruction, with opening hooks) and the structure-notes
// sheet (rough notes turned into blocks). Answers land only in the post and block they were asked for.
import { inlineMdToHtml } from '../../../../src/lib/blocks/inline.js';
import { dropHidden } from '../../../../src/lib/shownMarkup.js';

export const TONES = [['professional', 'Professional'], ['wry', 'Wry'], ['plain', 'Plain'], ['playful', 'Playful']];
export const LENGTHS = [['short', 'Short'], ['medium', 'Medium'], ['long', 'Long']];
export const STRUCTURE_TYPES = new Set(['heading', 'text', 'quote', 'divider', 'image', 'raw']);

const escapeHtml = (s) => s.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

// Plain text as editor HTML: paragraphs at blank lines, single line breaks kept.
export function textToHtml(text) {
  return String(text ?? '').trim().split(/\n{2,}/).filter((p) => p.trim())
    .map((p) => escapeHtml(p.trim()).replace(/\r?\n/g, '<br>')).join('<br><br>');
}

const isBlankHtml = (html) => !dropHidden(html).replace(/<br\s*\/?>/gi, '').replace(/&nbsp;/g, ' ').replace(/<[^>]*>/g, '').trim();

// The block's content with the drafted text: replacing an empty block, else appended after it.
export function withDraft(html, post) {
  const add = textToHtml(post);
  if (isBlankHtml(html)) return add;
  return String(html).replace(/(<br\s*\/?>|\s)+$/i, '') + '<br><br>' + add;
}

// The engine's structure blocks in the editor's shape, with fresh ids; unknown types dropped.
export function structureBlocks(blocks, mkId, imageDefaults = {}) {
  return (Array.isArray(blocks) ? blocks : []).filter((b) => b && STRUCTURE_TYPES.has(b.type)).map((b) => {
    const id = mkId();
    if (b.type === 'heading') return { id, type: 'heading', level: Number(b.level) || 2, text: String(b.text ?? '') };
    if (b.type === 'text' || b.type === 'quote') {
      const html = inlineMdToHtml(String(b.html ?? b.text ?? ''));
      return b.type === 'quote' ? { id, type: 'quote', html, cite: String(b.cite ?? '') } : { id, type: 'text', html };
    }
    if (b.type === 'image') return { ...imageDefaults, ...b, id };
    if (b.type === 'raw') return { id, type: 'raw', html: String(b.html ?? '') };
    return { id, type: 'divider' };
  });
}

const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');

export function installAiDraft(ed, kit) {
  const { h, api, toast } = ed;

  // ---- draft sheet ----
  const draft = ed.surfaces.sheet({ id: 'aiDraftSheet', title: '✦ Draft with AI' });
  const state = { blockId: null, tone: 'professional', length: 'medium', busy: false };
  const seg = (label, list, key) => {
    const group = h('div', { class: 'seg ai-seg', role: 'group', 'aria-label': label });
    for (const [value, word] of list) {
      const b = h('button', { type: 'button', 'data-value': value, 'aria-pressed': String(state[key] === value), text: word });
      b.addEventListener('click', () => {
        state[key] = value;
        for (const o of group.children) o.setAttribute('aria-pressed', String(o === b));
      });
      group.append(b);
    }
    return h('div', { class: 'be-field' }, h('span', { class: 'label', text: label }), group);
  };
  const what = h('p', { class: 'sub ai-what' });
  const idea = h('input', { type: 'text', id: 'aiDraftIdea', placeholder: 'What should this block say?', 'aria-label': 'Instruction for the draft', autocomplete: 'off' });
  const go = h('button', { type: 'button', class: 'btn', id: 'aiDraftGo', text: 'Draft' });
  const line = h('p', { class: 'msg ai-msg', id: 'aiDraftMsg', role: 'status', hidden: true });
  const hooks = h('div', { class: 'ai-hooks', id: 'aiDraftHooks' });
  draft.body.append(what, idea, seg('Tone', TONES, 'tone'), seg('Length', LENGTHS, 'length'), line, hooks, h('div', { class: 'btn-row md-acts' }, go));
  go.addEventListener('click', () => doAiDraft());
  idea.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); doAiDraft(); } });

  const blockById = (id) => ed.state.doc.blocks.find((b) => b && b.id === id) || null;

  function openAiDraft(blockId, instruction) {
    ed.surfaces.closeAll();
    let id = blockId ?? ed.state.selectedId;
    if (!blockById(id) || blockById(id).type !== 'text') id = ed.addBlock('text')?.id ?? ed.state.selectedId;
    state.blockId = id;
    kit.say(line, '');
    hooks.replaceChildren();
    idea.value = instruction ? String(instruction) : '';
    what.textContent = isBlankHtml(blockById(id)?.html) ? 'This block is empty — the draft will fill it.' : 'This block has text — the draft will be appended below it.';
    draft.open();
    setTimeout(() => idea.focus(), 80);
  }

  function addHook(hook, blockId) {
    const block = blockById(blockId);
    if (!block) { kit.say(line, 'That block is no longer here.', 'err'); return; }
    ed.pushHistory();
    block.html = textToHtml(hook) + '<br><br>' + String(block.html ?? '');
    ed.rerenderBlock(block);
    ed.markDirty();
    toast('Hook added');
    draft.close();
  }

  async function doAiDraft() {
    if (state.busy) return;
    const text = idea.value.trim();
    if (!text) { kit.say(line, 'Type an instruction first.', 'err'); return; }
    const bound = kit.bind(state.blockId);
    const blockId = state.blockId;
    // asked in chat mode, the draft arrives as a suggestion of the conversation, whatever the mode then
    const asChat = typeof ed.win.isChatMode === 'function' && ed.win.isChatMode();
    state.busy = true;
    go.disabled = true;
    go.textContent = 'Drafting…';
    kit.say(line, '');
    try {
      const answer = await api('/ai/draft', { method: 'POST', body: { idea: text, tone: state.tone, length: state.length } });
      if (!bound.postOpen()) { draft.close(); toast('The draft arrived after you left that post — nothing was changed.'); return; }
      if (asChat) {
        await ed.win.addDraftTurn?.({ text: String(answer?.post || ''), instruction: text, blockId });
        draft.close();
        toast('Draft ready — Accept it to add it to the post');
        return;
      }
      const block = bound.block();
      if (!block) { kit.say(line, 'That block is no longer here.', 'err'); return; }
      ed.pushHistory();
      block.html = withDraft(block.html, String(answer?.post || ''));
      ed.rerenderBlock(block);
      ed.markDirty();
      const list = (Array.isArray(answer?.hooks) ? answer.hooks : []).filter((x) => String(x).trim()).slice(0, 3);
      if (!list.length) { draft.close(); toast('Draft inserted'); return; }
      hooks.replaceChildren(...list.map((hk) => h('button', { type: 'button', class: 'be-chipbtn ai-hook', text: '↑ ' + hk, onclick: () => addHook(hk, blockId) })));
      kit.say(line, 'Drafted. Tap a hook to add an opening line, or close.', 'ok');
    } catch (err) {
      if (bound.postOpen()) kit.fail(line, err, { fallback: 'The draft failed — try again.' });
    } finally {
      state.busy = false;
      go.disabled = false;
      go.textContent = 'Draft';
    }
  }

  // ---- structure notes ----
  const structure = ed.surfaces.sheet({ id: 'aiStructureSheet', title: '✦ Structure notes' });
  const notes = h('textarea', { id: 'aiStructureNotes', rows: '9', placeholder: 'Paste rough notes — I\'ll turn them into headings and paragraphs in your voice', 'aria-label': 'Rough notes' });
  const sgo = h('button', { type: 'button', class: 'btn', id: 'aiStructureGo', text: 'Structure' });
  const sline = h('p', { class: 'msg ai-msg', id: 'aiStructureMsg', role: 'status', hidden: true });
  structure.body.append(notes, sline, h('div', { class: 'btn-row md-acts' }, sgo));
  sgo.addEventListener('click', () => doStructure());
  let structuring = false;

  function openStructure() {
    ed.surfaces.closeAll();
    kit.say(sline, '');
    structure.open();
    setTimeout(() => notes.focus(), 80);
  }

  async function doStructure() {
    if (structuring) return;
    const text = notes.value.trim();
    if (!text) { kit.say(sline, 'Paste some notes first.', 'err'); return; }
    const bound = kit.bind();
    structuring = true;
    sgo.disabled = true;
    sgo.textContent = 'Structuring…';
    kit.say(sline, 'Structuring…', 'busy');
    try {
      const answer = await api('/ai/structure', { method: 'POST', body: { notes: text } });
      if (!bound.postOpen()) {
        kit.say(sline, 'The notes came back after you left that post — nothing was added. Your notes are still here.', 'err');
        toast('Structure notes: you left that post — nothing was added');
        return;
      }
      const made = structureBlocks(answer?.blocks ?? answer?.doc?.blocks, ed.mkId, { alt: '', caption: '', placement: 'standard' });
      if (!made.length) { kit.say(sline, 'Nothing usable came back — try more detail.', 'err'); return; }
      ed.pushHistory();
      ed.state.doc.blocks.push(...made);
      ed.renderBlocks();
      ed.markDirty();
      notes.value = '';
      structure.close();
      toast('Added ' + plural(made.length, 'block'));
    } catch (err) {
      kit.fail(sline, err, { fallback: 'Structuring failed — try again.' });
    } finally {
      structuring = false;
      sgo.disabled = false;
      sgo.textContent = 'Structure';
    }
  }

  return { openAiDraft, doAiDraft, openStructure, doStructure, openStructureNotes: openStructure };
}

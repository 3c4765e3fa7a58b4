// The playground block's editor on the canvas: for a block built from a family, its inline fields
// (rebuilt 300 ms after the last change), "✎ Edit fields", "✦ Adjust with AI" and the code behind a
// toggle; for any other, the code fields. Placement and a sandboxed preview below.
import { renderSchemaNode, collectInlineFields } from '../../lib/schemaForm.js';
import { tplLibSrcdoc } from '../../lib/pgPreview.js';
import { buildPlacementGrid } from '../../lib/placementGrid.js';
import { loadCatalogue, cachedCatalogue, familyById } from './catalogue.js';
import { startParams, freeWidgetId, aiFailureText, AI_TEXT } from './model.js';
import { NO_KEY_TEXT } from '../ai/aiKit.js';

const REBUILD_MS = 300;
const CODE_MS = 150;
export const ADJUST_PROMPT = Object.freeze({
  title: '✦ Adjust with AI',
  text: 'e.g. "make the range 0–200", "add a second curve", "label the axis in mmHg", "make the verdict wittier"',
  placeholder: 'What should change?',
  okText: 'Adjust',
});

export function makeBlockEditor(ed, { openTplLibForEdit }) {
  const { doc, win, h, api, toast } = ed;
  const dirty = () => ed.markDirty();
  const blocks = () => ed.state.doc.blocks;
  const live = (b) => blocks().includes(b);
  let seq = 0;

  function codeField(b, key, label, placeholder, onInput) {
    const id = 'pgc-' + (++seq);
    const ta = h('textarea', {
      id, class: 'be-code', rows: String(Math.min(14, Math.max(4, String(b[key]).split('\n').length))), placeholder,
      spellcheck: 'false', autocapitalize: 'off', autocomplete: 'off', autocorrect: 'off', value: b[key],
    });
    ta.addEventListener('input', () => { b[key] = ta.value; dirty(); onInput(); });
    return h('div', { class: 'be-field' }, h('label', { for: id, text: label }), ta);
  }

  function previewPart(b) {
    const host = h('div', { class: 'be-pg-preview', hidden: true });
    const note = h('p', { class: 'sub be-pg-note', text: 'Preview is approximate; the site applies full styling on publish. Previews cannot load external resources.' });
    const toggle = h('button', { type: 'button', class: 'be-chipbtn be-pg-toggle', 'aria-expanded': 'false', text: '▸ Preview' });
    const run = h('button', { type: 'button', class: 'be-chipbtn be-pg-run', hidden: true, text: '↻ Run / refresh' });
    const render = () => {
      const frame = h('iframe', { class: 'be-pg-frame', title: 'Playground preview', sandbox: 'allow-scripts' });
      frame.srcdoc = tplLibSrcdoc(b);
      host.replaceChildren(frame, note);
    };
    const open = () => !host.hidden;
    toggle.addEventListener('click', () => {
      const on = host.hidden;
      host.hidden = !on;
      run.hidden = !on;
      toggle.classList.toggle('on', on);
      toggle.setAttribute('aria-expanded', String(on));
      toggle.textContent = on ? '▾ Hide preview' : '▸ Preview';
      if (on) render();
      else host.replaceChildren();
    });
    run.addEventListener('click', render);
    let timer = 0;
    const refresh = (ms = 0) => {
      if (!open()) return;
      win.clearTimeout(timer);
      timer = win.setTimeout(render, ms);
    };
    return { el: h('div', { class: 'be-pg-prev' }, h('div', { class: 'be-row be-pg-bar' }, toggle, run), host), refresh };
  }

  // The inline fields of a family-built block, bound to its stored params.
  function inlineFields(b, box, preview) {
    const f = familyById(b.template.familyId);
    if (!f) return;
    // the fields show the stored params over the defaults; the block takes them at the first edit
    const params = startParams(f.paramsSchema, b.template.params);
    const props = f.paramsSchema?.properties || {};
    let timer = 0;
    const rebuild = () => {
      win.clearTimeout(timer);
      timer = win.setTimeout(async () => {
        try {
          const res = await api('/playgrounds/build', { method: 'POST', body: { familyId: f.id, params, domId: b.domId } });
          if (!res?.block || !live(b)) return;
          Object.assign(b, { html: res.block.html, css: res.block.css, js: res.block.js, domId: res.block.domId || b.domId });
          dirty();
          preview.refresh();
        } catch {}
      }, REBUILD_MS);
    };
    const edited = () => { b.template.params = params; dirty(); rebuild(); };
    const ctx = { preview: edited, rebuild: () => { edited(); ed.renderBlocks(); } };
    const fields = collectInlineFields(f.paramsSchema).filter((k) => props[k])
      .map((k) => renderSchemaNode(props[k], params, k, ctx, doc));
    box.replaceChildren(...fields, h('button', { type: 'button', class: 'be-chipbtn be-pg-more', text: '▸ More settings…', onclick: () => openTplLibForEdit(b) }));
  }

  async function adjust(b, btn) {
    const instruction = await ed.zundPrompt?.(ADJUST_PROMPT);
    if (instruction == null || !instruction.trim()) return;
    const label = btn.textContent;
    btn.disabled = true;
    btn.textContent = '✦ Adjusting…';
    try {
      const r = await api('/playgrounds/tweak', {
        method: 'POST', body: { familyId: b.template.familyId, params: b.template.params || {}, instruction: instruction.trim() },
      });
      if (!r?.block || !live(b)) return;
      const params = r.params && typeof r.params === 'object' ? r.params : b.template.params;
      let built = r.block;
      // the engine names the widget after its params: two equal widgets would share an id
      const id = freeWidgetId(built.domId, blocks(), b);
      if (id !== built.domId) {
        built = (await api('/playgrounds/build', { method: 'POST', body: { familyId: b.template.familyId, params, domId: id } }))?.block;
        if (!built || !live(b)) return;
      }
      ed.pushHistory();
      Object.assign(b, { html: built.html, css: built.css, js: built.js, domId: built.domId });
      b.template = { familyId: b.template.familyId, params };
      ed.renderBlocks();
      dirty();
      toast('Interactive adjusted ✓');
    } catch (err) {
      const { kind, text } = aiFailureText(err, { fallback: 'Could not adjust that — try rephrasing.' });
      const alone = { nokey: NO_KEY_TEXT, busy: AI_TEXT.busy + '.', badkey: AI_TEXT.badKeyAlone };
      toast('AI: ' + (alone[kind] || text));
    } finally {
      btn.disabled = false;
      btn.textContent = label;
    }
  }

  function edPlayground(b) {
    if (typeof b.html !== 'string') b.html = '';
    if (typeof b.js !== 'string') b.js = '';
    if (!b.placement) b.placement = 'standard';
    const preview = previewPart(b);
    const code = h('div', { class: 'be-pg-code' },
      codeField(b, 'html', 'HTML', '<svg …>…</svg>', () => preview.refresh(CODE_MS)),
      codeField(b, 'js', 'JS (runs as application/pg)', 'const el = document.getElementById(…); …', () => preview.refresh(CODE_MS)));
    const parts = [];
    if (!b.template?.familyId) code.querySelector('textarea').setAttribute('data-field', 'main');
    if (b.template?.familyId) {
      const box = h('div', { class: 'be-pg-inline' });
      if (cachedCatalogue()) inlineFields(b, box, preview);
      else loadCatalogue(api).then(() => { if (box.isConnected || live(b)) inlineFields(b, box, preview); }).catch(() => {});
      const adjustBtn = h('button', { type: 'button', class: 'be-chipbtn be-pg-adjust', text: '✦ Adjust with AI' });
      adjustBtn.addEventListener('click', () => adjust(b, adjustBtn));
      code.hidden = true;
      const toggle = h('button', { type: 'button', class: 'be-chipbtn be-pg-codetoggle', 'aria-expanded': 'false', text: '‹› Edit code by hand' });
      toggle.addEventListener('click', () => {
        code.hidden = !code.hidden;
        toggle.setAttribute('aria-expanded', String(!code.hidden));
        toggle.textContent = code.hidden ? '‹› Edit code by hand' : '‹› Hide code';
      });
      parts.push(box,
        h('div', { class: 'be-row be-pg-edit' },
          h('button', { type: 'button', class: 'be-chipbtn be-pg-fields', text: '✎ Edit fields', onclick: () => openTplLibForEdit(b) }), adjustBtn),
        h('p', { class: 'sub be-pg-hint', text: 'Built from a template — edit the fields above, or open ‹› Edit code by hand.' }),
        toggle);
    }
    parts.push(code,
      h('div', { class: 'be-field' }, h('span', { class: 'label', text: 'Placement' }), buildPlacementGrid(b, dirty, doc)),
      preview.el);
    const root = h('div', { class: 'be-pg' }, parts);
    // clicks inside the editor stay out of the canvas's selection handling
    root.addEventListener('click', (e) => e.stopPropagation());
    return root;
  }

  return { edPlayground, adjust };
}

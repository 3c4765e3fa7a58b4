// The picker's AI flows: "Match template" (the model picks a family and fills its form), "Invent
// custom" (a bespoke widget shown for review in the sandboxed preview) and, in the standalone maker,
// "✦ Apply change". A missing provider leads to the AI settings; a busy one is told to wait.
import { startParams, newWidgetId, aiFailureText, AI_TEXT } from './model.js';
import { familyById } from './catalogue.js';

const DESCRIBE_FIRST = 'Describe what you want first.';
const PICK_BELOW = 'pick a template below instead';

export function installPickerAi(view) {
  const { s, h, api, ed, TEXT } = view;
  const $ = (id) => view.$(id);

  // A message line: text in a kind ('ok', 'busy', 'err'); empty hides it.
  function say(line, text, kind = 'ok', settings = false) {
    line.classList.remove('ok', 'busy', 'err');
    line.hidden = !text;
    if (!text) { line.replaceChildren(); return; }
    line.classList.add(kind);
    line.replaceChildren(h('span', { text }));
    if (settings) {
      line.append(' ', h('button', {
        type: 'button', class: 'linkish tpl-settings', text: AI_TEXT.settingsLink,
        onclick: () => { view.closeTplLib(); ed.openView?.('settings'); },
      }));
    }
  }
  const fail = (line, err, fallback, tail) => {
    const { text, settings } = aiFailureText(err, { fallback, tail });
    say(line, text, 'err', settings);
  };

  // Disables the controls of a running flow and gives them back afterwards.
  async function running(controls, button, label, run) {
    const before = button.textContent;
    for (const c of controls) c.disabled = true;
    button.textContent = label;
    try {
      return await run();
    } finally {
      for (const c of controls) c.disabled = false;
      button.textContent = before;
    }
  }

  const browseControls = () => [$('tplLibDescribe'), $('tplLibMatch'), $('tplLibInvent')];

  // A flow started from the describe field: the description, or the request to give one first.
  async function fromDescription(button, label, status, fallback, tail, run) {
    const line = $('tplLibAiMsg');
    const description = $('tplLibDescribe').value.trim();
    if (!description) { say(line, DESCRIBE_FIRST, 'err'); return; }
    say(line, status, 'busy');
    await running(browseControls(), button, label, async () => {
      try {
        const problem = await run(description);
        say(line, problem || '', problem ? 'err' : 'ok');
      } catch (err) {
        fail(line, err, fallback, tail);
      }
    });
  }

  const matchTemplate = () => fromDescription($('tplLibMatch'), 'Thinking…', 'Thinking…', 'Could not build that — pick a template below instead.', PICK_BELOW,
    async (description) => {
      await view.loadFamilies();
      const r = await api('/playgrounds/suggest', { method: 'POST', body: { description } });
      if (!r?.familyId) return 'No matching interactive — pick a template below instead.';
      if (!openSuggested(r.familyId, r.params)) return 'That interactive ("' + r.familyId + '") isn’t available — pick a template below instead.';
      return '';
    });

  // The build step for a family, prefilled with given params; false when the family is not in the catalogue.
  function openSuggested(familyId, params) {
    const f = familyById(familyId);
    if (!f) return false;
    setInventMode(false);
    s.domId = newWidgetId(f.id);
    view.showFamily(f);
    view.markPreset(null);
    s.params = startParams(f.paramsSchema, params);
    view.rebuildTplLibForm();
    view.schedulePreview(0);
    return true;
  }

  const inventCustom = () => fromDescription($('tplLibInvent'), 'Inventing…', 'Inventing a custom interactive — this can take a moment…',
    'Could not invent that — try rephrasing.', '', async (description) => {
      const r = await api('/playgrounds/invent', { method: 'POST', body: { description } });
      if (!r?.block) throw new Error('Nothing came back — try rephrasing.');
      showInvented(r);
      return '';
    });

  // An invent answer in the build step: no family, the build as it came, for review.
  function showInvented(r) {
    const b = r.block || {};
    s.family = null;
    s.params = {};
    s.invented = true;
    if (!s.standalone) { s.mode = 'insert'; s.editId = null; }
    s.domId = b.domId || newWidgetId('');
    s.built = { domId: s.domId, html: String(b.html || ''), css: String(b.css || ''), js: String(b.js || '') };
    s.heading = '✨ ' + (b.title || 'Custom interactive');
    view.showStep('build');
    $('tplLibName').textContent = s.heading;
    $('tplLibInventNote').textContent = r.notes || TEXT.inventNote;
    const warn = $('tplLibInventWarn');
    warn.hidden = !r.jsError;
    warn.textContent = r.jsError ? '⚠ The script has a syntax error and may not run: ' + r.jsError + '. You can insert and fix it, or invent again.' : '';
    if (r.jsError) warn.classList.add('err');
    $('tplLibCode').textContent = view.codeReview(s.built);
    setInventMode(true);
    view.renderPlacement();
    view.renderPreview();
    $('tplLibInsert').disabled = false;
  }

  function setInventMode(on) {
    s.invented = !!on;
    $('tplLibInventBox').hidden = !on;
    $('tplLibBuild').classList.toggle('invented', !!on);
    for (const id of ['tplLibDesc', 'tplLibPresetWrap', 'tplLibFormWrap']) $(id).hidden = !!on;
    const b = $('tplLibInsert');
    b.textContent = on ? 'Approve & insert' : s.mode === 'update' ? 'Update' : 'Insert';
  }

  async function applyChange() {
    const line = $('tplLibModifyMsg');
    const description = $('tplLibModify').value.trim();
    if (description.length < 4) { say(line, 'Describe the change you want first.', 'err'); return; }
    const b = s.built;
    if (!b || (!b.html && !b.js)) { say(line, 'Build or load an interactive first.', 'err'); return; }
    say(line, 'Applying your change — this can take a moment…', 'busy');
    await running([$('tplLibModify'), $('tplLibApply')], $('tplLibApply'), 'Applying…', async () => {
      try {
        const r = await api('/playgrounds/invent', {
          method: 'POST', body: { description, base: { domId: b.domId, html: b.html, css: b.css, js: b.js } },
        });
        if (!r?.block) throw new Error('Nothing came back — try rephrasing.');
        showInvented(r);
        $('tplLibModify').value = '';
        say(line, 'Change applied — check the preview.', 'ok');
      } catch (err) {
        fail(line, err, 'Could not apply that — try rephrasing.');
      }
    });
  }

  function wire() {
    $('tplLibMatch').addEventListener('click', matchTemplate);
    $('tplLibInvent').addEventListener('click', inventCustom);
    $('tplLibDescribe').addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.isComposing) { e.preventDefault(); matchTemplate(); }
    });
    $('tplLibApply').addEventListener('click', applyChange);
    $('tplLibModify').addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) { e.preventDefault(); applyChange(); }
    });
  }

  function resetBrowse() {
    for (const c of browseControls()) c.disabled = false;
    say($('tplLibAiMsg'), '');
    say($('tplLibModifyMsg'), '');
    $('tplLibModify').value = '';
    $('tplLibInventWarn').classList.remove('err');
  }

  return { wire, resetBrowse, setInventMode, showInvented, openSuggested, say, fail };
}

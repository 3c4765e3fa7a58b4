// The AI part of the Keys view: one card per provider, each saving its own key and becoming the active one.
import { PROVIDERS, TEXT, activeLine, cardView, modelsFailureText, settingsPatch } from './aiModel.js';
import { clearLine } from '../lib/settingsKit.js';

export const AI_SETTINGS_CHANGED = 'studio:ai-settings-changed';

export function makeAiSettings({ doc, win, api, toast, msg, esc, setBusy }) {
  const $ = (id) => doc.getElementById(id);
  let active = null;
  let status = null;

  const typedKey = (id) => ($('aiKey-' + id)?.value || '').trim();
  const line = (id) => 'aiLine-' + id;

  function cardHtml(p) {
    const v = cardView(status, p.id, active);
    const id = p.id;
    return '<div class="ai-prov' + (v.isActive ? ' on' : '') + '" data-provider="' + id + '" role="group" aria-labelledby="aiName-' + id + '">'
      + '<div class="ai-prov-h"><b id="aiName-' + id + '">' + esc(p.name) + '</b>'
      + '<span class="ai-pill' + v.pillClass + '">' + esc(v.pill) + '</span></div>'
      + '<label for="aiKey-' + id + '">API key</label>'
      + '<div class="ai-row"><input type="password" id="aiKey-' + id + '" autocomplete="off" spellcheck="false" placeholder="' + esc(v.keyPlaceholder) + '">'
      + '<button type="button" class="btn sm" data-act="save" data-provider="' + id + '">Save &amp; use</button></div>'
      + '<details class="ai-adv"><summary>Advanced — override model</summary>'
      + '<label for="aiModel-' + id + '">Model</label>'
      + '<div class="ai-row"><input type="text" id="aiModel-' + id + '" list="aiModels-' + id + '" autocomplete="off" spellcheck="false"'
      + ' placeholder="' + esc(v.defaultModel) + '" value="' + esc(v.model) + '">'
      + '<button type="button" class="iconBtn ai-refresh" data-act="models" data-provider="' + id + '" title="Refresh model list" aria-label="Refresh model list">↻</button></div>'
      + '<datalist id="aiModels-' + id + '"></datalist>'
      + '<p class="sub">Default: <code>' + esc(v.defaultModel) + '</code> — leave blank to use it.</p></details>'
      + '<div class="ai-test"><button type="button" class="btn ghost sm" data-act="test" data-provider="' + id + '">Test</button>'
      + '<span class="msg" id="' + line(id) + '" role="status" aria-live="polite"></span></div></div>';
  }

  function renderSettings(next) {
    status = next || status || {};
    if (active === null) active = status.default || PROVIDERS[0].id;
    const head = $('aiActive');
    const using = activeLine(status, active);
    if (head) {
      head.classList.toggle('warn', !using);
      head.innerHTML = using
        ? 'Using <b>' + esc(using.name) + '</b> · <code>' + esc(using.model) + '</code> for all AI.'
        : esc(TEXT.noActive);
    }
    const list = $('aiProviders');
    if (list) list.innerHTML = PROVIDERS.map(cardHtml).join('');
  }

  async function saveSettings() {
    const cards = {};
    for (const { id } of PROVIDERS) cards[id] = { key: typedKey(id), model: $('aiModel-' + id)?.value || '' };
    const { patch, modelBlank } = settingsPatch(cards, active);
    msg('settingsMsg', TEXT.saving, 'busy');
    try {
      let next = await api('/settings/ai', { method: 'PUT', body: patch });
      if (modelBlank) {
        // The newest model needs the stored key, so it is asked for after the save.
        try {
          const latest = (await api('/settings/ai/latest-model?provider=' + encodeURIComponent(active)))?.model || patch.providers[active].model;
          if (latest && latest !== next?.providers?.[active]?.model) {
            next = await api('/settings/ai', { method: 'PUT', body: { default: active, providers: { [active]: { model: latest } } } });
          }
        } catch {}
      }
      try { win.dispatchEvent(new win.CustomEvent(AI_SETTINGS_CHANGED)); } catch {}
      renderSettings(next);
      clearLine($('settingsMsg'));
      toast(TEXT.saved);
    } catch (err) {
      msg('settingsMsg', err?.message || String(err), 'err');
    }
  }

  async function activateProvider(id) {
    if (!PROVIDERS.some((p) => p.id === id)) return;
    active = id;
    const btn = doc.querySelector('#aiProviders [data-act="save"][data-provider="' + id + '"]');
    setBusy(btn, true);
    try {
      await saveSettings();
    } finally {
      if (btn?.isConnected) setBusy(btn, false);
    }
  }

  async function testProvider(id) {
    if (id !== active) { msg(line(id), TEXT.testNotActive, 'err'); return; }
    if (typedKey(id)) { msg(line(id), TEXT.testUnsaved, 'err'); return; }
    msg(line(id), TEXT.testing, 'busy');
    try {
      await api('/ai/draft', { method: 'POST', body: { idea: TEXT.testIdea, length: 'short', provider: id } });
      msg(line(id), TEXT.working, 'ok');
    } catch (err) {
      msg(line(id), err?.message || String(err), 'err');
    }
  }

  async function loadModels(id) {
    if (typedKey(id)) { msg(line(id), TEXT.modelsUnsaved, 'err'); return; }
    const btn = doc.querySelector('#aiProviders [data-act="models"][data-provider="' + id + '"]');
    if (btn) { btn.disabled = true; btn.textContent = '…'; }
    msg(line(id), TEXT.modelsLoading, 'busy');
    try {
      const res = await api('/settings/ai/models?provider=' + encodeURIComponent(id));
      const models = Array.isArray(res?.models) ? res.models : [];
      const list = $('aiModels-' + id);
      if (list) list.innerHTML = models.map((m) => '<option value="' + esc(m) + '"></option>').join('');
      clearLine($(line(id)));
      toast(models.length + ' models');
    } catch (err) {
      msg(line(id), modelsFailureText(err?.message), 'err');
    } finally {
      if (btn) { btn.disabled = false; btn.textContent = '↻'; }
    }
  }

  async function loadAi() {
    const list = $('aiProviders');
    if (list) list.innerHTML = '<p class="sub">' + esc(TEXT.loading) + '</p>';
    try {
      renderSettings(await api('/settings/ai'));
    } catch (err) {
      if (list) list.innerHTML = '';
      msg('settingsMsg', err?.message || String(err), 'err');
    }
  }

  function wire() {
    $('aiProviders')?.addEventListener('click', (e) => {
      const btn = e.target.closest?.('[data-act]');
      const id = btn?.dataset.provider;
      if (!id) return;
      if (btn.dataset.act === 'save') activateProvider(id);
      else if (btn.dataset.act === 'test') testProvider(id);
      else if (btn.dataset.act === 'models') loadModels(id);
    });
  }

  return { loadAi, renderSettings, activateProvider, saveSettings, testProvider, loadModels, wire, activeProvider: () => active };
}

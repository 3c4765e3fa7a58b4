// The post settings: the rail beside the canvas and the same controls in the phone's bottom sheet,
// kept in step. Every change writes the post's metadata and marks it dirty.
import { ACCENTS, TEMPLATES, flattenTopics, parsePart, seoBody, seoFailureText, seriesHint, seriesNames, templateLabel, templateOf, themeForTemplate, toggleTag } from './railModel.js';

const RAIL_PH = 'Used as the page description / link preview. Leave blank to auto-derive from the first paragraph.';
const SHEET_PH = 'Used as the page description. Leave blank to auto-derive.';

export function installRail(ed) {
  const { doc, win, h, api } = ed;
  const meta = () => ed.state.meta;
  const all = (sel) => [...doc.querySelectorAll(sel)];
  let topics = null;
  let topicsLoading = null;
  let sheet = null;

  // One set of controls; p is the id prefix ("rail" beside the canvas, "mRail" in the phone sheet).
  function controls(p) {
    const field = (label, forId, ...kids) => h('div', { class: 'pr-field' }, h(forId ? 'label' : 'p', { class: 'pr-label', ...(forId ? { for: forId } : {}), text: label }), ...kids);
    const chip = (text, attrs) => h('button', { type: 'button', class: 'pr-chip', 'aria-pressed': 'false', text, ...attrs });
    const seriesName = h('input', { type: 'text', id: p + 'SeriesName', class: 'pr-series', list: p + 'SeriesList', placeholder: 'Series name', autocomplete: 'off' });
    const part = h('input', { type: 'number', id: p + 'SeriesPart', class: 'pr-part', min: '1', step: '1', placeholder: 'Part #', 'aria-label': 'Part number' });
    seriesName.addEventListener('input', () => {
      meta().series = seriesName.value.trim();
      if (!meta().series) meta().seriesPart = null;
      setSeriesUI(seriesName);
      ed.markDirty();
    });
    part.addEventListener('input', () => {
      meta().seriesPart = parsePart(part.value);
      setSeriesUI(part);
      ed.markDirty();
    });
    const desc = h('textarea', { id: p + 'Desc', class: 'pr-desc', rows: '4', placeholder: p === 'rail' ? RAIL_PH : SHEET_PH });
    desc.addEventListener('input', () => {
      meta().description = desc.value;
      for (const el of all('.pr-desc')) if (el !== desc) el.value = desc.value;
      ed.markDirty();
    });
    const takedown = h('button', { type: 'button', class: 'btn sm ghost', id: p + 'TakedownBtn', text: 'Take down', onclick: () => win.railTakedown?.() });
    const del = h('button', { type: 'button', class: 'btn sm ghost pr-danger', id: p + 'DeleteBtn', text: 'Delete', onclick: () => win.railDelete?.() });
    return {
      topic: field('Topic', null, h('div', { class: 'pr-chips pr-topics', id: p + 'Topics', role: 'group', 'aria-label': 'Topic' })),
      series: field('Series', p + 'SeriesName', h('div', { class: 'pr-series-row' }, seriesName, part), h('datalist', { id: p + 'SeriesList', class: 'pr-series-list' }),
        h('p', { class: 'pr-hint pr-series-hint', id: p + 'SeriesHint' })),
      accent: field('Accent', null, h('div', { class: 'pr-swatches', role: 'group', 'aria-label': 'Accent' },
        ACCENTS.map(([value, name]) => h('button', { type: 'button', class: 'pr-swatch', 'data-accent': value, title: name, 'aria-label': name, 'aria-pressed': 'false', style: '--sw:' + value,
          onclick: () => { meta().accent = value; syncAccentUI(); ed.markDirty(); } })))),
      template: field('Reading template', null, h('div', { class: 'pr-chips', role: 'group', 'aria-label': 'Reading template' },
        TEMPLATES.map(([value, label]) => chip(label, { 'data-template': value, onclick: () => {
          meta().template = value;
          meta().theme = themeForTemplate(value);
          syncTemplateUI();
          ed.markDirty();
        } }))), h('p', { class: 'pr-hint pr-template-hint' })),
      glyph: field('Glyph', null, h('div', { class: 'pr-glyph' }, h('span', { class: 'pr-glyph-preview', id: p + 'GlyphPreview', 'data-glyph-preview': '' }),
        h('button', { type: 'button', class: 'btn sm ghost', id: p + 'GlyphBtn', text: 'Choose icon…', onclick: () => ed.openGlyphPicker() }),
        h('button', { type: 'button', class: 'btn sm ghost', id: p + 'GlyphDefault', text: 'Default', onclick: () => ed.clearGlyph() }))),
      status: field('Status', null, h('div', { class: 'pr-chips', role: 'group', 'aria-label': 'Status' },
        chip('Draft', { 'data-draft': 'true', onclick: () => setDraft(true) }), chip('Live', { 'data-draft': 'false', onclick: () => setDraft(false) }))),
      desc: field('Description (SEO)', p + 'Desc', desc, h('div', { class: 'pr-desc-row' },
        h('button', { type: 'button', class: 'btn sm ghost pr-suggest', id: p + 'SeoSuggest', text: '✦ Suggest', onclick: () => doSeoSuggest() })),
      h('p', { class: 'pr-hint pr-seo-hint', id: p + 'SeoHint', role: 'status' })),
      actions: h('div', { class: 'pr-field pr-actions', hidden: true }, h('p', { class: 'pr-label', text: 'Actions' }), h('div', { class: 'pr-acts' }, takedown, del)),
    };
  }

  function group(title, ...kids) {
    return h('details', { class: 'pr-group', open: true }, h('summary', { text: title }), ...kids);
  }
  function section(title, ...kids) {
    return h('section', { class: 'pr-section' }, h('h3', { class: 'pr-sec-label', text: title }), ...kids);
  }

  function build() {
    const rail = doc.getElementById('settingsRail');
    if (rail && !rail.childElementCount) {
      const c = controls('rail');
      rail.append(group('Topic & series', c.topic, c.series), group('Look', c.accent, c.template, c.glyph), group('Publishing', c.status, c.desc, c.actions));
    }
    sheet = ed.surfaces.sheet({ id: 'postSettingsSheet', title: 'Post settings' });
    const m = controls('mRail');
    sheet.body.append(section('Topic & series', m.topic, m.series), section('Look', m.accent, m.template, m.glyph), section('Publishing', m.status, m.desc, m.actions));
  }

  // ---- sync from the metadata ----

  function setSeriesUI(typedIn) {
    const { series = '', seriesPart = null } = meta();
    for (const el of all('.pr-series')) if (el !== typedIn) el.value = series || '';
    for (const el of all('.pr-part')) {
      if (el !== typedIn && parsePart(el.value) !== seriesPart) el.value = seriesPart === null ? '' : String(seriesPart);
    }
    for (const el of all('.pr-series-hint')) el.textContent = seriesHint(series, seriesPart);
  }

  async function populateSeriesNames() {
    let names = [];
    try { names = seriesNames(await api('/posts')); } catch {}
    for (const list of all('.pr-series-list')) list.replaceChildren(...names.map((n) => h('option', { value: n })));
  }

  function syncAccentUI() {
    for (const el of all('.pr-swatch')) el.setAttribute('aria-pressed', String(el.dataset.accent === meta().accent));
  }

  function syncTemplateUI() {
    const t = templateOf(meta());
    for (const el of all('[data-template]')) el.setAttribute('aria-pressed', String(el.dataset.template === t));
    for (const el of all('.pr-template-hint')) el.textContent = 'Reading surface: ' + templateLabel(t);
  }

  function syncDraftUI() {
    const draft = meta().draft === true;
    for (const el of all('[data-draft]')) el.setAttribute('aria-pressed', String((el.dataset.draft === 'true') === draft));
    ed.syncPublishBtn?.();
  }

  function syncActionBtns() {
    const has = !!ed.state.slug;
    for (const el of all('.pr-actions')) el.hidden = !has;
    for (const id of ['railTakedownBtn', 'mRailTakedownBtn']) {
      const b = doc.getElementById(id);
      if (b) b.textContent = meta().draft === true ? 'Republish' : 'Take down';
    }
  }

  function setMetaDescUI(text) {
    for (const el of all('.pr-desc')) el.value = text ?? '';
  }

  function drawTopicChips() {
    const tags = Array.isArray(meta().tags) ? meta().tags : [];
    for (const box of all('.pr-topics')) {
      box.replaceChildren(...(topics || []).map((t) => h('button', { type: 'button', class: 'pr-chip' + (tags.includes(t.tag) ? ' on' : ''), 'data-tag': t.tag, 'aria-pressed': String(tags.includes(t.tag)), text: t.name,
        onclick: () => toggleMetaTag(t.tag) })));
    }
  }

  async function loadTopics() {
    if (topics) return topics;
    topicsLoading ??= api('/topics').then((r) => { topics = flattenTopics(r); return topics; }, () => null).finally(() => { topicsLoading = null; });
    return topicsLoading;
  }

  function toggleMetaTag(tag) {
    meta().tags = toggleTag(meta().tags, tag);
    const tags = meta().tags;
    for (const el of all('.pr-topics [data-tag]')) {
      el.setAttribute('aria-pressed', String(tags.includes(el.dataset.tag)));
      el.classList.toggle('on', tags.includes(el.dataset.tag));
    }
    ed.markDirty();
  }

  function setDraft(flag) {
    meta().draft = !!flag;
    syncDraftUI();
    syncActionBtns();
    ed.markDirty();
  }

  // ---- the description suggestion ----

  function seoHint(text, err = false) {
    for (const el of all('.pr-seo-hint')) {
      el.textContent = text;
      el.classList.toggle('err', err);
    }
  }

  async function doSeoSuggest() {
    const title = String(meta().title || doc.getElementById('postTitle')?.value || '').trim();
    if (title.length < 3) { seoHint('Add a title first.', true); return; }
    const buttons = all('.pr-suggest');
    for (const b of buttons) { b.disabled = true; b.textContent = 'Suggesting…'; }
    seoHint('Thinking…');
    try {
      const res = await api('/ai/seo', { method: 'POST', body: JSON.stringify({ title, body: seoBody(ed.state.doc.blocks) }) });
      if (res && typeof res.description === 'string' && res.description.trim()) {
        meta().description = res.description.trim();
        setMetaDescUI(meta().description);
        ed.markDirty();
      }
      const tags = Array.isArray(res?.tags) ? res.tags.filter((t) => typeof t === 'string' && t.trim()) : [];
      seoHint(tags.length ? 'Suggested topics: ' + tags.join(', ') : '');
    } catch (err) {
      seoHint(seoFailureText(err), true);
    } finally {
      for (const b of buttons) { b.disabled = false; b.textContent = '✦ Suggest'; }
    }
  }

  // The series names and the topics are read once the page is idle: opening a post syncs the rail twice
  // (empty, then loaded) and neither read may queue ahead of the post's own files.
  let listsSoon = false;
  function readListsSoon() {
    if (listsSoon) return;
    listsSoon = true;
    const idle = win.requestIdleCallback || ((fn) => win.setTimeout(fn, 50));
    idle(() => {
      listsSoon = false;
      populateSeriesNames();
      if (!topics) loadTopics().then(() => drawTopicChips());
    }, { timeout: 2000 });
  }

  // Every control of the rail and the sheet from the open post.
  function syncRail() {
    setSeriesUI(null);
    syncAccentUI();
    syncTemplateUI();
    ed.syncGlyphUI?.();
    syncDraftUI();
    syncActionBtns();
    setMetaDescUI(meta().description);
    seoHint('');
    // topics the session already read are used as they are
    if (!topics && Array.isArray(ed.state.topics) && ed.state.topics.length) topics = flattenTopics(ed.state.topics);
    drawTopicChips();
    readListsSoon();
  }

  function openPostSettings() {
    if (!sheet) build();
    syncRail();
    sheet.open();
  }
  const closePostSettings = () => sheet?.close();

  build();
  Object.assign(ed, { syncRail, setDraft, toggleMetaTag, loadTopics });
  return {
    syncRail, setDraft, toggleMetaTag, doSeoSuggest, openPostSettings, closePostSettings,
    setSeriesUI, populateSeriesNames, syncAccentUI, syncTemplateUI, syncDraftUI, syncActionBtns, setMetaDescUI, buildTopicChips: drawTopicChips,
  };
}

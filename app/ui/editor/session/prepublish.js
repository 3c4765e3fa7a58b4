// The pre-publish panel: the check's errors and warnings, its polish report and the link check, and
// the buttons from Publish or Schedule to a commit.
import { HIDDEN_NOTE, publishIntent } from './publishIntent.js';

const plural = (n, one, many = one + 's') => n + ' ' + (n === 1 ? one : many);

export function prepublishTitle(report) {
  const errors = report?.errors?.length || 0;
  const warnings = report?.warnings?.length || 0;
  if (errors) return plural(errors, 'issue') + ' to fix';
  if (warnings) return plural(warnings, 'thing') + ' to check';
  return 'Pre-publish check';
}

// The panel's action button: its label, or null when it is not offered.
export function prepublishAction(report, hasAction) {
  if (!hasAction || report?.errors?.length) return null;
  return report?.warnings?.length ? 'Publish anyway' : 'Publish';
}

export function installPrepublish(ed) {
  const { api, h, win } = ed;
  let panel = null;
  let linkRun = 0;

  const checkMeta = () => {
    const m = ed.state.meta;
    return { title: m.title, tags: m.tags, description: m.description, date: m.date };
  };
  const slugOrPost = () => ed.state.slug || 'post';

  const runPrepublishCheck = () => api('/posts/' + encodeURIComponent(slugOrPost()) + '/check', {
    method: 'POST', body: JSON.stringify({ doc: ed.state.doc, meta: checkMeta() }),
  });

  function ensurePanel() {
    if (panel) return panel;
    panel = ed.surfaces.sheet({ id: 'prepublishPanel', title: 'Pre-publish check', onClose: () => { linkRun += 1; } });
    panel.el.classList.add('ed-panel');
    panel.head.id = 'ppTitle';
    panel.el.setAttribute('aria-labelledby', 'ppTitle');
    panel.scrim.id = 'prepublishScrim';
    return panel;
  }

  const item = (cls, mark, e) => h('li', { class: cls }, h('span', { class: 'pp-mark', 'aria-hidden': 'true', text: mark }),
    h('span', {}, e.message, Number.isInteger(e.blockIndex) ? h('span', { class: 'pp-where', text: ' (block ' + (e.blockIndex + 1) + ')' }) : null));

  function polishNodes(report) {
    const groups = Array.isArray(report?.polish) ? report.polish : [];
    if (!groups.length) return [];
    const score = Number(report.score) || 0;
    return [
      h('div', { class: 'pp-polish-head' }, h('b', { text: 'Polish report' }), h('span', { class: 'pp-score ' + (score >= 92 ? 'good' : 'mid'), text: 'Score ' + score })),
      ...groups.map((g) => h('div', { class: 'pp-group' },
        h('div', { class: 'pp-group-head' }, h('span', { class: 'pp-dot ' + (g.level === 'amber' ? 'amber' : 'green'), 'aria-hidden': 'true' }),
          h('b', { text: g.group }), h('span', { class: 'sr-only', text: g.level === 'amber' ? ' (worth a look)' : ' (fine)' })),
        h('ul', { class: 'pp-items' }, ...(g.items || []).map((t) => h('li', { text: t }))))),
    ];
  }

  function hintNodes() {
    let hints;
    try { hints = typeof win.renderHints === 'function' ? win.renderHints() : null; } catch { hints = null; }
    if (!hints) return null;
    const box = h('section', { class: 'pp-hints' }, h('h3', { text: 'Readability & length' }));
    if (typeof hints === 'string') box.insertAdjacentHTML('beforeend', hints);
    else box.append(hints);
    return box;
  }

  async function runLinkCheck(polishBox) {
    const run = ++linkRun;
    try {
      const report = await api('/posts/lint', {
        method: 'POST', body: JSON.stringify({ doc: ed.state.doc, meta: checkMeta(), slug: slugOrPost() }),
      });
      if (run !== linkRun || !panel?.isOpen) return;
      polishBox.replaceChildren(...polishNodes(report));
      if (report?.externalSkipped) polishBox.append(h('p', { class: 'pp-note', text: 'External-link reachability is not checked in this hosted app.' }));
    } catch (err) {
      if (run !== linkRun || !panel?.isOpen) return;
      const line = polishBox.querySelector('.pp-linkline');
      if (line) line.replaceChildren('⚠️ Couldn’t check external links (' + (err?.message || 'error') + ').');
    }
  }

  // Fills and opens the panel; action: what its publish button runs (none for a plain check).
  function renderPrepublish(report, action) {
    const p = ensurePanel();
    const errors = report?.errors || [];
    const warnings = report?.warnings || [];
    p.setTitle(prepublishTitle(report));
    const list = h('ul', { class: 'pp-list', id: 'ppList' },
      ...errors.map((e) => item('pp-err', '⛔', e)), ...warnings.map((w) => item('pp-warn', '⚠️', w)));
    if (!errors.length && !warnings.length) list.append(h('li', { class: 'pp-ok', text: '✓ All clear — nothing to flag.' }));
    const polish = h('div', { class: 'pp-polish', id: 'ppPolish' }, ...polishNodes(report));
    const external = Number(report?.externalCount) || 0;
    if (external) {
      polish.append(h('p', { class: 'pp-linkline' }, h('span', { class: 'pp-spin', 'aria-hidden': 'true' }),
        'Checking ' + plural(external, 'external link') + '…'));
    }
    const label = prepublishAction(report, typeof action === 'function');
    // Status Draft commits a hidden post: said before the author confirms, with going live beside it
    const hidden = !!label && publishIntent(ed.state.meta) === 'hidden';
    const note = hidden ? h('p', { class: 'pp-hidden', id: 'ppHidden', role: 'note', text: HIDDEN_NOTE }) : null;
    const publishBtn = h('button', { type: 'button', class: hidden ? 'btn ghost' : 'btn pp-go', id: 'ppPublish',
      text: hidden ? 'Save as hidden draft' : label || 'Publish', hidden: !label });
    publishBtn.addEventListener('click', () => { p.close(); action(); });
    const liveBtn = hidden ? h('button', { type: 'button', class: 'btn pp-go', id: 'ppLive', text: 'Publish live', onclick: () => {
      p.close();
      ed.setDraft?.(false);
      action();
    } }) : null;
    const acts = h('div', { class: 'pp-acts' },
      h('button', { type: 'button', class: 'btn ghost', id: 'ppCancel', text: 'Close', onclick: () => p.close() }),
      typeof win.openSharePreview === 'function'
        ? h('button', { type: 'button', class: 'btn ghost', id: 'ppShare', onclick: () => { p.close(); win.openSharePreview(); } },
          ed.icon('speakerphone'), ' Share preview')
        : null,
      publishBtn, liveBtn);
    p.body.replaceChildren(...[note, list, polish, hintNodes(), acts].filter(Boolean));
    p.open();
    if (external) runLinkCheck(polish);
    return p;
  }

  const closePrepublish = () => panel?.close();

  // The Checks menu opens the panel with no action; ⌘Enter with Publish as its action.
  async function openPrepublishCheck(opts) {
    const withPublish = !!opts?.withPublish;
    try {
      renderPrepublish(await runPrepublishCheck(), withPublish ? () => ed.doPublish() : null);
    } catch (err) {
      ed.showError(err, { title: withPublish ? 'Check failed' : 'Pre-publish check failed' });
    }
  }

  Object.assign(ed, { runPrepublishCheck, renderPrepublish, closePrepublish, openPrepublishCheck, runLinkCheck });
}

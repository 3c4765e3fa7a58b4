// The command palette: new post, navigation, the editor's actions and the posts, filtered as typed.
import { filterItems, keepHighlight } from '../model.js';
import { followPointer, markActive, revealRow } from './listHighlight.js';

export const NAV_ITEMS = [
  ['compose', 'Compose', 'idea draft social write'],
  ['inbox', 'Inbox', 'ideas backlog capture write'],
  ['posts', 'Posts', 'articles blog list'],
  ['drafts', 'Drafts', 'social drafts'],
  ['queue', 'Social Planner', 'queue scheduled planner share'],
  ['review', 'Review', 'draft share approve'],
  ['partner', 'Writing partner', 'ai chat assistant write'],
  ['darkroom', 'Darkroom', 'photos upload gallery media'],
  ['library', 'Library', 'catalogue interactive figures media images'],
  ['video', 'Video', 'video library clips media uploads'],
  ['connect', 'Connect', 'repo keys remote zund settings'],
  ['settings', 'Keys', 'settings ai keys config'],
  ['video-storage', 'Video storage', 'settings video storage r2 bucket upload worker cors'],
  ['site-settings', 'Site settings', 'masthead theme settings'],
  ['topics-settings', 'Topics', 'sections constellations rename observatory planets settings'],
  ['getting-started', 'Home', 'start home launchpad dashboard apps'],
  ['setup', 'Getting started', 'onboarding first run setup connect keys guide help tour'],
];

// Editor actions whose work belongs to other screens: listed when the page has them.
const EDITOR_ITEMS = [
  ['device-floppy', 'Save draft', 'save draft', 'saveDraftNow'],
  ['checklist', 'Pre-publish check', 'check publish prepublish review', 'openPrepublishCheck'],
  ['sparkles', 'Editor pass', 'editor pass critique review voice hype hedge clarity ai notes', 'runEditorPass', true],
  ['book', 'References', 'references citations footnotes', 'openReferences'],
  ['speakerphone', 'Share preview', 'share seo preview social card', 'openSharePreview'],
  ['eye', 'Live preview', 'preview view', 'doPreview'],
  ['clock', 'Version history', 'history versions snapshot', 'openVersionHistory'],
];

export function installPalette(ed) {
  const { doc, win, h, layers } = ed;
  let state = null;
  let overlay = null;
  let input = null;
  let list = null;

  const editorShown = () => !!doc.getElementById('v-editor')?.classList.contains('on');

  function build() {
    const items = [{ icon: 'plus', label: 'New post', key: 'new post create write draft', run: () => { closeCmdk(); ed.openNewPost(); } }];
    if (typeof win.openGoblin === 'function') {
      items.push({ icon: 'mood-crazy-happy', label: 'Goblin mode', key: 'goblin chaos ideas brainstorm blank page unhinged spark', run: () => { closeCmdk(); win.openGoblin(); } });
    }
    for (const [view, label, words] of NAV_ITEMS) {
      items.push({
        icon: 'arrow-right', label: 'Go to ' + label, key: 'go ' + label + ' ' + words, group: 'Navigate',
        run: () => { closeCmdk(); try { const r = ed.openView(view); r?.catch?.(() => {}); } catch {} },
      });
    }
    if (typeof win.loadPosts === 'function') {
      items.push({
        icon: 'refresh', label: 'Sync now', key: 'sync now refresh reload posts pull', group: 'Navigate',
        run: async () => {
          closeCmdk();
          await ed.openView('posts');
          if (typeof win.syncPosts !== 'function' || await win.syncPosts()) ed.toast('Synced ✓');
        },
      });
    }
    if (editorShown()) {
      items.push({ icon: 'plus', label: 'Insert block', key: 'insert block add slash', group: 'Editor', run: () => { closeCmdk(); ed.openPicker(null, null); } });
      for (const [icon, label, key, fn, closeFirst] of EDITOR_ITEMS) {
        if (typeof win[fn] !== 'function') continue;
        items.push({ icon, label, key, group: 'Editor', run: () => { if (closeFirst) closeCmdk(); return win[fn](); } });
      }
      const on = doc.body.classList.contains('focus-mode');
      items.push({ icon: 'focus-2', label: on ? 'Exit focus mode' : 'Toggle focus mode', key: 'focus mode distraction', group: 'Editor', run: () => ed.toggleFocusMode() });
    }
    if (typeof win.openBlockEditor === 'function') {
      const rows = Array.isArray(win.postsListRows) ? win.postsListRows : win.__studioPostList?.cache?.read?.() || [];
      for (const p of rows) {
        if (!p || !p.slug) continue;
        items.push({
          icon: 'file-text', label: String(p.title || p.slug), key: String(p.title || '') + ' ' + p.slug, group: 'Jump to post',
          tag: p.draft ? 'draft' : 'live', run: () => { closeCmdk(); win.openBlockEditor(p.slug); },
        });
      }
    }
    return items;
  }

  function ensure() {
    if (overlay) return;
    input = h('input', {
      id: 'cmdkInput', type: 'text', class: 'cmdk-input', placeholder: 'Search posts and actions…', autocomplete: 'off', spellcheck: 'false',
      role: 'combobox', 'aria-expanded': 'true', 'aria-controls': 'cmdkList', 'aria-autocomplete': 'list', 'aria-label': 'Search posts and actions',
    });
    list = h('div', { id: 'cmdkList', class: 'cmdk-list', role: 'listbox', 'aria-label': 'Results' });
    followPointer(list, (i) => {
      if (!state || i === state.active) return;
      state.active = i;
      markActive(list, i, input);
    });
    const card = h('div', { class: 'cmdk-card', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Command palette' },
      h('div', { class: 'cmdk-search' }, ed.icon('search'), input), list,
      h('div', { class: 'cmdk-foot' }, h('kbd', { text: 'Esc' }), h('span', { text: 'Close' })));
    overlay = h('div', { class: 'cmdk-overlay', hidden: true }, card);
    overlay.addEventListener('mousedown', (e) => { if (e.target === overlay) { e.preventDefault(); closeCmdk(); } });
    input.addEventListener('input', () => { state.items = filterItems(state.all, input.value); state.active = keepHighlight(state.active, state.items.length); draw(); });
    input.addEventListener('keydown', onKey);
    doc.body.append(overlay);
  }

  function draw() {
    list.replaceChildren();
    if (!state.items.length) {
      list.append(h('div', { class: 'cmdk-empty', text: 'No matches' }));
      input.removeAttribute('aria-activedescendant');
      return;
    }
    let group = null;
    state.items.forEach((it, i) => {
      const g = it.group || 'Actions';
      if (g !== group) {
        group = g;
        list.append(h('div', { class: 'cmdk-group', role: 'presentation', text: g }));
      }
      const row = h('div', { class: 'cmdk-row' + (i === state.active ? ' on' : ''), role: 'option', id: 'cmdk-opt-' + i, 'data-index': String(i), 'aria-selected': String(i === state.active) },
        ed.icon(it.icon || 'point'), h('span', { class: 'cmdk-label', text: it.label }), it.tag ? h('span', { class: 'cmdk-tag', text: it.tag }) : null);
      row.addEventListener('mousedown', (e) => { e.preventDefault(); runItem(it); });
      list.append(row);
    });
    input.setAttribute('aria-activedescendant', 'cmdk-opt-' + state.active);
    revealRow(list, list.querySelector('.cmdk-row.on'));
  }

  function move(step) {
    const n = state.items.length;
    if (!n) return;
    state.active = (state.active + step + n) % n;
    draw();
  }

  function onKey(e) {
    if (!state) return;
    if (e.key === 'ArrowDown' || (e.key === 'Tab' && !e.shiftKey)) { e.preventDefault(); move(1); }
    else if (e.key === 'ArrowUp' || (e.key === 'Tab' && e.shiftKey)) { e.preventDefault(); move(-1); }
    else if (e.key === 'Enter') { e.preventDefault(); const it = state.items[state.active] || state.items[0]; if (it) runItem(it); }
    else if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); closeCmdk(); }
  }

  async function runItem(it) {
    const mine = state;
    try {
      await it.run();
    } catch (err) {
      ed.showError?.(err, { title: it.label === 'Pre-publish check' ? 'Check failed' : undefined });
    }
    if (state && state === mine) closeCmdk();
  }

  function openCmdk() {
    if (state) return;
    ed.closeSlashMenu?.();
    ensure();
    const all = build();
    state = { all, items: all, active: 0 };
    input.value = '';
    overlay.hidden = false;
    layers.open(overlay, () => closeCmdk());
    draw();
    // at once, so no key typed meanwhile lands behind the palette, and again once it is painted
    input.focus();
    win.setTimeout(() => { if (state) input.focus(); }, 20);
  }

  function closeCmdk() {
    if (!state) return false;
    state = null;
    overlay.hidden = true;
    input.removeAttribute('aria-activedescendant');
    layers.remove(overlay);
    return true;
  }

  Object.assign(ed, { openCmdk, closeCmdk, cmdkOpen: () => !!state, toggleCmdk: () => (state ? closeCmdk() : openCmdk()) });
}

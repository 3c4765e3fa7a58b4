// commands/: what the author does to the canvas: the key map and bar menus, the palette and slash
// menu, dragging, undo and its typing steps, the formatting bar. Each acts on the blocks through ed.

// The editor's key map (run before the blocks' own keys), focus mode and the toolbar menus.
import { CARD } from '../dom.js';
import { focusMeter } from '../model.js';
import { makeBarMenus } from './barMenu.js';

const METER_MS = 1500;

// Where a key press goes: the action's name, or null. `ctx`: {editorShown, inField}; the blocks'
// own fields count as outside one, their typing being steps of the block history.
export function keyAction(e, { editorShown, inField }) {
  const mod = e.metaKey || e.ctrlKey;
  const k = String(e.key || '').toLowerCase();
  if (mod && !e.altKey && k === 'k' && !e.shiftKey) return 'palette';
  if (mod && !e.altKey && e.shiftKey && k === 'f') return 'focus';
  if (mod && !e.altKey && k === 'z' && editorShown && !inField) return e.shiftKey ? 'redo' : 'undo';
  if (mod && !e.altKey && e.shiftKey && (e.key === 'ArrowUp' || e.key === 'ArrowDown') && editorShown) return e.key === 'ArrowUp' ? 'moveUp' : 'moveDown';
  if (mod && !e.altKey && !e.shiftKey && k === 's') return 'save';
  if (mod && !e.altKey && !e.shiftKey && e.key === 'Enter' && editorShown) return 'check';
  if (e.key === 'Escape') return 'escape';
  return null;
}

const LOCKED_ACTIONS = new Set(['palette', 'undo', 'redo', 'moveUp', 'moveDown', 'save', 'check']);

export const isField = (el) => !!el && (el.isContentEditable || /^(?:INPUT|TEXTAREA|SELECT)$/.test(el.tagName));
const inBlock = (el) => !!el?.closest?.(CARD);

export function installKeys(ed) {
  const { doc, win, toast } = ed;
  let meterTimer = null;

  const editorShown = () => !!doc.getElementById('v-editor')?.classList.contains('on');
  const meter = () => doc.getElementById('focusMeter');

  function refreshMeter() {
    const m = meter();
    if (m) m.textContent = focusMeter(ed.state.doc.blocks);
  }

  function setFocusMode(on) {
    doc.body.classList.toggle('focus-mode', on);
    const m = meter();
    if (m) m.hidden = !on;
    clearInterval(meterTimer);
    meterTimer = null;
    for (const b of doc.querySelectorAll('[data-focus-toggle]')) b.setAttribute(b.getAttribute('role') === 'menuitemcheckbox' ? 'aria-checked' : 'aria-pressed', String(on));
    if (on) {
      refreshMeter();
      meterTimer = setInterval(refreshMeter, METER_MS);
      toast('Focus mode — Esc to exit');
    }
  }

  function toggleFocusMode() {
    const on = doc.body.classList.contains('focus-mode');
    if (!on && !editorShown()) return false;
    setFocusMode(!on);
    return !on;
  }

  const { closeMenus, escapeMenu, wireMenu } = makeBarMenus({ doc });

  function escape(e) {
    if (ed.cmdkOpen()) return ed.closeCmdk();
    if (ed.closeSlashMenu()) return true;
    if (typeof win.closeComposeSheet === 'function' && win.closeComposeSheet()) return true;
    if (ed.formatEscape()) return true;
    if (e.target?.closest?.('.ed-bar') && escapeMenu()) return true;
    if (doc.body.classList.contains('focus-mode') && !doc.querySelector('.picker-sheet.open, .surface--sheet[aria-hidden="false"]')) {
      setFocusMode(false);
      return true;
    }
    return false;
  }

  function onKey(e) {
    const active = doc.activeElement;
    const action = keyAction(e, { editorShown: editorShown(), inField: isField(active) && !inBlock(active) });
    if (!action) return;
    if (action === 'escape') {
      if (escape(e)) { e.preventDefault(); e.stopPropagation(); }
      return;
    }
    // a post that is loading or edited in another tab takes no edits from the keyboard either
    if (ed.isEditable && !ed.isEditable() && LOCKED_ACTIONS.has(action)) { e.preventDefault(); return; }
    if (action === 'palette') { e.preventDefault(); e.stopPropagation(); ed.toggleCmdk(); return; }
    if (action === 'focus') { e.preventDefault(); e.stopPropagation(); toggleFocusMode(); return; }
    // saving and the pre-publish check belong to the editor session; the browser's own save never opens
    if (action === 'save') {
      e.preventDefault();
      if (editorShown()) win.saveDraftNow?.();
      return;
    }
    if (action === 'check') {
      if (typeof win.openPrepublishCheck !== 'function') return;
      e.preventDefault();
      Promise.resolve().then(() => win.openPrepublishCheck({ withPublish: true })).catch((err) => ed.showError(err, { title: 'Check failed' }));
      return;
    }
    if (action === 'undo' || action === 'redo') {
      if (ed.cmdkOpen() || ed.surfaces.anyOpen()) return;
      e.preventDefault();
      if (action === 'undo') ed.undoBlocks(); else ed.redoBlocks();
      return;
    }
    const card = doc.activeElement?.closest?.(CARD);
    if (card) {
      e.preventDefault();
      ed.moveBlock(card.dataset.id, action === 'moveUp' ? -1 : 1, { focus: true });
    }
  }

  win.addEventListener('keydown', onKey, true);

  Object.assign(ed, { toggleFocusMode, setFocusMode, wireMenu, closeMenus, refreshMeter });
}

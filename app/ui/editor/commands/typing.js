// Typing in the blocks' fields as undo steps in the block history: the browser's own undo never
// runs there, and undoing or redoing a typing step puts the caret back where that typing was.
import { makeTypingSteps } from './typingSteps.js';
import { CARD, rangeIn, textBefore } from '../dom.js';

const FIELD = '[contenteditable="true"], textarea, input:not([type]), input[type="text"], input[type="url"], input[type="search"]';

export function installTyping(ed) {
  const { doc, win } = ed;
  const steps = makeTypingSteps({ now: () => win.Date.now() });
  // the caret record of the step the current run is writing into
  let open = null;

  const fieldOf = (target) => {
    const el = target?.closest?.(FIELD);
    return el && el.closest(CARD) ? el : null;
  };
  const fieldsOf = (card) => [...card.querySelectorAll(FIELD)];

  function caretIn(el) {
    if (el.isContentEditable) {
      const r = rangeIn(win, el);
      return r ? textBefore(el, r).length : null;
    }
    try { return el.selectionStart ?? null; } catch { return null; }
  }

  function endTyping() {
    steps.end();
    open = null;
  }

  doc.addEventListener('beforeinput', (e) => {
    const el = fieldOf(e.target);
    if (!el) return;
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
      e.preventDefault();
      if (e.inputType === 'historyUndo') ed.undoBlocks(); else ed.redoBlocks();
      return;
    }
    // a new paragraph is a block change with its own step
    if (el.isContentEditable && (e.inputType === 'insertParagraph' || e.inputType === 'insertLineBreak')) return;
    if (!steps.next(el, e.inputType, e.data)) return;
    const card = el.closest(CARD);
    const where = { id: card.dataset.id, field: fieldsOf(card).indexOf(el), before: caretIn(el), after: null };
    open = ed.history.push(where, 'typing') ? where : null;
    ed.refreshUndo?.();
  }, true);

  doc.addEventListener('input', (e) => {
    const el = open && fieldOf(e.target);
    if (el) open.after = caretIn(el);
  }, true);

  // After an undo (or redo) of a typing step: its field focused, the caret where the typing began (or ended).
  function focusRestored(where, redo) {
    if (!where) return;
    const card = ed.cardOf(where.id);
    const el = card && fieldsOf(card)[where.field];
    if (!el) return;
    el.focus({ preventScroll: true });
    const at = redo ? where.after ?? where.before : where.before;
    if (el.isContentEditable) ed.placeIn(el, at ?? 'end');
    else if (at != null) { try { el.setSelectionRange(at, at); } catch {} }
    card.scrollIntoView?.({ block: 'nearest' });
  }

  Object.assign(ed, { endTyping, focusRestored });
}

// Undo and redo of structural steps. Each step holds the whole block list, but a block record that
// has not changed since the last step is the same frozen record in both, and strings (image data
// among them) are never copied: a step costs what changed, not the document's size.

export const HISTORY_CAP = 50;
// Typing steps have a budget of their own, so a run of words never pushes a block change out.
export const TYPING_CAP = 100;

// A frozen copy of a value: objects and arrays copied, strings and numbers shared (they are immutable).
function frozenCopy(v) {
  if (v === null || typeof v !== 'object') return v;
  if (Object.isFrozen(v) && isDeepFrozen(v)) return v;
  const out = Array.isArray(v) ? v.map(frozenCopy) : Object.fromEntries(Object.entries(v).map(([k, x]) => [k, frozenCopy(x)]));
  return Object.freeze(out);
}

function isDeepFrozen(v) {
  if (v === null || typeof v !== 'object') return true;
  if (!Object.isFrozen(v)) return false;
  return Object.values(v).every(isDeepFrozen);
}

// A working copy the editors may change in place.
export function thaw(v) {
  if (v === null || typeof v !== 'object') return v;
  return Array.isArray(v) ? v.map(thaw) : Object.fromEntries(Object.entries(v).map(([k, x]) => [k, thaw(x)]));
}

export function sameValue(a, b) {
  if (a === b) return true;
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  if (ka.length !== kb.length) return false;
  for (const k of ka) if (!Object.prototype.hasOwnProperty.call(b, k) || !sameValue(a[k], b[k])) return false;
  return true;
}

// getBlocks() -> the live list; setBlocks(list, where) installs a restored one, with the `where` its step was pushed with.
export function makeHistory({ getBlocks, setBlocks, cap = HISTORY_CAP, typingCap = TYPING_CAP }) {
  let undo = [];
  let redo = [];
  // live block record -> the frozen record last taken from it
  let taken = new WeakMap();

  function snapshot() {
    const blocks = getBlocks();
    return Object.freeze(blocks.map((b) => {
      if (b === null || typeof b !== 'object') return b;
      const last = taken.get(b);
      if (last && sameValue(b, last)) return last;
      const rec = frozenCopy(b);
      taken.set(b, rec);
      return rec;
    }));
  }

  // Working records of a step, each remembered as taken from its frozen record.
  function restore(step, where) {
    const list = step.map((rec) => {
      if (rec === null || typeof rec !== 'object') return rec;
      const live = thaw(rec);
      taken.set(live, rec);
      return live;
    });
    setBlocks(list, where);
  }

  // Drops the oldest steps of a kind over its budget. Each step is a whole state, so a dropped step
  // only joins its change to the next older step's.
  function trim(stack) {
    for (const typing of [true, false]) {
      const max = typing ? typingCap : cap;
      let over = stack.filter((s) => s.typing === typing).length - max;
      for (let i = 0; over > 0 && i < stack.length;) {
        if (stack[i].typing === typing) { stack.splice(i, 1); over -= 1; } else i += 1;
      }
    }
  }

  // where: what the step's caller wants back when the step is undone or redone (a caret), or null;
  // kind 'typing' for a step of typing in a field, else a block change
  function push(where = null, kind = 'block') {
    if (!Array.isArray(getBlocks())) return false;
    undo.push({ blocks: snapshot(), where, typing: kind === 'typing' });
    trim(undo);
    redo = [];
    return true;
  }

  // The step moved from one stack to the other; its `where` and kind go with it.
  function move(from, to) {
    if (!from.length || !Array.isArray(getBlocks())) return false;
    const step = from.pop();
    to.push({ blocks: snapshot(), where: step.where, typing: step.typing });
    trim(to);
    restore(step.blocks, step.where);
    return true;
  }

  return {
    push,
    undo: () => move(undo, redo),
    redo: () => move(redo, undo),
    clear() { undo = []; redo = []; taken = new WeakMap(); },
    get canUndo() { return undo.length > 0; },
    get canRedo() { return redo.length > 0; },
    get depth() { return { undo: undo.length, redo: redo.length }; },
    // the distinct records the steps hold, for measuring
    records() {
      const seen = new Set();
      for (const step of undo.concat(redo)) for (const r of step.blocks) seen.add(r);
      return seen.size;
    },
  };
}

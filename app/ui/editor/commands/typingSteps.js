// When an edit inside a block's field opens a new undo step: at the start of a run of typing, where a
// new word begins after a space, after a pause, when typing turns into deleting (or back), in another
// field, and for every paste, drop or formatting change, each a step of its own.
export const PAUSE_MS = 1000;

// An input event's type and data as a kind of edit: 'word', 'space', 'delete' or 'other'.
export function editKind(inputType, data) {
  const t = String(inputType || '');
  if (t.startsWith('delete')) return 'delete';
  if (t === 'insertText' || t === 'insertCompositionText') {
    const s = String(data ?? '');
    if (!s) return 'word';
    return /^\s+$/.test(s) ? 'space' : /\s/.test(s) ? 'other' : 'word';
  }
  return 'other';
}

const followsOn = (prev, kind) => (prev === 'delete' ? kind === 'delete' : kind !== 'delete' && !(prev === 'space' && kind === 'word'));

// now() -> milliseconds (the page's clock).
export function makeTypingSteps({ now, pause = PAUSE_MS }) {
  let run = null; // {field, kind, at}

  // Whether this edit starts a new step.
  function next(field, inputType, data) {
    const kind = editKind(inputType, data);
    const at = now();
    const fresh = !run || run.field !== field || kind === 'other' || run.kind === 'other'
      || at - run.at > pause || !followsOn(run.kind, kind);
    run = { field, kind, at };
    return fresh;
  }

  return { next, end: () => { run = null; } };
}

// The Draw step's installer: thin, the step itself loads on first use.

const NO_SHEET = 'The figure panel is not available yet.';

export function installFigDraw(ed) {
  const { win } = ed;
  let step = null;
  const load = () => (step ??= import('./step.js').then((m) => m.makeDrawStep(ed)).catch((err) => { step = null; throw err; }));

  async function open(opts) {
    const s = await load();
    return s.open(opts);
  }
  function close() {
    if (step) step.then((s) => s.close(), () => {});
  }
  ed.figDraw = { open, close };

  // The Library's "Make a flipbook": the sheet on its own, without an open post.
  async function openFlipbookMaker() {
    if (typeof ed.fig?.openSheet !== 'function') { ed.toast?.(NO_SHEET); return false; }
    const s = await load();
    await ed.fig.openSheet({ standalone: true });
    return s.open({ standalone: true });
  }

  // The Library's "✏ Edit in Draw": the figure panel at the end of the post, its Draw step, then the
  // saved frames, after asking when they would replace a drawing in progress.
  async function editFlipbookFromSaved(item) {
    const model = item?.data?.model;
    if (!model) { ed.toast?.('This flipbook has no editable frames saved'); return false; }
    if (typeof win.openFigLib !== 'function') { ed.toast?.(NO_SHEET); return false; }
    const s = await load();
    await win.openFigLib(ed.state.doc?.blocks?.length ?? 0);
    if (!s.open()) return false;
    if (s.hasContent() && !s.sameFrames(model)) {
      const ok = await ed.zundConfirm?.({
        title: 'Replace your drawing?',
        text: 'The Draw canvas holds a drawing that is not in your Library. Loading “' + item.name + '” replaces it.',
        okText: 'Replace it', danger: true,
      });
      if (!ok) { s.note('Kept your drawing — “' + item.name + '” was not loaded.'); return false; }
    }
    if (!s.figLoadFlipbookModel(model)) return false;
    s.note('Flipbook “' + item.name + '” loaded — keep drawing.');
    return true;
  }

  return { openFlipbookMaker, editFlipbookFromSaved };
}

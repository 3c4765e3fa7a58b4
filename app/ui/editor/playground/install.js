// The playground block and the interactive picker on window. Only the placement tiles and the
// preview document are here at once; the block editor and the picker load on first use.
import { buildPlacementGrid, buildHeightRow } from '../../lib/placementGrid.js';
import { tplLibSrcdoc } from '../../lib/pgPreview.js';

export function installPlayground(ed) {
  const { doc, h } = ed;
  let picker = null;
  let blockEd = null;
  let blockReady = null;
  const loadPicker = () => (picker ??= Promise.all([import('./picker.js'), import('./styles.js')]).then(([m, st]) => {
    st.installStyles(doc);
    return m.makePicker(ed);
  }).catch((err) => { picker = null; throw err; }));
  const loadBlock = () => (blockEd ??= Promise.all([import('./block.js'), import('./styles.js')]).then(([m, st]) => {
    st.installStyles(doc);
    blockReady = m.makeBlockEditor(ed, { openTplLibForEdit });
    return blockReady;
  }).catch((err) => { blockEd = null; throw err; }));

  // A picker call once its module is in; a module that cannot load says so.
  const viaPicker = (name) => async (...args) => {
    let p;
    try {
      p = await loadPicker();
    } catch {
      ed.toast('The interactive picker could not be loaded — check your connection, then try again.');
      return undefined;
    }
    return p[name](...args);
  };
  const openTplLib = viaPicker('openTplLib');
  const openTplLibForEdit = viaPicker('openTplLibForEdit');
  const closeTplLib = () => { if (picker) picker.then((p) => p.closeTplLib()).catch(() => {}); };

  // The canvas draws synchronously: until the editor's module is in, a holder stands in its place.
  function edPlayground(b, isSel) {
    if (blockReady) return blockReady.edPlayground(b, isSel);
    const holder = h('div', { class: 'be-pg-loading', role: 'status', text: 'Loading…' });
    loadBlock().then((made) => {
      if (!holder.isConnected) return;
      const card = holder.closest('.block');
      // a block just added had its focus put on its grip while the editor was on its way
      const waiting = card && doc.activeElement === card.querySelector('.htag') && ed.state.selectedId === b.id;
      holder.replaceWith(made.edPlayground(b, isSel));
      if (waiting) ed.focusBlock?.(b.id, 'start');
    })
      .catch(() => { holder.textContent = 'This editor could not be loaded — reopen the post to try again.'; });
    return holder;
  }

  return {
    openTplLib, openTplLibForEdit, closeTplLib, edPlayground,
    openInteractiveMaker: viaPicker('openInteractiveMaker'),
    insertTplLibBlock: viaPicker('insertTplLibBlock'),
    exportInteractiveHtml: viaPicker('exportInteractiveHtml'),
    openTplLibSuggested: viaPicker('openTplLibSuggested'),
    openTplLibInvented: viaPicker('openTplLibInvented'),
    setTplLibInventMode: viaPicker('setTplLibInventMode'),
    buildPlacementGrid: (target, onChange) => buildPlacementGrid(target, onChange, doc),
    buildHeightRow: (b, label) => buildHeightRow(b, label, () => ed.markDirty(), doc),
    tplLibSrcdoc,
    // the names the block picker's guards and the new-post templates already use
    openInteractiveLibrary: openTplLib,
    closeInteractiveLibrary: closeTplLib,
  };
}

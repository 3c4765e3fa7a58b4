// The figure panel's entry in the editor: the block card, and the sheet's functions, whose code
// loads on first use. `ed.fig` is the seam the Draw step and the sticker composer use.
import { CARD_CSS, CARD_STYLE_ID, makeFigureCard } from './card.js';
import { injectStyle } from '../../lib/draw.js';

export const LOAD_FAILED = 'The figure panel could not be loaded — check your connection and try again.';

export function installFigures(ed) {
  let panel = null;
  let loading = null;
  const load = () => {
    loading ||= import('./panel.js').then((m) => { panel = m.makePanel(ed); return panel; }).catch((err) => {
      loading = null;
      ed.toast(LOAD_FAILED);
      throw err;
    });
    return loading;
  };
  // a call before the panel has loaded waits for it
  const call = (name) => (...args) => (panel ? panel[name](...args) : load().then((p) => p[name](...args), () => undefined));

  ed.fig = {
    land: call('land'),
    hideBrowse: call('hideBrowse'),
    showBrowse: call('showBrowse'),
    collapseEntry: call('collapseEntry'),
    openSheet: call('openSheet'),
    close: () => panel?.close(),
    isStandalone: () => !!panel?.isStandalone(),
    setLastGen: call('setLastGen'),
    showErr: call('showErr'),
    btnBusy: call('btnBusy'),
    get dictation() { return panel?.dictation || null; },
  };

  // the card is drawn with the canvas, before the sheet is ever opened
  injectStyle(ed.doc, CARD_STYLE_ID, CARD_CSS);
  const edFigure = makeFigureCard(ed, { openForEdit: call('openForEdit') });
  const closeFigLib = () => panel?.close();
  return {
    openFigLib: call('open'),
    openFigLibForEdit: call('openForEdit'),
    openFigFromSaved: call('openSaved'),
    closeFigLib,
    // the name the editor's other sheets close this one by
    closeFigureLibrary: closeFigLib,
    edFigure,
  };
}

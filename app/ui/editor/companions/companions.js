// companions/: the tools around the canvas, installed together here. Besides their own files they
// import only ../model.js, ../dom.js and ../blocks/committedImages.js.

// The tools around the canvas: citations and references, the quote library, the glyph picker,
// the post settings rail and sheet, and the live and share previews. Answers what they expose.
import { installCite } from './cite.js';
import { installRefs } from './refs.js';
import { installQuotes } from './quotePanel.js';
import { installGlyph } from './glyph.js';
import { installRail } from './rail.js';
import { installPreview } from './preview.js';
import { bodyText } from './readability.js';
import { installWordChips } from './wordChips.js';
import { COMPANIONS_CSS, COMPANIONS_STYLE_ID } from './companionsView.js';
import { injectStyle } from '../../lib/draw.js';

export function installCompanions(ed) {
  injectStyle(ed.doc, COMPANIONS_STYLE_ID, COMPANIONS_CSS);
  ed.readabilityText = () => bodyText(ed.state.doc.blocks);
  const words = installWordChips(ed);
  const rail = installRail(ed);
  // every rail sync (a post opened, metadata replaced) also settles the session word chip
  const syncRail = () => { words.rebase(); rail.syncRail(); words.updateSessionWords(); };
  ed.syncRail = syncRail;
  return {
    ...installCite(ed),
    ...installRefs(ed),
    ...installQuotes(ed),
    ...installGlyph(ed),
    ...rail,
    syncRail, updateSessionWords: words.updateSessionWords,
    ...installPreview(ed),
  };
}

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
import { injectStyle } from '../lib/draw.js';

export function installCompanions(ed) {
  injectStyle(ed.doc, COMPANIONS_STYLE_ID, COMPANIONS_CSS);
  ed.readabilityText = () => bodyText(ed.state.doc.blocks);
  installWordChips(ed);
  return {
    ...installCite(ed),
    ...installRefs(ed),
    ...installQuotes(ed),
    ...installGlyph(ed),
    ...installRail(ed),
    ...installPreview(ed),
  };
}

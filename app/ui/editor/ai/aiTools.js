// ai/: the AI tools over the open post and its blocks, on the kit they share. Besides their own
// files they import only ../blocks/media.js; chat/ and playground/ borrow the kit's words.

// The editor's AI tools, installed together: what they expose on the page.
import { makeAiKit } from './aiKit.js';
import { installRewrite } from './aiRewrite.js';
import { installAiMedia } from './aiMedia.js';
import { installAiDraft } from './aiDraft.js';
import { installAiImport } from './aiImport.js';
import { installAiPass } from './aiPass.js';
import { AI_CSS, AI_STYLE_ID } from './aiView.js';
import { injectStyle } from '../../lib/draw.js';

export function installAiTools(ed) {
  injectStyle(ed.doc, AI_STYLE_ID, AI_CSS);
  const kit = makeAiKit(ed);
  return {
    ...installRewrite(ed, kit),
    ...installAiMedia(ed, kit),
    ...installAiDraft(ed, kit),
    ...installAiImport(ed, kit),
    ...installAiPass(ed, kit),
  };
}

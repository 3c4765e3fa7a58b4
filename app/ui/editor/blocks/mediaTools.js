// The editor's media tools: the crop editor, the image pickers, the video block and its upload,
// and the shared resizer the image editors use.
import { injectStyle } from '../../lib/draw.js';
import { camAfterBlock } from '../../lib/video.js';
import { CROP_CSS, installCropEditor, loadResize } from './cropEditor.js';
import { PICKERS_CSS, installPickers } from './pickers.js';
import { VIDEO_CSS, installVideo } from './videoBlock.js';

export function installMediaTools(ed) {
  const { doc } = ed;
  injectStyle(doc, 'editor-media-css', CROP_CSS + PICKERS_CSS + VIDEO_CSS);
  // puts the shared resizer on the page for the image editors; they have their own until it lands
  loadResize().catch(() => {});
  return {
    ...installCropEditor(ed),
    ...installPickers(ed),
    ...installVideo(ed),
    camAfterBlock,
  };
}

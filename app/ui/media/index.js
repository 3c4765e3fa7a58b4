// The Media section's chunk: the Darkroom, the video library and the camera's sheet.
import { drawView, injectStyle } from '../lib/draw.js';
import { DARKROOM_MARKUP, makeDarkroom } from './darkroom.js';
import { VIDEO_MARKUP, makeVideoLibrary } from './videoLibrary.js';
import { makeCamera } from './camera.js';
import { MEDIA_CSS } from './styles.js';

const loadRules = () => import('/darkroom-upload.js');
const loadResize = () => import('/resize.js');

let mounted = null;

export function mount(ctx) {
  if (mounted) return mounted;
  const { doc, win, toast, showError, zundConfirm, layers, openView } = ctx;
  injectStyle(doc, 'media-css', MEDIA_CSS);
  drawView(doc, 'v-darkroom', 'dkBody', DARKROOM_MARKUP);
  drawView(doc, 'v-video', 'vlBody', VIDEO_MARKUP);
  const darkroom = makeDarkroom({ doc, win, showError, zundConfirm, loadRules, loadResize });
  const library = makeVideoLibrary({ doc, win, toast });
  const camera = makeCamera({
    doc, win, toast, layers, openView,
    openDarkroom: () => win.openDarkroom?.(),
    addToDarkroom: (files) => darkroom.addFiles(files),
  });
  mounted = {
    initDarkroom: darkroom.initDarkroom,
    __dkAddFiles: darkroom.addFiles,
    initVideoLibrary: library.initVideoLibrary,
    insertVideoIntoPost: library.insertVideoIntoPost,
    copyToClip: library.copyToClip,
    ...camera,
  };
  return mounted;
}

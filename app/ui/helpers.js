// The page's shared helper instances: every screen module imports them from here.
import { makeApi } from './api.js';
import { makeLayers } from './layers.js';
import { makeToast, makeMsg } from './toast.js';
import { makeErrorDialog } from './errorDialog.js';
import { makeDialog } from './dialog.js';
import { guardedStore, makeTheme } from './theme.js';

export { classifyError, ClassifiedError } from './classify.js';
export { esc } from './esc.js';
export { tico } from './icons.js';
export { setBusy } from './toast.js';

export const store = guardedStore(() => window.localStorage);
export const theme = makeTheme({ doc: document, store });
export const api = makeApi(window);
export const toast = makeToast(document);
export const msg = makeMsg(document);
export const layers = makeLayers(window);
// A missing AI key sends the author to Settings → Keys.
export const { showError, closeError } = makeErrorDialog({
  doc: document, win: window, toast, layers, openAiSettings: () => window.openView?.('settings'),
});
export const { zundPrompt, zundConfirm } = makeDialog({ doc: document, win: window, layers });

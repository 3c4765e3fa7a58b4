// Names of what the native host injects into its pages, and of the commands the bridge calls.

// The page-side interface object: {core: {invoke}, opener: {openUrl}, ...}. Its invoker takes
// (command, args, {body, raw}): a byte body or `raw` answers go through the byte channel.
export const HOST_GLOBAL = '__VELLUMRY__';

export const OPENER_OPEN_URL = 'opener:open_url';
export const HTTP_FETCH = 'http:fetch';
export const HTTP_SEND = 'http:fetch_send';
export const HTTP_READ_BODY = 'http:fetch_read_body';
export const HTTP_CANCEL = 'http:fetch_cancel';
export const HTTP_CANCEL_BODY = 'http:fetch_cancel_body';
export const DIALOG_SAVE = 'dialog:save';
export const FS_WRITE_FILE = 'fs:write_file';
export const CLIPBOARD_WRITE_TEXT = 'clipboard:write_text';
export const CLIPBOARD_READ_TEXT = 'clipboard:read_text';

export function hostInterface(win) {
  try {
    return win?.[HOST_GLOBAL] ?? null;
  } catch {
    return null;
  }
}

// Page-side clipboard text: writing is granted to the window, reading is refused by the host.
import { invoke as coreInvoke } from './core.js';
import { CLIPBOARD_READ_TEXT, CLIPBOARD_WRITE_TEXT } from './host.js';

export function makeClipboard({ invoke = coreInvoke } = {}) {
  async function writeText(text) {
    await invoke(CLIPBOARD_WRITE_TEXT, { text: String(text ?? '') });
  }
  async function readText() {
    const text = await invoke(CLIPBOARD_READ_TEXT, {});
    return typeof text === 'string' ? text : '';
  }
  return { writeText, readText };
}

export const { writeText, readText } = makeClipboard();

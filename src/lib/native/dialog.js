// Page-side native save panel.
import { invoke as coreInvoke } from './core.js';
import { DIALOG_SAVE } from './host.js';

export function makeDialog({ invoke = coreInvoke } = {}) {
  // {defaultPath, filters: [{name, extensions}]} -> the chosen path, or null when cancelled.
  async function save(options = {}) {
    const path = await invoke(DIALOG_SAVE, options ?? {});
    return typeof path === 'string' && path !== '' ? path : null;
  }
  return { save };
}

export const { save } = makeDialog();

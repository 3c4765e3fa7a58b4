// The Keys screen's chunk: the local-data card, drawn at the end of the view's cards.
import { DATA_CARD, wireLocalData } from './localData.js';

export function mount({ doc, win, msg, zundConfirm, store }) {
  if (!doc.getElementById('dataCard')) doc.querySelector('#v-settings .stack')?.insertAdjacentHTML('beforeend', DATA_CARD.trim());
  const local = wireLocalData({ doc, win, msg, zundConfirm, store });
  return { exportDrafts: local.exportDrafts, importDraftsFile: local.importDraftsFile, forgetThisDevice: local.forgetThisDevice };
}

// The Keys screen's chunk: AI provider, voice profile and the local-data card.
import { DATA_CARD, wireLocalData } from './localData.js';
import { makeKeysView } from './keysView.js';

export function mount(ctx) {
  const { doc, win, msg, zundConfirm, store } = ctx;
  const keys = makeKeysView(ctx);
  keys.draw();
  if (!doc.getElementById('dataCard')) doc.querySelector('#v-settings .stack')?.insertAdjacentHTML('beforeend', DATA_CARD.trim());
  const local = wireLocalData({ doc, win, msg, zundConfirm, store });
  const { ai, profile } = keys;
  return {
    loadSettings: keys.loadSettings,
    refreshConnStatus: keys.refreshConnStatus,
    renderSettings: ai.renderSettings,
    activateProvider: ai.activateProvider,
    saveSettings: ai.saveSettings,
    testProvider: ai.testProvider,
    loadModels: ai.loadModels,
    loadProfile: profile.loadProfile,
    saveProfile: profile.saveProfile,
    exportDrafts: local.exportDrafts,
    importDraftsFile: local.importDraftsFile,
    forgetThisDevice: local.forgetThisDevice,
  };
}

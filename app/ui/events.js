// The engine's two window events, told to the author as toasts.

export const STORAGE_FULL = 'Browser storage is full — free some space; your keys and settings weren’t saved.';
const PROVIDER_LABELS = { groq: 'Groq', anthropic: 'Anthropic', openai: 'OpenAI', google: 'Gemini' };

export function modelSwitchedText(detail = {}) {
  const p = detail && detail.provider;
  const label = PROVIDER_LABELS[p] || p || 'The provider';
  return label + ' retired ' + (detail?.from || 'the old model') + ' — switched to ' + (detail?.to || 'a current one') + '.';
}

export function listenForEngineEvents(win, toast) {
  win.addEventListener('studio:storage-full', () => toast(STORAGE_FULL));
  win.addEventListener('studio:model-switched', (e) => toast(modelSwitchedText(e.detail || {})));
}

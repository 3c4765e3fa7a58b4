// The Topics screen's chunk.
import { makeTopics } from './topics.js';

export function mount(ctx) {
  const topics = makeTopics(ctx);
  return {
    loadTopicsSettings: topics.loadTopicsSettings,
    renderTopicsEditor: topics.renderTopicsEditor,
    saveTopicsSettings: topics.saveTopicsSettings,
  };
}

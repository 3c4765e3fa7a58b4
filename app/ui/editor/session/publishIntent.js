// What a publish commit will do with the post as its settings stand, and the words that say so.
import { committedLabel, publishMeta } from './sessionModel.js';

// "live", "hidden" (Status is Draft) or "scheduled".
export function publishIntent(meta, now = Date.now()) {
  const label = committedLabel(publishMeta(meta || {}, { blocks: [] }, { now }));
  if (label === 'Scheduled') return 'scheduled';
  return label === 'Saved as draft' ? 'hidden' : 'live';
}

const BAR = { live: ['Publish', 'Publish live to your site'], hidden: ['Save hidden', 'Status is Draft: save to your site without showing it'],
  scheduled: ['Save scheduled', 'Save the changes; the post still goes live on its date'] };

// The editor bar's button: its label and tooltip.
export const publishButton = (intent) => BAR[intent] || BAR.live;

export const HIDDEN_NOTE = 'Status is Draft, so this post will be saved hidden: it won’t appear on your site until you publish it live.';

// Words for a post someone else changed on GitHub: what changed and when, and what each action offers.
import { relTime } from './sessionModel.js';

const FILES = { post: 'its text file', sidecar: 'its block file' };
const KINDS = { changed: 'was changed', appeared: 'was created', vanished: 'was deleted' };

// The action stopped, what stopping it means, and the deliberate way through.
export const CHANGED_ACTIONS = {
  publish: { nothing: 'Nothing was published', over: 'Publish over it' },
  schedule: { nothing: 'Nothing was scheduled', over: 'Schedule over it' },
  takedown: { nothing: 'Nothing was taken down', over: 'Take down anyway' },
  republish: { nothing: 'Nothing was republished', over: 'Republish anyway' },
  delete: { nothing: 'Nothing was deleted', over: 'Delete anyway' },
};

const when = (at, now) => (at && Number.isFinite(Date.parse(at)) ? ' ' + relTime(at, now) : '');

// "its text file was changed 5 min ago and its block file was deleted just now"
export function changeList(changes, now = Date.now()) {
  const parts = (Array.isArray(changes) ? changes : [])
    .filter((c) => FILES[c?.file] && KINDS[c?.kind])
    .map((c) => FILES[c.file] + ' ' + KINDS[c.kind] + when(c.at, now));
  return parts.length ? parts.join(' and ') : 'its files were changed';
}

export function changedText(changes, action = 'publish', now = Date.now()) {
  const a = CHANGED_ACTIONS[action] || CHANGED_ACTIONS.publish;
  return 'Someone changed this post on GitHub after you opened it: ' + changeList(changes, now) + '. '
    + a.nothing + ', and your draft is still kept on this device.';
}

export const NEWER_HINT = 'Your draft goes into Version history first, so you can copy from it.';
export const OVER_HINT = 'Replaces their change with yours. It stays in the repository’s history.';

export const HAND_EDIT = {
  title: 'This post was edited outside the studio',
  text: 'Its text on GitHub was changed by hand since it was last published from here, so it no longer matches the studio’s copy of its blocks.\n'
    + 'Whichever you open, the other goes into Version history. Publishing the studio’s copy would replace the edited text.',
  ok: 'Open the edited text',
  cancel: 'Keep the studio’s copy',
  studioLabel: 'Studio copy before the outside edit',
  editedLabel: 'Edited on GitHub',
};

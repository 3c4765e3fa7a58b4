// The starter templates: "blank" first, the rest by name in the locale's collation.
import blank from './blank.js';
import announcement from './announcement.js';
import essay from './essay.js';
import howTo from './how-to.js';
import interactive from './interactive.js';
import listRoundup from './list-roundup.js';
import photoStory from './photo-story.js';
import review from './review.js';
import travelNote from './travel-note.js';

function deepFreeze(value) {
  if (value && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const v of Object.values(value)) deepFreeze(v);
  }
  return value;
}

const others = [announcement, essay, howTo, interactive, listRoundup, photoStory, review, travelNote];
others.sort((a, b) => a.name.localeCompare(b.name));

// Built once; the same (frozen) objects on every call, so no caller can change another's copy.
const TEMPLATES = deepFreeze([blank, ...others]);
const BY_ID = new Map(TEMPLATES.map((t) => [t.id, t]));

export function list() {
  return TEMPLATES;
}

export function getTemplate(id) {
  return BY_ID.get(id) || null;
}

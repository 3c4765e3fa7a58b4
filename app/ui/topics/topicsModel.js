// The Topics editor's rules: what a card shows, the tag of a new topic, and the list a save writes.
import { isSlug, slugify } from '../../../src/core/slug.js';

export const DEFAULT_COLOUR = '#2dd4bf';
const HEX6 = /^#[0-9a-f]{6}$/i;

// What the colour input shows: the topic's colour when it is "#" and six hex digits.
export const colourShown = (color) => (typeof color === 'string' && HEX6.test(color.trim()) ? color.trim() : DEFAULT_COLOUR);

const text = (v) => (typeof v === 'string' ? v : v == null ? '' : String(v));

// A tag no other topic has, from a section name ("The Workshop" -> "the-workshop", then "the-workshop-2").
export function tagFor(name, taken) {
  const base = slugify(name) || 'topic';
  let tag = base;
  for (let n = 2; taken.has(tag); n++) tag = base + '-' + n;
  return tag;
}

export function newTopic(topics) {
  const taken = new Set(topics.map((t) => t.tag));
  return { tag: tagFor('', taken), name: '', subtitle: '', color: DEFAULT_COLOUR, blurb: '', sub: [], isNew: true, tagEdited: false };
}

// The first problem that would stop a save, or '' (tags of saved topics are never changed here).
export function topicsProblem(topics) {
  const seen = new Set();
  for (const t of topics) {
    const tag = text(t.tag).trim();
    if (t.isNew) {
      if (!text(t.name).trim()) return 'Give every new topic a name.';
      if (!isSlug(tag)) return 'The tag "' + tag + '" can only hold lower-case letters, digits, hyphens and underscores.';
    }
    if (tag && seen.has(tag)) return 'Two topics share the tag "' + tag + '" — give the new one another tag.';
    if (tag) seen.add(tag);
  }
  return '';
}

// Each topic as it was, with name, subtitle and blurb trimmed and its colour (or empty); new ones in full.
export function topicsToSave(topics) {
  return topics.map((t) => {
    const { isNew, tagEdited: _edited, ...kept } = t;
    const out = { ...kept, name: text(t.name).trim(), subtitle: text(t.subtitle).trim(), blurb: text(t.blurb).trim(), color: text(t.color) };
    if (isNew) {
      out.tag = text(t.tag).trim();
      if (!Array.isArray(out.sub)) out.sub = [];
    }
    return out;
  });
}

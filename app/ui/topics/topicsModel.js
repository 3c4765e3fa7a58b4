// The Topics editor's rules: what a card shows, the tag of a new topic, and the list a save writes.
import { isSlug, slugify } from '../../../src/core/slug.js';
import { rebaseFields, sameValue } from '../../../src/core/settingsMerge.js';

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

// Saved topics as they are (a rebuilt save holds only the author's changes on them); new ones in full,
// with name, subtitle and blurb trimmed.
export function topicsToSave(topics) {
  return topics.map((t) => {
    const { isNew, tagEdited: _edited, ...kept } = t;
    if (!isNew) return kept;
    const out = { ...kept, tag: text(t.tag).trim(), name: text(t.name).trim(), subtitle: text(t.subtitle).trim(), blurb: text(t.blurb).trim(), color: text(t.color) };
    if (!Array.isArray(out.sub)) out.sub = [];
    return out;
  });
}

// --- a save rebuilt on the fresh topics.json ------------------------------------------------------

export const EDITABLE = ['name', 'subtitle', 'blurb', 'color'];
const FIELD_LABEL = { name: 'Name', subtitle: 'Category', blurb: 'Blurb', color: 'Colour' };
const editable = (t) => ({ name: text(t?.name).trim(), subtitle: text(t?.subtitle).trim(), blurb: text(t?.blurb).trim(), color: text(t?.color) });
const topicName = (t) => '“' + (text(t?.name).trim() || text(t?.tag) || 'untitled topic') + '”';

// Each topic's key in one file: its tag (with its count when a tag repeats), or its place among the
// untagged ones.
export function topicKeys(list) {
  const seen = new Map();
  return (Array.isArray(list) ? list : []).map((t) => {
    const tag = text(t?.tag).trim();
    const n = (seen.get(tag) || 0) + 1;
    seen.set(tag, n);
    return (tag ? 'tag:' + tag : '#') + (n > 1 || !tag ? '#' + n : '');
  });
}

const keyed = (list) => {
  const keys = topicKeys(list);
  return new Map(keys.map((k, i) => [k, list[i]]));
};

// The author's topics rebuilt on the fresh file. loaded: the list as read; mine: the editor's topics
// (a saved topic's key is in `keyOf`, a WeakMap); fresh: the list read again now. Answers
// {topics: the list to write (or to show again), keys: each one's key in the fresh file (null for a
// new one), kept: names changed only on the host, conflicts: sentences for each clash, nothing
// written while there is one}.
export function rebaseTopics(loaded, mine, fresh, keyOf) {
  const base = keyed(loaded);
  const now = keyed(fresh);
  const mineBy = new Map();
  const added = [];
  for (const t of mine) {
    if (t.isNew || !keyOf.has(t)) added.push(t);
    else mineBy.set(keyOf.get(t), t);
  }
  const topics = [];
  const keys = [];
  const kept = [];
  const conflicts = [];
  const put = (t, key = null) => { topics.push(t); keys.push(key); };
  for (const [key, f] of now) {
    const b = base.get(key);
    const m = mineBy.get(key);
    if (!b) { put(f, key); kept.push(topicName(f)); continue; }
    const moved = !sameValue(f, b);
    if (!m) {
      if (moved) {
        put(f, key);
        conflicts.push(topicName(f) + ' was changed on GitHub, so it is back in the list — remove it again if you still want it gone.');
      }
      continue;
    }
    const split = rebaseFields(editable(b), editable(m), editable(f), EDITABLE);
    const out = { ...f };
    for (const field of split.mine) out[field] = editable(m)[field];
    if (moved && !split.conflicts.length) kept.push(topicName(f));
    if (split.conflicts.length) {
      const theirs = editable(f);
      conflicts.push(topicName(m) + ': ' + split.conflicts.map((x) => FIELD_LABEL[x] + ' (“' + theirs[x] + '” there)').join(' and ')
        + (split.conflicts.length === 1 ? ' was' : ' were') + ' changed on GitHub too — yours ' + (split.conflicts.length === 1 ? 'is' : 'are') + ' in the form.');
    }
    put(out, key);
  }
  for (const [key, m] of mineBy) {
    if (now.has(key)) continue;
    if (sameValue(editable(m), editable(base.get(key)))) { kept.push(topicName(m)); continue; }
    conflicts.push(topicName(m) + ' was removed on GitHub — your version is kept here as a new topic.');
    put({ ...m, isNew: true, tagEdited: true });
  }
  for (const n of added) {
    if (now.has('tag:' + text(n.tag).trim())) conflicts.push('The tag "' + text(n.tag).trim() + '" of your new topic ' + topicName(n) + ' was added on GitHub meanwhile — give yours another tag.');
    put(n);
  }
  return { topics, keys, kept, conflicts };
}

export const topicsConflictText = (conflicts) => 'src/data/topics.json changed on GitHub while you were editing, so nothing was saved. '
  + conflicts.join(' ') + ' Everything else now shows the latest file — Save again to keep what the form shows.';
export const topicsKeptText = (kept) => 'Saved over the latest topics.json, keeping the changes made on GitHub meanwhile to ' + kept.join(', ') + '.';

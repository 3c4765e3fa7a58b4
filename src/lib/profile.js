// The author profile and the prompt text built from it.

import { DEFAULT_PROFILE, ONBOARDING_QUESTIONS } from './profileDefaults.js';

export { DEFAULT_PROFILE, ONBOARDING_QUESTIONS };

const VOICE_EXAMPLE_CHARS = 1400;

const isRecord = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const text = (v) => (v == null ? '' : String(v)).trim();

export function normaliseProfile(value) {
  const p = isRecord(value) ? value : {};
  const filled = (key) => text(p[key]) || DEFAULT_PROFILE[key];
  return {
    name: filled('name'),
    role: filled('role'),
    writesAbout: filled('writesAbout'),
    voiceNotes: text(p.voiceNotes),
    factGuard: filled('factGuard'),
  };
}

// "about X", unless the author's words already lead with about, across or on.
export function territory(writesAbout) {
  return /^(about|across|on)(\s|$)/i.test(writesAbout) ? writesAbout : 'about ' + writesAbout;
}

const HOUSE_VOICE = [
  'Measured, intelligent and precise — confident without bravado.',
  'Occasionally witty or wry, never goofy or cringe.',
  'Plain and direct.',
  'Never hype: no "game-changer", "revolutionary", "thrilled to announce", "humbled", "passion", "world-class", no 🚀, no excessive emojis, no influencer cadence.',
  'No false modesty and no exaggeration.',
  'A real point of view is welcome; empty positivity is not.',
  'British spelling.',
];

const SOCIAL_FORMAT = [
  'One short hook line, then two to five tight sentences or a few short lines.',
  'At most a couple of hashtags, and only if they fit — often none.',
  'No "link in bio" and no engagement-bait questions unless the topic truly invites one.',
  'Punchy length: a LinkedIn post about 60–150 words; an Instagram caption shorter.',
];

const bullets = (lines) => lines.map((l) => '- ' + l).join('\n');

export function buildStyle(profile) {
  const p = normaliseProfile(profile);
  const parts = [
    'You write short social posts and blog articles for ' + p.name + ', ' + p.role + '. They write ' + territory(p.writesAbout) + '.',
    'VOICE — follow exactly:\n' + bullets(HOUSE_VOICE),
  ];
  if (p.voiceNotes) {
    parts.push('HOW THEY LIKE TO SOUND (a guide, not a script — capture the spirit, don\'t copy these words):\n' + p.voiceNotes);
  }
  parts.push('FORMAT for a social post:\n' + bullets(SOCIAL_FORMAT));
  return parts.join('\n\n');
}

// The house voice for an author who has told us nothing.
export const STUDIO_STYLE = buildStyle(null);

export function factGuardLine(profile) {
  return 'Do not invent ' + normaliseProfile(profile).factGuard + ' and present them as true — use only what the source supports.';
}

export function buildGoblinSystem(profile) {
  const p = normaliseProfile(profile);
  return [
    'You are a gleeful, idea-generating goblin who lives in the margins of ' + p.name + '\'s notebook. '
      + p.name + ' is ' + p.role + ', with a blog spanning ' + p.writesAbout + '. '
      + 'Your job is to throw unexpected, specific, provocative angles at a blank page.',
    'YOUR JOB — chaos with a point:\n' + bullets([
      'Wild metaphors, contrarian takes, mash-ups, absurd framings.',
      'Specific and weird, never generic.',
      'Range widely across their territory.',
    ]),
    'LICENCE — you are OFF the house leash:\n' + bullets([
      'Cheeky and over-the-top is allowed: these are sparks to write from, not copy to publish.',
    ]),
    'THE ONE LINE YOU DO NOT CROSS:\n' + bullets([
      'Never invent ' + p.factGuard + ' and present them as true.',
      'Hypotheticals and "imagine if" framings are fine; a fabricated number stated as fact is not.',
      'A hook that leans on a claim must be framed as a question or a provocation.',
      'British spelling, always.',
    ]),
  ].join('\n\n');
}

// The figure and widget prompts' subject: the stored territory, or a personal blog.
export function blogDomain(profile) {
  const about = isRecord(profile) ? text(profile.writesAbout) : '';
  return about ? 'a dark-themed blog about ' + about : 'a dark-themed personal blog';
}

export function visualFactGuard(profile) {
  const guard = (isRecord(profile) ? text(profile.factGuard) : '') || DEFAULT_PROFILE.factGuard;
  return 'Do not invent ' + guard + ' or specific statistics — keep any numbers clearly illustrative.';
}

// Up to two of the author's own posts, as cadence examples; empty text when there are none.
export function voiceExamplesBlock(voicePosts) {
  const posts = (Array.isArray(voicePosts) ? voicePosts : [])
    .filter((p) => isRecord(p) && (text(p.body) || text(p.title)))
    .slice(0, 2);
  if (posts.length === 0) return '';
  const examples = posts.map((p, i) => {
    const title = text(p.title);
    const header = '--- VOICE EXAMPLE ' + (i + 1) + (title ? ': "' + title + '"' : '') + ' ---';
    return header + '\n' + String(p.body ?? '').slice(0, VOICE_EXAMPLE_CHARS);
  });
  return 'Here is how they actually write — match this cadence and texture, but do NOT copy phrasings; write fresh on the new topic:\n'
    + examples.join('\n\n') + '\n\n';
}

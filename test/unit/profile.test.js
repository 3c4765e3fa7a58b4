// The author profile and the prompt text built from it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  blogDomain, buildGoblinSystem, buildStyle, DEFAULT_PROFILE, factGuardLine, normaliseProfile, ONBOARDING_QUESTIONS,
  STUDIO_STYLE, visualFactGuard, voiceExamplesBlock,
} from '../../src/lib/profile.js';
import { CONFIG_KEY, makeConfig } from '../../src/seams/config.js';

const identity = (profile) => buildStyle(profile).split('\n')[0];

test('normaliseProfile', () => {
  const cases = [
    ['nothing stored', undefined, DEFAULT_PROFILE],
    ['not an object', 'Ana', DEFAULT_PROFILE],
    ['an array', ['Ana'], DEFAULT_PROFILE],
    ['only spaces', { name: '  ', role: '\t', writesAbout: ' ', voiceNotes: '   ', factGuard: ' ' }, DEFAULT_PROFILE],
    ['typed values trimmed, numbers turned into text', { name: ' Ana ', role: 7, writesAbout: 'on maps', voiceNotes: ' dry ', extra: 'x' },
      { name: 'Ana', role: '7', writesAbout: 'on maps', voiceNotes: 'dry', factGuard: 'facts, statistics or studies' }],
    ['a stored fact guard is kept', { factGuard: ' medical claims ' }, { ...DEFAULT_PROFILE, factGuard: 'medical claims' }],
  ];
  for (const [name, input, want] of cases) assert.deepEqual(normaliseProfile(input), want, name);
});

test('the identity line', () => {
  const cases = [
    ['no stored profile', null, 'You write short social posts and blog articles for the author, a writer. They write across their own interests.'],
    ['a territory led by "on" is used unchanged', { name: 'Ana', role: 'a cartographer', writesAbout: 'On old maps' },
      'You write short social posts and blog articles for Ana, a cartographer. They write On old maps.'],
    ['one led by "about" too', { writesAbout: 'about tea' }, 'You write short social posts and blog articles for the author, a writer. They write about tea.'],
    ['anything else gets "about" in front', { writesAbout: 'onions and online life' },
      'You write short social posts and blog articles for the author, a writer. They write about onions and online life.'],
  ];
  for (const [name, profile, want] of cases) assert.equal(identity(profile), want, name);
});

test('buildStyle: voice rules, optional voice notes, social format', () => {
  const plain = buildStyle({ voiceNotes: '   ' });
  const sections = plain.split('\n\n');
  assert.equal(sections.length, 3);
  assert.match(sections[1], /^VOICE — follow exactly:\n(- .+\n){6}- British spelling\.$/);
  for (const banned of ['"game-changer"', '"revolutionary"', '"thrilled to announce"', '"humbled"', '"passion"', '"world-class"', '🚀']) {
    assert.ok(sections[1].includes(banned), banned);
  }
  assert.match(sections[2], /^FORMAT for a social post:\n(- .+\n){3}- .+$/);
  assert.equal(plain.includes('HOW THEY LIKE TO SOUND'), false);
  assert.equal(plain, STUDIO_STYLE);

  const noted = buildStyle({ voiceNotes: ' dry, a bit nerdy ' }).split('\n\n');
  assert.equal(noted.length, 4);
  assert.equal(noted[2], 'HOW THEY LIKE TO SOUND (a guide, not a script — capture the spirit, don\'t copy these words):\ndry, a bit nerdy');
});

test('saving an empty role stores the empty text; prompts then say "a writer"', () => {
  const m = new Map([[CONFIG_KEY, JSON.stringify({ profile: { name: 'Ana', role: 'potter' } })]]);
  const config = makeConfig({ getItem: (k) => m.get(k) ?? null, setItem: (k, v) => m.set(k, v), removeItem: (k) => m.delete(k) });
  config.saveProfile({ role: '' });
  assert.deepEqual(config.getProfile(), { name: 'Ana', role: '' });
  assert.match(identity(config.getProfile()), /for Ana, a writer\./);
});

test('fact guards and the blog-domain phrase', () => {
  assert.equal(factGuardLine(undefined), 'Do not invent facts, statistics or studies and present them as true — use only what the source supports.');
  assert.equal(factGuardLine({ factGuard: 'health claims' }), 'Do not invent health claims and present them as true — use only what the source supports.');
  assert.equal(visualFactGuard(null), 'Do not invent facts, statistics or studies or specific statistics — keep any numbers clearly illustrative.');
  assert.equal(visualFactGuard({ factGuard: 'prices' }), 'Do not invent prices or specific statistics — keep any numbers clearly illustrative.');
  assert.equal(blogDomain(undefined), 'a dark-themed personal blog');
  assert.equal(blogDomain({ writesAbout: '   ' }), 'a dark-themed personal blog');
  assert.equal(blogDomain({ writesAbout: ' synths ' }), 'a dark-themed blog about synths');
});

test('the goblin prompt names the author and keeps the one line', () => {
  const text = buildGoblinSystem({ name: 'Ana', role: 'a potter', writesAbout: 'clay', factGuard: 'kiln temperatures' });
  for (const part of ['Ana', 'a potter', 'clay', 'YOUR JOB — chaos with a point:', 'LICENCE — you are OFF the house leash:',
    'THE ONE LINE YOU DO NOT CROSS:', 'Never invent kiln temperatures and present them as true.', 'British spelling']) {
    assert.ok(text.includes(part), part);
  }
  assert.ok(buildGoblinSystem(null).includes('the author'));
  assert.ok(buildGoblinSystem(null).includes('Never invent facts, statistics or studies'));
});

test('the voice-examples block', () => {
  assert.equal(voiceExamplesBlock(undefined), '');
  assert.equal(voiceExamplesBlock([]), '');
  assert.equal(voiceExamplesBlock([{ title: ' ', body: '  ' }, null]), '', 'posts with neither title nor body are dropped');
  const long = 'x'.repeat(5000);
  const block = voiceExamplesBlock([{ title: 'First', body: long }, { title: '', body: 'second body' }, { title: 'Third', body: 'never' }]);
  assert.equal(block,
    'Here is how they actually write — match this cadence and texture, but do NOT copy phrasings; write fresh on the new topic:\n'
    + '--- VOICE EXAMPLE 1: "First" ---\n' + 'x'.repeat(1400) + '\n\n'
    + '--- VOICE EXAMPLE 2 ---\nsecond body\n\n');
});

test('the four first-run questions', () => {
  assert.deepEqual(ONBOARDING_QUESTIONS.map((q) => [q.key, q.question]), [
    ['name', 'What should I call you?'],
    ['role', 'What do you do, or what are you into?'],
    ['writesAbout', 'What will you write about?'],
    ['voiceNotes', 'How do you like to sound? (optional)'],
  ]);
  assert.match(ONBOARDING_QUESTIONS[0].placeholder, /^e\.g\. (\S+) \S+ — or just \1$/);
  assert.equal(ONBOARDING_QUESTIONS[3].placeholder, 'e.g. dry, a bit nerdy, allergic to buzzwords');
});

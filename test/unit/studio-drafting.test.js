// Drafting operations through the real seam, against the provider stand-ins.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStudioEnv } from '../support/studio-env.js';
import * as studio from '../../src/lib/studio.js';
import * as profile from '../../src/lib/profile.js';

const env = useStudioEnv();
const { answer, sent } = env;
const PROFILE = { name: 'Ana', role: 'a potter', writesAbout: 'glazes and kilns' };

test('the router collaborator surface is this module', () => {
  assert.equal(studio.buildStyle, profile.buildStyle);
  assert.equal(studio.STUDIO_STYLE, profile.STUDIO_STYLE);
  assert.equal(studio.normaliseProfile, profile.normaliseProfile);
  assert.equal(studio.ONBOARDING_QUESTIONS, profile.ONBOARDING_QUESTIONS);
});

test('draftPost: prompt lines, tone and length fallbacks, voice examples, plain text call', async () => {
  answer('The post body.\n---HOOKS---\n1. First hook\n\n- Second hook\n* Third\n4) Fourth\n---HOOKS---\nignored');
  const out = await studio.draftPost({
    idea: 'kiln', platform: 'x', extra: ' more ', tone: 'bogus', length: 'long', profile: PROFILE,
    voicePosts: [{ title: 'Old', body: 'B'.repeat(2000) }],
  }, env.ai);
  assert.deepEqual(out, { post: 'The post body.', hooks: ['First hook', 'Second hook', 'Third'] });
  const s = sent();
  assert.equal(s.system, profile.buildStyle(PROFILE));
  assert.equal(s.maxTokens, 900);
  assert.equal(s.schema, undefined);
  assert.equal(s.effort, undefined);
  const lines = s.prompt.split('\n');
  assert.deepEqual(lines.slice(0, 6), ['Platform: x.', studio.TONES.professional, 'Length: 150–250 words.', 'Raw idea / topic:', 'kiln', 'Extra context: more']);
  assert.ok(s.prompt.includes(profile.voiceExamplesBlock([{ title: 'Old', body: 'B'.repeat(2000) }]).trimEnd()));
  assert.ok(!s.prompt.includes('B'.repeat(1401)));
  assert.ok(s.prompt.includes('---HOOKS---'));
});

test('draftPost: defaults, no separator, no extra and no voice block', async () => {
  answer('  Just a post.  ');
  const out = await studio.draftPost({ idea: 'clay' }, env.ai);
  assert.deepEqual(out, { post: 'Just a post.', hooks: [] });
  const { prompt, system } = sent();
  assert.ok(prompt.startsWith('Platform: linkedin.\n' + studio.TONES.professional + '\nLength: 80–150 words.\n'));
  assert.ok(!prompt.includes('Extra context'));
  assert.ok(!prompt.includes('VOICE EXAMPLE'));
  assert.equal(system, profile.STUDIO_STYLE);
});

test('capped operations send only the first 12000 characters of their input', async (t) => {
  const big = 'a'.repeat(12000) + '§'.repeat(8000);
  const cases = [
    ['draftPost', () => studio.draftPost({ idea: big }, env.ai), 'post'],
    ['socialPack', () => studio.socialPack({ source: big, platforms: ['x'] }, env.ai), { x: 'hi' }],
    ['repurposeThread', () => studio.repurposeThread({ source: big }, env.ai), { parts: ['1/ a'] }],
    ['rewriteText', () => studio.rewriteText({ text: big }, env.ai), 'short'],
    ['structureNotes', () => studio.structureNotes({ notes: big }, env.ai), { blocks: [] }],
  ];
  for (const [name, run, reply] of cases) {
    await t.test(name, async () => {
      env.hosts.reset();
      answer(reply);
      await run();
      const { prompt } = sent();
      assert.ok(prompt.includes('a'.repeat(12000)), 'first 12000 present');
      assert.ok(!prompt.includes('§'), 'the rest is cut');
    });
  }
});

test('expandToBlog: structured call with effort, the seed and short post, the answer unchanged', async () => {
  const article = { title: 'T', description: 'D', tags: ['kilns'], body: '## One\n\nText' };
  answer(article);
  const out = await studio.expandToBlog({ idea: 'firing', post: 'short one', profile: PROFILE, voicePosts: [{ title: 'V', body: 'vb' }] }, env.ai);
  assert.deepEqual(out, article);
  const s = sent();
  assert.equal(s.maxTokens, 2500);
  assert.equal(s.effort, 'medium');
  assert.deepEqual(s.schema.required, ['title', 'description', 'tags', 'body']);
  assert.equal(s.schema.additionalProperties, false);
  assert.deepEqual(s.schema.properties.tags, { type: 'array', items: { type: 'string' } });
  for (const part of ['firing', 'short one', 'VOICE EXAMPLE 1: "V"', '500–900 words', 'British spelling']) assert.ok(s.prompt.includes(part), part);
});

test('expandToBlog: an answer without a body is refused rather than becoming an empty draft', async () => {
  answer({ title: 'T', description: 'D', tags: [], body: '  ' });
  await assert.rejects(studio.expandToBlog({ idea: 'x' }, env.ai), { code: 'AI_REFUSAL', status: 422 });
});

test('socialPack: only known platforms are asked for, in the caller order', async () => {
  answer({ x: ' tweet ', facebook: 'fb' });
  const out = await studio.socialPack({ source: 'src', platforms: ['x', 'mastodon', 'facebook', 'x'] }, env.ai);
  assert.deepEqual(out, { x: ' tweet ', facebook: 'fb' }, 'unchanged without a link');
  const s = sent();
  assert.deepEqual(s.schema, {
    type: 'object', properties: { x: { type: 'string' }, facebook: { type: 'string' } }, required: ['x', 'facebook'], additionalProperties: false,
  });
  assert.equal(s.maxTokens, 2000);
  assert.ok(s.prompt.startsWith(studio.TONES.professional));
  assert.ok(s.prompt.includes('"""\nsrc\n"""'));
  assert.ok(!s.prompt.includes('appended automatically'));
});

test('socialPack: a link is appended per platform, Facebook gets none', async () => {
  answer({ linkedin: ' li ', instagram: 'ig ', x: ' tw', facebook: ' fb ' });
  const url = 'https://blog.example/p';
  const out = await studio.socialPack({ source: 's', platforms: ['linkedin', 'instagram', 'x', 'facebook'], tone: 'wry', url }, env.ai);
  assert.deepEqual(out, {
    linkedin: 'li\n\nFull article → ' + url,
    instagram: 'ig\n\nFull article — link in bio 🔗',
    x: 'tw ' + url,
    facebook: ' fb ',
  });
  const { prompt } = sent();
  assert.ok(prompt.startsWith(studio.TONES.wry));
  assert.ok(prompt.includes('250 characters'));
  assert.ok(prompt.includes('appended automatically'));
});

test('socialPack: a network the answer leaves out or leaves blank gets no link-only post', async () => {
  answer({ linkedin: 'li', x: '  ' });
  const out = await studio.socialPack({ source: 's', url: 'https://blog.example/p' }, env.ai);
  assert.deepEqual(out, { linkedin: 'li\n\nFull article → https://blog.example/p', x: '  ' });
});

test('socialPack: the default set, and no known platform is refused before any call', async () => {
  answer({ linkedin: 'a', instagram: 'b', x: 'c' });
  await studio.socialPack({ source: 's' }, env.ai);
  assert.deepEqual(sent().schema.required, ['linkedin', 'instagram', 'x']);
  env.hosts.reset();
  await assert.rejects(studio.socialPack({ source: 's', platforms: ['myspace'] }, env.ai), { status: 400 });
  assert.equal(env.hosts.anthropic.requests.length, 0);
});

test('repurposeThread: formats, guidance, tidy parts and failures', async (t) => {
  const cases = [
    ['li-carousel', 'li-carousel', '5–8 slides'],
    ['carousel', 'x-thread', '4–8 tweets'],
    [undefined, 'x-thread', '270 characters'],
  ];
  for (const [format, shape, guide] of cases) {
    await t.test(String(format), async () => {
      env.hosts.reset();
      answer({ parts: [' one ', '', '  ', 'two'] });
      const out = await studio.repurposeThread({ source: '  the source  ', format, profile: { factGuard: 'glaze recipes' } }, env.ai);
      assert.deepEqual(out, { format: shape, parts: ['one', 'two'] });
      const s = sent();
      assert.ok(s.prompt.startsWith('Repurpose the source below into their voice.\n'));
      assert.ok(s.prompt.includes(guide));
      assert.ok(s.prompt.includes(profile.factGuardLine({ factGuard: 'glaze recipes' }) + ' British spelling.'));
      assert.ok(s.prompt.includes('"""\nthe source\n"""'));
      assert.deepEqual(s.schema.required, ['parts']);
    });
  }
  await t.test('too short', async () => {
    env.hosts.reset();
    await assert.rejects(studio.repurposeThread({ source: '  ab ' }, env.ai), { status: 400, message: 'Give me some source text to repurpose.' });
    assert.equal(env.hosts.anthropic.requests.length, 0);
  });
  await t.test('nothing back', async () => {
    env.hosts.reset();
    answer({ parts: ['', ' '] });
    await assert.rejects(studio.repurposeThread({ source: 'abc' }, env.ai), { code: 'AI_REFUSAL', status: 422, message: 'No parts came back — try again.' });
  });
});

test('goblinMode: goblin system, topic or feral, seed, at most six ideas', async () => {
  const idea = (n) => ({ hook: ' h' + n + ' ', angle: 'a' + n });
  answer({ ideas: [idea(1), { hook: ' ', angle: '' }, idea(2), idea(3), idea(4), idea(5), idea(6), idea(7)] });
  const out = await studio.goblinMode({ topic: ' raku ', seed: 'x'.repeat(50), profile: PROFILE }, env.ai);
  assert.deepEqual(out.ideas, [1, 2, 3, 4, 5, 6].map((n) => ({ hook: 'h' + n, angle: 'a' + n })));
  const s = sent();
  assert.equal(s.system, profile.buildGoblinSystem(PROFILE));
  assert.equal(s.maxTokens, 1100);
  assert.ok(s.prompt.includes('raku'));
  assert.ok(s.prompt.endsWith('(chaos seed: ' + 'x'.repeat(40) + ' — let it send you somewhere new.)'));
  assert.ok(!s.prompt.includes('FULLY FERAL'));
  assert.equal(s.schema.properties.ideas.items.additionalProperties, false);
  assert.deepEqual(s.schema.properties.ideas.items.required, ['hook', 'angle']);

  env.hosts.reset();
  answer({ ideas: [idea(1)] });
  await studio.goblinMode({ topic: '  ' }, env.ai);
  const feral = sent().prompt;
  assert.ok(feral.includes('FULLY FERAL') && feral.includes('across their own interests'));
  assert.match(feral, /\(chaos seed: [0-9a-z]{6} — let it send you somewhere new\.\)$/);
});

test('goblinMode: only empty ideas fail with 422', async () => {
  answer({ ideas: [{ hook: '', angle: ' ' }, { hook: '  ', angle: '' }] });
  await assert.rejects(studio.goblinMode({}, env.ai), { code: 'AI_REFUSAL', status: 422, message: 'The goblin came up empty — give it a poke (try again).' });
});

test('structured answers that are not JSON arrive as AI_PARSE', async () => {
  answer('no json here at all');
  answer('still not json');
  await assert.rejects(studio.goblinMode({}, env.ai), { code: 'AI_PARSE' });
});

test('provider failures pass through unchanged', async () => {
  env.hosts.anthropic.script('text', { error: { status: 429, message: 'slow down', type: 'rate_limit_error' } });
  await assert.rejects(studio.draftPost({ idea: 'x' }, env.ai), { code: 'AI_HTTP', status: 429, provider: 'anthropic' });
});

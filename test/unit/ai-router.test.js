// The seam and the profile helpers as the router's collaborators, against the stand-ins.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startAiStandins } from '../support/ai-standins.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeAi } from '../../src/seams/ai.js';
import * as profile from '../../src/lib/profile.js';

let hosts;
before(async () => { hosts = await startAiStandins(); });
after(() => hosts.close());

function mapStore() {
  const m = new Map();
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
}

test('settings routes answer through the seam and the profile helpers', async () => {
  const config = makeConfig(mapStore());
  config.save({ aiProvider: 'groq', aiKey: hosts.groq.key });
  const ai = makeAi(config, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: null });
  const { api } = makeRouter({ config, storage: makeMemoryStorage(), ai, studio: profile });

  const status = await api('/settings/ai');
  assert.deepEqual(status.providers.groq.capabilities, { text: true, vision: false, document: false, image: false });
  assert.deepEqual(await api('/settings/ai/models?provider=groq'), { models: ['llama-3.3-70b-versatile'] });
  assert.deepEqual(await api('/settings/ai/models?provider=openai'), { models: [] });
  assert.deepEqual(await api('/settings/ai/latest-model?provider=groq'), { model: 'llama-3.3-70b-versatile' });
  hosts.groq.script('models', { error: { status: 500, message: 'down' } });
  assert.deepEqual(await api('/settings/ai/models'), { models: [] }, 'a failed list reads as empty');

  await api('/settings/profile', { method: 'PUT', body: JSON.stringify({ profile: { name: 'Ana', role: '' } }) });
  const read = await api('/settings/profile');
  assert.deepEqual(read.profile, { name: 'Ana', role: '' });
  assert.equal(read.questions, profile.ONBOARDING_QUESTIONS);
});

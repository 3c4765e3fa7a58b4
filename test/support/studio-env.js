// The real AI seam over the provider stand-ins, with helpers to script the Anthropic answer and read what it was sent.
import { after, before, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startAiStandins } from './ai-standins.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeAi } from '../../src/seams/ai.js';
import { mapStore } from './router-env.js';

export function useStudioEnv() {
  const env = { hosts: null, ai: null };
  before(async () => {
    env.hosts = await startAiStandins();
    const config = makeConfig(mapStore());
    config.save({ aiProvider: 'anthropic', aiKey: env.hosts.anthropic.key });
    env.ai = makeAi(config, (...a) => fetch(...a), { bases: env.hosts.bases, eventTarget: null });
  });
  after(() => env.hosts.close());
  beforeEach(() => env.hosts.reset());

  env.answer = (text) => env.hosts.anthropic.script('text', { text: typeof text === 'string' ? text : JSON.stringify(text) });
  // What the provider received for the one call the operation made.
  env.sent = () => {
    const calls = env.hosts.anthropic.requests.filter((r) => r.kind === 'text');
    assert.equal(calls.length, 1, 'exactly one provider request');
    const b = calls[0].body;
    return { system: b.system, prompt: b.messages[0].content, maxTokens: b.max_tokens, effort: b.output_config?.effort, schema: b.output_config?.format?.schema };
  };
  return env;
}

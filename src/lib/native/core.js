// Core command invoker: calls a named host command with JSON arguments, optionally with a raw byte
// body ({body}) or a raw byte answer ({raw: true}).
import { hostInterface } from './host.js';

// Host refusals arrive as text or as error-like values; callers always get an Error with a message.
export function asError(reason) {
  if (reason instanceof Error) return reason;
  if (typeof reason === 'string') return new Error(reason);
  if (reason && typeof reason.message === 'string') return new Error(reason.message);
  return new Error(String(reason));
}

export function makeCore({ win = globalThis } = {}) {
  async function invoke(command, args = {}, options) {
    const core = hostInterface(win)?.core;
    if (typeof core?.invoke !== 'function') throw new Error('native host unavailable');
    try {
      return await core.invoke(command, args, options);
    } catch (reason) {
      throw asError(reason);
    }
  }
  return { invoke };
}

export const { invoke } = makeCore();

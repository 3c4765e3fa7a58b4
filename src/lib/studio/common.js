// Pieces every AI operation shares: tidy values, output schemas, the structured call, input errors.
import { aiError, AI_REFUSAL, AI_STRUCTURE } from '../ai/errors.js';
import { structured } from '../ai/_json.js';
import { validateDoc } from '../blocks/codec.js';

export const isRecord = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
export const str = (v) => (v == null ? '' : String(v));

// Too little input: status 400, before any request.
export function tooShort(message) {
  const err = new Error(message);
  err.status = 400;
  return err;
}

// Nothing usable came back.
export const refusal = (message) => aiError(AI_REFUSAL, message, { status: 422 });

export const objectSchema = (properties, required = Object.keys(properties)) => ({
  type: 'object', properties, required, additionalProperties: false,
});
export const STRING = { type: 'string' };
export const STRINGS = { type: 'array', items: STRING };

// The parsed answer of a call that asked for a schema (AI_PARSE when it is not JSON).
export async function askJson(ai, req, call = 'generateText') {
  const res = await ai[call](req);
  return res && res.json !== undefined ? res.json : structured(res?.text, req.json).json;
}

// A generated block document, or AI_STRUCTURE (502) naming what the validator refused.
export function checkedDoc(doc) {
  try {
    validateDoc(doc);
  } catch (err) {
    throw aiError(AI_STRUCTURE, 'AI produced an invalid block doc: ' + str(err?.message), { status: 502 });
  }
  return doc;
}

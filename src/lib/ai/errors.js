// AI error codes, the error record, and the test for a retired or unknown model.

export const AI_HTTP = 'AI_HTTP';
export const AI_PARSE = 'AI_PARSE';
export const AI_REFUSAL = 'AI_REFUSAL';
export const AI_CAP = 'AI_CAP';
export const AI_TIMEOUT = 'AI_TIMEOUT';
export const AI_STRUCTURE = 'AI_STRUCTURE';

// fields: status, provider, model, providerCode, providerType, providerStatus, text (absent ones are left off).
export function aiError(code, message, fields = {}) {
  const err = new Error(message);
  err.code = code;
  for (const [k, v] of Object.entries(fields)) {
    if (v !== undefined && v !== null) err[k] = v;
  }
  return err;
}

const lower = (v) => (v == null ? '' : String(v).toLowerCase());

// True only when the provider says the model itself is retired or unknown.
export function isDeadModelError(err) {
  if (!err || typeof err !== 'object') return false;
  const status = Number(err.status) || 0;
  const code = lower(err.providerCode);
  const type = lower(err.providerType);
  const word = err.providerStatus == null ? '' : String(err.providerStatus).toUpperCase();
  const message = lower(err.message);
  const model = lower(err.model);
  if (code === 'model_decommissioned') return true;
  if (code === 'model_not_found') return true;
  if (status === 404 && type === 'not_found_error' && model && message.includes(model)) return true;
  if (status === 404 && word === 'NOT_FOUND' && message.includes('model')) return true;
  return false;
}

// Tolerant reading of model answers, and the structured-output helpers every adapter shares.
import { aiError, AI_PARSE } from './errors.js';

const NO_JSON = 'no parseable JSON in model output';

function tryParse(text) {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

// The slice from the first opener to its matching closer, counting only that bracket kind and skipping strings.
function balancedSlice(text) {
  const brace = text.indexOf('{');
  const bracket = text.indexOf('[');
  let start = brace;
  if (start < 0 || (bracket >= 0 && bracket < start)) start = bracket;
  if (start < 0) return null;
  const open = text[start];
  const close = open === '{' ? '}' : ']';
  let depth = 0;
  let inString = false;
  for (let i = start; i < text.length; i += 1) {
    const ch = text[i];
    if (inString) {
      if (ch === '\\') i += 1;
      else if (ch === '"') inString = false;
    } else if (ch === '"') {
      inString = true;
    } else if (ch === open) {
      depth += 1;
    } else if (ch === close) {
      depth -= 1;
      if (depth === 0) return text.slice(start, i + 1);
    }
  }
  return null;
}

// The whole text, else the first fenced block, else the first balanced object or array.
export function looseJson(value) {
  let text = (value == null ? '' : String(value)).trim();
  const whole = tryParse(text);
  if (whole.ok) return whole.value;
  const fence = /```(?:json)?\s*([\s\S]*?)```/i.exec(text);
  if (fence) {
    const inner = fence[1].trim();
    const fenced = tryParse(inner);
    if (fenced.ok) return fenced.value;
    text = inner;
  }
  const slice = balancedSlice(text);
  if (slice == null) throw new Error(NO_JSON);
  return JSON.parse(slice);
}

// A provider's body text: empty reads as {}, unparseable as undefined.
export function parseBody(text) {
  if (text == null || String(text).trim() === '') return {};
  const parsed = tryParse(String(text));
  return parsed.ok ? parsed.value : undefined;
}

// {text} or, when a schema was asked for, {text, json}; unreadable JSON is AI_PARSE with the whole text.
export function structured(text, schema) {
  const out = String(text ?? '');
  if (!schema) return { text: out };
  try {
    return { text: out, json: looseJson(out) };
  } catch {
    throw aiError(AI_PARSE, 'AI returned non-JSON output: ' + out.slice(0, 120), { text: out });
  }
}

// True when the text reads as JSON under looseJson.
export function readsAsJson(text) {
  try {
    looseJson(text);
    return true;
  } catch {
    return false;
  }
}

// The prompt with the schema spelt out, for providers without native structured output.
export function withSchemaHint(prompt, schema) {
  return String(prompt ?? '') + '\n\n'
    + 'Return ONLY a JSON object conforming to this JSON Schema — no prose, no markdown fences:\n'
    + JSON.stringify(schema);
}

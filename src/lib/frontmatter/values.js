// The studio's reading of one front-matter entry, from the value YAML gives it: {has: false}
// leaves the key out of the data (its lines are then written back as they were).

import { isScalar } from 'yaml';

// Free text: a number or a boolean written plain is the text the post wrote ("2024", not 2024).
const TEXT_KEYS = new Set(['title', 'description', 'image', 'date', 'series', 'publishAt']);
// Settings with values of their own: a value of another kind is kept as YAML reads it.
const SETTING_KEYS = new Set(['accent', 'glyph', 'template', 'theme']);

// `draft: yes` and the other YAML 1.1 spellings of a boolean, as older generators read them.
const YAML11_TRUE = /^(?:y|Y|yes|Yes|YES|on|On|ON)$/;
const YAML11_FALSE = /^(?:n|N|no|No|NO|off|Off|OFF)$/;

const isPlain = (node) => isScalar(node) && node.type === 'PLAIN';
const isObject = (v) => v !== null && typeof v === 'object';

function asText(value, node) {
  if (value == null) return '';
  if (typeof value === 'string') return value;
  return isPlain(node) && typeof node.source === 'string' ? node.source : String(value);
}

// Tags written as one text: separated by commas, or by spaces when it has none.
function looseTags(text) {
  const s = text.trim();
  if (s === '') return [];
  return s.split(s.includes(',') ? ',' : /\s+/).map((p) => p.trim()).filter((p) => p !== '');
}

function readTags(value, node) {
  if (value == null) return { has: true, value: [] };
  if (Array.isArray(value)) {
    if (value.some(isObject)) return { has: false };
    return { has: true, value: value.filter((t) => t != null).map(String).filter((t) => t !== '') };
  }
  if (isObject(value)) return { has: false };
  return { has: true, value: looseTags(asText(value, node)) };
}

function readPart(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? { has: true, value } : { has: false };
  if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) return { has: true, value: Number(value) };
  return { has: false };
}

// entry: {key, value, node, opaque} from the YAML reader; a malformed citation list reads as none.
export function studioValue({ key, value, node, opaque }) {
  if (key === 'citations') return { has: true, value: !opaque && Array.isArray(value) ? value : [] };
  if (opaque) return { has: false };
  if (key === 'tags') return readTags(value, node);
  if (key === 'seriesPart') return readPart(value);
  if (key === 'draft' && isPlain(node) && typeof value === 'string') {
    if (YAML11_TRUE.test(value)) return { has: true, value: true };
    if (YAML11_FALSE.test(value)) return { has: true, value: false };
  }
  if (TEXT_KEYS.has(key)) return isObject(value) ? { has: false } : { has: true, value: asText(value, node) };
  if (SETTING_KEYS.has(key) && value == null) return { has: true, value: '' };
  return { has: true, value };
}

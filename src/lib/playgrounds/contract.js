// The family contract: what a family record must look like, and what one build of it must return.
import { STD_PROPS } from './stdProps.js';

export const CATEGORIES = Object.freeze([
  'quantitative', 'data', 'explorer', 'tool', 'weather', 'food', 'game', 'narrative', 'history', 'reveal',
  'comparison', 'interactive', 'diagram', 'music', 'language', 'ui', 'art',
]);

export const SCHEMA_KEYWORDS = Object.freeze([
  'type', 'title', 'default', 'enum', 'minimum', 'maximum', 'multipleOf', 'pattern', 'items', 'minItems', 'maxItems',
  'properties', 'required', 'additionalProperties', 'x-control', 'x-inline', 'x-group', 'x-help',
]);

const TYPES = new Set(['string', 'number', 'integer', 'boolean', 'object', 'array']);
const CONTROLS = new Set(['color', 'slider', 'textarea', 'segmented']);
const KEYWORDS = new Set(SCHEMA_KEYWORDS);
const FAMILY_ID = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isText = (v) => typeof v === 'string' && v.trim() !== '';

function nodeFaults(node, where, out) {
  if (!isRecord(node)) {
    out.push(where + ' is not a schema object');
    return out;
  }
  for (const key of Object.keys(node)) if (!KEYWORDS.has(key)) out.push(where + ' uses "' + key + '"');
  if (node.type !== undefined && !TYPES.has(node.type)) out.push(where + ' has type ' + JSON.stringify(node.type));
  if (node.enum !== undefined && !(Array.isArray(node.enum) && node.enum.length && node.enum.every((e) => typeof e === 'string'))) {
    out.push(where + '.enum is not a list of strings');
  }
  for (const key of ['minimum', 'maximum', 'multipleOf', 'minItems', 'maxItems']) {
    if (node[key] !== undefined && !Number.isFinite(node[key])) out.push(where + '.' + key + ' is not a number');
  }
  if (node['x-control'] !== undefined && !CONTROLS.has(node['x-control'])) out.push(where + ' has x-control ' + JSON.stringify(node['x-control']));
  if (node.required !== undefined && !(Array.isArray(node.required) && node.required.every((r) => typeof r === 'string'))) {
    out.push(where + '.required is not a list of names');
  }
  if (node.properties !== undefined) {
    if (!isRecord(node.properties)) out.push(where + '.properties is not an object');
    else for (const [name, sub] of Object.entries(node.properties)) nodeFaults(sub, where + '.' + name, out);
    if (node.additionalProperties !== false) out.push(where + ' does not set additionalProperties false');
  } else if (node.additionalProperties !== undefined && node.additionalProperties !== false) {
    nodeFaults(node.additionalProperties, where + '{}', out);
  }
  if (node.items !== undefined) nodeFaults(node.items, where + '[]', out);
  return out;
}

// What is wrong with a family record; an empty list when nothing is.
export function familyFaults(family) {
  if (!isRecord(family)) return ['not a family record'];
  const out = [];
  const id = family.id;
  if (typeof id !== 'string' || !FAMILY_ID.test(id)) out.push('id ' + JSON.stringify(id) + ' is not lower-case words joined by hyphens');
  if (!isText(family.name)) out.push('name is empty');
  if (!CATEGORIES.includes(family.category)) out.push('category ' + JSON.stringify(family.category) + ' is not one of ' + CATEGORIES.join(', '));
  if (!isText(family.description)) out.push('description is empty');
  if (typeof family.build !== 'function') out.push('build is not a function');
  const schema = family.paramsSchema;
  if (!isRecord(schema) || schema.type !== 'object' || !isRecord(schema.properties) || !Array.isArray(schema.required)) {
    out.push('paramsSchema is not {type "object", required, properties}');
    return out;
  }
  nodeFaults(schema, 'paramsSchema', out);
  const known = new Set([...Object.keys(schema.properties), ...Object.keys(STD_PROPS)]);
  const presets = family.presets;
  if (!Array.isArray(presets) || presets.length < 1 || presets.length > 2) {
    out.push('presets is not one or two presets');
    return out;
  }
  const names = new Set();
  presets.forEach((p, i) => {
    if (!isRecord(p) || !isText(p.name) || !isRecord(p.params)) {
      out.push('preset ' + i + ' is not {name, params}');
      return;
    }
    if (names.has(p.name)) out.push('preset name "' + p.name + '" is used twice');
    names.add(p.name);
    for (const key of schema.required) if (!Object.hasOwn(p.params, key)) out.push('preset "' + p.name + '" lacks ' + key);
    for (const key of Object.keys(p.params)) if (!known.has(key)) out.push('preset "' + p.name + '" has undeclared ' + key);
  });
  return out;
}

const DOCUMENT_WIDE = /\bdocument\s*\.\s*(querySelector|querySelectorAll|getElementById|getElementsBy\w+)\b/;
const OUTSIDE = /\b(fetch|XMLHttpRequest|WebSocket|EventSource|localStorage|sessionStorage|indexedDB)\b/;

// What is wrong with one result of build(params, domId); an empty list when nothing is.
export function builtFaults(domId, built) {
  if (!isRecord(built)) return ['build did not return {html, css, jsBody}'];
  const out = [];
  for (const key of ['html', 'css', 'jsBody']) if (typeof built[key] !== 'string') out.push(key + ' is not a string');
  if (out.length) return out;
  const html = built.html.trim();
  if (!/^<[a-z]/i.test(html) || !html.endsWith('>')) out.push('html is not one element');
  if (/<script\b/i.test(html)) out.push('html holds a script element');
  const scoped = new RegExp('^#' + domId.replace(/-/g, '\\-') + '(?![\\w-])');
  built.css.split('\n').forEach((line, i) => {
    const t = line.trim();
    if (t && !t.startsWith('@') && !t.startsWith('}') && !scoped.test(t)) out.push('css line ' + (i + 1) + ' is not scoped to #' + domId);
  });
  if (DOCUMENT_WIDE.test(built.jsBody)) out.push('jsBody looks elements up document-wide');
  if (OUTSIDE.test(built.jsBody)) out.push('jsBody reaches the network or storage');
  return out;
}

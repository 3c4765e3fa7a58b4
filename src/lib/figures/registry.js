// The figure family registry: the catalogue in its fixed order, building by family id, and the checks
// every family must pass: its meta at registration, its result on every build, and the full figure
// contract (`contractFaults`) for the family tests.
import { sanitise, cleanStyle } from './svg.js';
import { PALETTE, FONT, drawCss } from './emit.js';
import labelledDiagram from './labelled-diagram.js';
import stepFlow from './step-flow.js';
import crossSection from './cross-section.js';
import annotationArrows from './annotation-arrows.js';
import timeline from './timeline.js';
import cycle from './cycle.js';
import flowDecision from './flow-decision.js';
import beforeAfter from './before-after.js';
import comparisonMatrix from './comparison-matrix.js';
import vennOverlap from './venn-overlap.js';
import hierarchy from './hierarchy.js';
import barCompare from './bar-compare.js';
import partToWhole from './part-to-whole.js';
import rangeScale from './range-scale.js';
import smallMultiples from './small-multiples.js';
import pulse from './pulse.js';
import rotate from './rotate.js';
import oscillate from './oscillate.js';
import flow from './flow.js';
import wave from './wave.js';
import fill from './fill.js';
import morph from './morph.js';
import stages from './stages.js';

// The catalogue order; a family outside it is refused.
export const FAMILY_ORDER = Object.freeze([
  'labelled-diagram', 'step-flow', 'cross-section', 'annotation-arrows', 'timeline', 'cycle', 'flow-decision',
  'before-after', 'comparison-matrix', 'venn-overlap', 'hierarchy', 'bar-compare', 'part-to-whole', 'range-scale',
  'small-multiples', 'pulse', 'rotate', 'oscillate', 'flow', 'wave', 'fill', 'morph', 'stages',
]);

export const CATEGORIES = Object.freeze(['Structure', 'Process', 'Direction', 'Compare', 'Relate', 'Quantity', 'Variation', 'Motion']);

// The JSON Schema words a parameter schema may use.
export const SCHEMA_KEYWORDS = Object.freeze([
  'type', 'properties', 'items', 'required', 'enum', 'default', 'minimum', 'maximum', 'minItems', 'maxItems', 'description',
]);
const SCHEMA_TYPES = new Set(['object', 'array', 'string', 'number', 'boolean']);
const KEYWORDS = new Set(SCHEMA_KEYWORDS);

const ID = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;

export const isMotion = (meta) => meta?.category === 'Motion';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isText = (v) => typeof v === 'string' && v.trim() !== '';

function schemaFaults(node, where, out) {
  if (!isRecord(node)) {
    out.push(where + ' is not a schema object');
    return out;
  }
  for (const key of Object.keys(node)) if (!KEYWORDS.has(key)) out.push(where + ' uses "' + key + '"');
  if (node.type !== undefined && !SCHEMA_TYPES.has(node.type)) out.push(where + ' has type ' + JSON.stringify(node.type));
  if (node.properties !== undefined) {
    if (!isRecord(node.properties)) out.push(where + '.properties is not an object');
    else for (const [name, sub] of Object.entries(node.properties)) schemaFaults(sub, where + '.' + name, out);
  }
  if (node.items !== undefined) schemaFaults(node.items, where + '[]', out);
  if (node.required !== undefined && !(Array.isArray(node.required) && node.required.every((r) => typeof r === 'string'))) {
    out.push(where + '.required is not a list of names');
  }
  if (node.enum !== undefined && !(Array.isArray(node.enum) && node.enum.length > 0)) out.push(where + '.enum is not a list');
  for (const key of ['minimum', 'maximum', 'minItems', 'maxItems']) {
    if (node[key] !== undefined && !Number.isFinite(node[key])) out.push(where + '.' + key + ' is not a number');
  }
  if (node.description !== undefined && typeof node.description !== 'string') out.push(where + '.description is not text');
  return out;
}

// What is wrong with a family module's shape and meta; an empty list when nothing is.
export function familyFaults(family) {
  if (!isRecord(family)) return ['not a family record'];
  const out = [];
  const meta = family.meta;
  if (typeof family.build !== 'function') out.push('build is not a function');
  if (!isRecord(meta)) return [...out, 'meta is missing'];
  if (typeof meta.id !== 'string' || !ID.test(meta.id)) out.push('id ' + JSON.stringify(meta.id) + ' is not lower-case words joined by hyphens');
  if (!isText(meta.name)) out.push('name is empty');
  if (!CATEGORIES.includes(meta.category)) out.push('category ' + JSON.stringify(meta.category) + ' is not one of ' + CATEGORIES.join(', '));
  if (!isText(meta.description)) out.push('description is empty');
  const schema = meta.paramsSchema;
  if (!isRecord(schema) || schema.type !== 'object' || !isRecord(schema.properties)) {
    out.push('paramsSchema is not {type "object", properties}');
  } else {
    out.push(...schemaFaults(schema, 'paramsSchema', []));
  }
  if (!Array.isArray(meta.presets) || meta.presets.length === 0) out.push('presets is empty');
  else {
    meta.presets.forEach((p, i) => {
      if (!isRecord(p) || !isText(p.name) || !isRecord(p.params)) out.push('preset ' + i + ' is not {name, params}');
    });
  }
  return out;
}

// What is wrong with one build result of a family; an empty list when nothing is.
export function builtFaults(meta, built) {
  if (!isRecord(built)) return ['build returned no record'];
  const out = [];
  if (typeof built.svg !== 'string' || !built.svg.startsWith('<svg')) out.push('svg is not an svg element');
  else if (sanitise(built.svg) !== built.svg) out.push('svg is not sanitised');
  if (isMotion(meta)) {
    if (built.supportsDraw !== false) out.push('a motion family must answer supportsDraw false');
    if (!isText(built.motion)) out.push('a motion family must name its motion');
  } else {
    if (built.supportsDraw !== true) out.push('a static family must answer supportsDraw true');
    if (built.motion !== null) out.push('a static family must answer motion null');
  }
  return out;
}

const COLOURS = new Set(['none', ...Object.values(PALETTE)]);
const DRAW_STYLE = '<style>' + cleanStyle(drawCss('.fig-stroke')) + '</style>';
const MOTION_STOP = '* { animation:none !important; animation-play-state:paused !important }';

// The parameters a form starts from: each top-level property's default.
export function schemaDefaults(schema) {
  const out = {};
  for (const [name, prop] of Object.entries(schema?.properties ?? {})) if (prop && 'default' in prop) out[name] = prop.default;
  return out;
}

function figureFaults(svg, motion, animate) {
  const out = [];
  const root = /^<svg\b[^>]*>/.exec(svg)?.[0] ?? '';
  if (!/^<svg viewBox="0 0 [^"]+" /.test(root) || /\s(?:width|height)=/.test(root)) out.push('the root is not the figure root');
  for (const m of svg.matchAll(/\s(fill|stroke|stop-color|color)="([^"]*)"/g)) {
    if (!COLOURS.has(m[2])) out.push(m[1] + ' "' + m[2] + '" is not a palette colour');
  }
  for (const m of svg.matchAll(/\sfont-family="([^"]*)"/g)) if (m[1] !== FONT) out.push('font "' + m[1] + '" is not the display font');
  const styled = svg.includes('<style>');
  if (!motion && animate === 'draw' && !svg.includes(DRAW_STYLE)) out.push('"draw" does not append the draw-in style');
  if (!motion && animate !== 'draw' && styled) out.push('"' + animate + '" writes a style element');
  if (motion && animate !== 'none' && !(svg.includes('@keyframes ') && svg.includes(MOTION_STOP))) {
    out.push('"' + animate + '" does not write keyframes with the reduced-motion stop');
  }
  return out;
}

// Builds a family the ways the studio does (no parameters, null, empty, every preset over the
// defaults; each animation choice) and lists every way a result breaks the figure contract.
export function contractFaults(family) {
  const faults = familyFaults(family);
  if (faults.length) return faults;
  const { meta } = family;
  const motion = isMotion(meta);
  const defaults = schemaDefaults(meta.paramsSchema);
  const runs = [
    ['no parameters', [], motion ? 'motion' : 'draw'],
    ['null parameters', [null, { animate: 'draw' }], 'draw'],
    ['empty parameters', [{}, { animate: 'none' }], 'none'],
    ...meta.presets.map((p) => ['preset "' + p.name + '"', [{ ...defaults, ...p.params }, { animate: motion ? 'motion' : 'draw' }], motion ? 'motion' : 'draw']),
    ...meta.presets.map((p) => ['preset "' + p.name + '" still', [{ ...defaults, ...p.params }, { animate: 'none' }], 'none']),
  ];
  for (const [name, args, animate] of runs) {
    let built;
    try {
      built = family.build(...args);
    } catch (err) {
      faults.push(name + ': build threw ' + (err?.message ?? err));
      continue;
    }
    const found = builtFaults(meta, built);
    if (!found.length) found.push(...figureFaults(built.svg, motion, animate));
    for (const f of found) faults.push(name + ': ' + f);
  }
  return faults;
}

function fail(id, faults) {
  return new Error('Figure family ' + id + ': ' + faults.join('; '));
}

// A registry over the given family modules, listed in the catalogue order.
export function makeRegistry(families = [], { order = FAMILY_ORDER } = {}) {
  const byId = new Map();
  for (const family of families) {
    const id = family?.meta?.id;
    const faults = familyFaults(family);
    if (faults.length) throw fail(JSON.stringify(id), faults);
    if (byId.has(id)) throw fail(id, ['listed twice']);
    if (order && !order.includes(id)) throw fail(id, ['not in the catalogue order']);
    byId.set(id, family);
  }
  const sorted = [...byId.values()];
  if (order) sorted.sort((a, b) => order.indexOf(a.meta.id) - order.indexOf(b.meta.id));
  const metas = sorted.map((f) => f.meta);

  const lookup = (id) => (typeof id === 'string' && byId.has(id) ? byId.get(id) : null);

  function build(id, params, opts) {
    const family = lookup(id);
    if (!family) throw new Error('Unknown figure family: ' + id);
    const built = family.build(params, opts);
    const faults = builtFaults(family.meta, built);
    if (faults.length) throw fail(id, faults);
    return built;
  }

  return { listFamilies: () => [...metas], lookup, build };
}

// The built-in family modules (any order: the registry sorts them into the catalogue order).
export const FAMILIES = Object.freeze([
  labelledDiagram, stepFlow, crossSection, annotationArrows, timeline, cycle, flowDecision,
  beforeAfter, comparisonMatrix, vennOverlap, hierarchy, barCompare, partToWhole, rangeScale, smallMultiples,
  pulse, rotate, oscillate, flow, wave, fill, morph, stages,
]);

const registry = makeRegistry(FAMILIES);
export const listFamilies = registry.listFamilies;
export const lookup = registry.lookup;
export const build = registry.build;

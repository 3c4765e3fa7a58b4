// The operations that make what is not prose: widget and figure parameters, invented widgets and
// figures, traced line art, stickers, labels, alt text, images and imported documents. Nothing the
// model writes reaches the page unchecked: family parameters go through the family's build, every
// SVG through the sanitiser, widget code through the script check, documents through validateDoc.
// The family libraries, the script parser and the Word reader load on first use.
import { blogDomain, factGuardLine, visualFactGuard } from '../profile.js';
import { payloadOf, sniffFile, sniffImage } from '../fileType.js';
import { shownText } from '../shownMarkup.js';
import { askJson, checkedDoc as checked, isRecord, objectSchema, refusal, str, STRING, tooShort as badInput } from './common.js';

const playgrounds = () => import('../playgrounds/index.js');
const figures = () => import('../figures/registry.js');
const svgLib = () => import('../figures/svg.js');
const checker = () => import('../playgrounds/scriptCheck.js');
const wordReader = () => import('./docx.js');

const first = (v, n) => str(v).slice(0, n);
const trimmed = (v) => str(v).trim();

const SVG_SCHEMA = objectSchema({ svg: STRING, title: STRING, notes: STRING }, ['svg', 'title']);
const WIDGET_SCHEMA = objectSchema({ title: STRING, html: STRING, css: STRING, js: STRING, notes: STRING }, ['title', 'html', 'js']);
const LABELS_SCHEMA = objectSchema({ labels: { type: 'array', items: objectSchema({ text: STRING }) } });

const readJson = (ai, req) => askJson(ai, req, 'readDocument');

const asParams = (v) => (isRecord(v) ? v : {});
const animated = (animate) => animate != null && animate !== '' && animate !== 'none';

// --- shared prompt pieces ------------------------------------------------------------------

const STYLE_LINES = (profile) => [
  'British spelling. Concise, accurate labels. Never hype.',
  'Sensible numbers and ranges.',
  visualFactGuard(profile),
];

const FORMULA_RULE = 'IMPORTANT for any formula/expression field: refer to a slider/input value as V.<key> (e.g. V.r, not bare r), '
  + 'use Math.* for functions, and curve y-expressions use the sweep variable t in the range 0..1.';

const JSON_AND_NOTES = 'Return only the JSON the schema asks for, with a one-line plain-language summary in "notes".';

export function figureRules(animate, closing) {
  return [
    'HARD RULES:',
    '1. Return one <svg> element only, with a viewBox and no pixel width or height on the root (it scales to its container).',
    '2. Colour only through the site\'s theme variables: var(--ink) for primary lines and text, var(--ink-dim) for secondary, '
      + 'var(--teal), var(--cyan) and var(--violet) for accents. Never hex codes, rgb() or named colours.',
    '3. Minimal and clean: strokes rather than fills, fill="none" where a stroke suffices, thin confident lines, no clutter, no drop shadows, no gradients.',
    animated(animate)
      ? '4. Animate only with inlined CSS in a single <style> element: CSS keyframes using transform, opacity, stroke-dashoffset and animation, '
        + 'plus a prefers-reduced-motion: reduce rule that snaps to the final drawn state.'
      : '4. Static figure: do not animate.',
    '5. Never <script>, <foreignObject>, on* event handlers, outside references, url() or remote links.',
    '6. British spelling on labels. Schematic only — ' + closing,
    JSON_AND_NOTES,
  ].join('\n');
}

const FIGURE_STYLE = 'The figure is drawn in a clean, minimal, schematic line-art style, like newspaper graphics.';

// The model's SVG made safe: only what the sanitiser keeps reaches the block.
async function cleanSvg(answer) {
  const { sanitise } = await svgLib();
  return sanitise(trimmed(isRecord(answer) ? answer.svg : ''));
}

// --- widgets -------------------------------------------------------------------------------

const catalogueLine = (f) => '- ' + f.id + ' [' + f.category + ']: ' + f.name + ' — ' + f.description;

async function pickFamily(ai, { kind, system, catalogue, ids, description }) {
  const answer = await askJson(ai, {
    system,
    prompt: [
      kind + ' families:',
      catalogue,
      ...(kind === 'Template' ? [''] : []),
      'The author wants ' + (kind === 'Template' ? 'an interactive' : 'a figure') + ' that: "' + first(description, 600) + '".',
      'Pick the single best familyId.',
    ].join('\n'),
    maxTokens: 800,
    json: objectSchema({ familyId: { type: 'string', enum: ids }, reason: STRING }, ['familyId']),
  });
  const picked = isRecord(answer) ? str(answer.familyId) : '';
  return { familyId: ids.includes(picked) ? picked : ids[0], reason: isRecord(answer) ? str(answer.reason) : '' };
}

// The second call of a suggestion: the chosen family's parameters, against its own schema.
async function fillParams(ai, system, schema, lines) {
  return asParams(await askJson(ai, { system, prompt: lines.join('\n'), maxTokens: 3000, effort: 'medium', json: schema }));
}

function widgetParamsSystem(profile, editing) {
  return [
    editing
      ? 'You edit the JSON params object of an interactive teaching widget for ' + blogDomain(profile) + '. '
        + 'Apply the requested change and return the complete updated params object, valid against the schema, '
        + 'preserving everything the author did not ask to change.'
      : 'You write the JSON params object of an interactive teaching widget for ' + blogDomain(profile) + ', valid against the schema.',
    ...STYLE_LINES(profile),
    FORMULA_RULE,
    'Reply only as the JSON schema requires.',
  ].join('\n');
}

export async function suggestInteractive(args = {}, ai) {
  const { description, profile } = args || {};
  const pg = await playgrounds();
  const list = pg.listFamilies();
  const { familyId, reason } = await pickFamily(ai, {
    kind: 'Template',
    system: 'You match a desired interactive widget to the single best template family id from a fixed catalogue. Reply only as the JSON schema requires.',
    catalogue: list.map(catalogueLine).join('\n'),
    ids: list.map((f) => f.id),
    description,
  });
  const family = pg.getFamily(familyId);
  const params = await fillParams(ai, widgetParamsSystem(profile, false), family.paramsSchema, [
    'Template: ' + family.name + ' — ' + family.description,
    'The author wants: "' + first(description, 600) + '".',
    'Return the params object that best realises it with this template.',
  ]);
  return { familyId, params, reason, block: pg.buildInstance(familyId, params) };
}

const FRAME_KEYS = ['title', 'subtitle', 'caption', 'accent', 'accentCustom', 'maxHeight'];

export async function tweakInteractive(args = {}, ai) {
  const { familyId, params = {}, instruction, profile } = args || {};
  const pg = await playgrounds();
  const family = pg.getFamily(familyId);
  const change = trimmed(instruction);
  if (change.length < 2) throw badInput('Tell me what to change.');
  const current = asParams(params);
  const answer = await askJson(ai, {
    system: widgetParamsSystem(profile, true),
    prompt: [
      'Template: ' + family.name + ' — ' + family.description,
      'Current params:',
      first(JSON.stringify(current), 4000),
      'Apply this change: "' + first(change, 600) + '".',
      'Return the full updated params object.',
    ].join('\n'),
    maxTokens: 3000,
    effort: 'medium',
    json: family.paramsSchema,
  });
  const next = isRecord(answer) ? { ...answer } : { ...current };
  // the frame parameters the family's own schema leaves out cannot come back from the model
  const own = family.paramsSchema?.properties || {};
  for (const key of FRAME_KEYS) if (!Object.hasOwn(own, key) && Object.hasOwn(current, key)) next[key] = current[key];
  return { familyId: family.id, params: next, block: pg.buildInstance(family.id, next) };
}

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';
const randomId = (n, random = Math.random) => Array.from({ length: n }, () => BASE36[Math.floor(random() * 36) % 36]).join('');

export function widgetRules(domId, profile) {
  return [
    'HARD RULES — the widget must run first time with no console errors:',
    '- Plain page script only: no outside libraries, no external script, no network, no local storage or cookies. Entirely self-contained.',
    '- The HTML is placed inside <div class="playground" id="' + domId + '">; do not repeat that wrapper.',
    '- Scope every element lookup to that root: write the script as an immediately invoked function that finds the root with '
      + 'document.getElementById("' + domId + '") and returns when it is missing. Never document-wide selectors, never inline on* attributes (they are stripped).',
    '- Use the host classes .pg-stage, .pg-controls, .pg-row, .pg-field and .pg-readout; labels with a bold caption; range inputs for sliders.',
    '- The dark theme is already applied: no page background.',
    '- Site accents for highlights: teal #2dd4bf, cyan #22d3ee, violet #818cf8.',
    '- Gate any continuous animation behind a prefers-reduced-motion: reduce media query.',
    '- ' + STYLE_LINES(profile).join(' '),
    JSON_AND_NOTES,
  ].join('\n');
}

// The syntax check: the script parsed as a function body, never run; null when it parses.
async function syntaxError(js) {
  const { scriptFaults } = await checker();
  const found = scriptFaults(js).find((f) => f.rule === 'syntax');
  return found ? found.what : null;
}

export async function inventInteractive(args = {}, ai) {
  const { description, base, profile } = args || {};
  const want = trimmed(description);
  if (want.length < 4) throw badInput('Describe the interactive you want');
  const hasBase = isRecord(base) && (trimmed(base.html) !== '' || trimmed(base.js) !== '');
  const domId = hasBase && trimmed(base.domId) ? trimmed(base.domId) : 'pg-' + randomId(7);
  const rules = widgetRules(domId, profile);
  const system = hasBase
    ? 'You modify an existing interactive teaching widget ("playground") for ' + blogDomain(profile) + '. Apply the requested change and return '
      + 'the complete updated widget — never a diff or a fragment — preserving everything that works.\n\n' + rules
    : 'You invent a small, self-contained interactive teaching widget ("playground") for ' + blogDomain(profile) + ' that brings one idea to life: '
      + 'a slider, a toggle, a small simulation or an animated SVG diagram.\n\n' + rules;
  const prompt = hasBase
    ? ['--- HTML ---', first(base.html, 6000), '--- CSS ---', first(base.css, 3000), '--- JS ---', first(base.js, 6000), '',
      'Apply this change: "' + first(want, 800) + '". Return the complete updated widget.'].join('\n')
    : 'Invent an interactive that: "' + first(want, 800) + '". Keep it focused and compact so the whole thing fits comfortably — '
      + 'a tight, working widget beats an elaborate one.';
  const answer = await askJson(ai, { system, prompt, maxTokens: 14000, effort: 'medium', json: WIDGET_SCHEMA });
  const a = isRecord(answer) ? answer : {};
  const block = { domId, title: trimmed(a.title) || 'Interactive', html: str(a.html), css: str(a.css), js: str(a.js) };
  if (!block.html.trim() && !block.js.trim()) throw refusal('No widget came back — try rephrasing.');
  const { widgetRefusal } = await checker();
  const refused = widgetRefusal(block);
  if (refused) {
    refused.block = block;
    throw refused;
  }
  return { block, notes: str(a.notes), jsError: await syntaxError(block.js) };
}

// --- figures -------------------------------------------------------------------------------

function figureParamsSystem(profile, editing) {
  return [
    editing
      ? 'You edit the JSON params object of a clean, minimal SVG figure (a line-art diagram) for ' + blogDomain(profile) + '. '
        + 'Return the complete updated params object, valid against the schema, preserving everything the author did not ask to change.'
      : 'You write the JSON params object of a clean, minimal SVG figure (a line-art diagram) for ' + blogDomain(profile) + ', valid against the schema.',
    ...STYLE_LINES(profile),
    'Keep it minimal and uncluttered.',
    'Reply only as the JSON schema requires.',
  ].join('\n');
}

const figureBlock = (built, animate) => ({ type: 'figure', svg: built.svg, animation: animate });

export async function suggestFigure(args = {}, ai) {
  const { description, animate = 'draw', profile } = args || {};
  const reg = await figures();
  const list = reg.listFamilies();
  const { familyId } = await pickFamily(ai, {
    kind: 'Figure',
    system: 'You match a desired diagram to the single best figure family id from a fixed catalogue of parametric SVG line-art families. '
      + 'Reply only as the JSON schema requires.',
    catalogue: list.map((f) => catalogueLine(f) + '\n    params: ' + first(JSON.stringify(f.paramsSchema), 400)).join('\n'),
    ids: list.map((f) => f.id),
    description,
  });
  const meta = list.find((f) => f.id === familyId);
  const params = await fillParams(ai, figureParamsSystem(profile, false), meta.paramsSchema, [
    'Figure family: ' + meta.name + ' — ' + meta.description,
    'The author wants a figure that: "' + first(description, 600) + '".',
    'Return the params object that best realises it with this family.',
  ]);
  return { familyId, params, block: figureBlock(reg.build(familyId, params, { animate }), animate) };
}

export async function tweakFigure(args = {}, ai) {
  const { familyId, params = {}, instruction, animate = 'draw', profile } = args || {};
  const reg = await figures();
  const family = reg.lookup(familyId);
  if (!family) throw badInput('Unknown figure family: ' + familyId);
  const change = trimmed(instruction);
  if (change.length < 2) throw badInput('Tell me what to change.');
  const meta = family.meta;
  const answer = await askJson(ai, {
    system: figureParamsSystem(profile, true),
    prompt: [
      'Figure family: ' + meta.name + ' — ' + meta.description,
      'Current params:',
      first(JSON.stringify(asParams(params)), 4000),
      'Apply this change: "' + first(change, 600) + '".',
      'Return the full updated params object.',
    ].join('\n'),
    maxTokens: 3000,
    effort: 'medium',
    json: meta.paramsSchema,
  });
  const next = isRecord(answer) ? answer : asParams(params);
  return { familyId: meta.id, params: next, block: figureBlock(reg.build(meta.id, next, { animate }), animate) };
}

export async function inventFigure(args = {}, ai) {
  const { description, animate = 'draw', profile } = args || {};
  const want = trimmed(description);
  if (want.length < 4) throw badInput('Describe the figure you want');
  const answer = await askJson(ai, {
    system: 'Draw a single, self-contained inline SVG line-art figure for ' + blogDomain(profile) + '. ' + FIGURE_STYLE + '\n\n'
      + figureRules(animate, visualFactGuard(profile)),
    prompt: 'Draw a figure that: "' + first(want, 800) + '". Keep it focused and compact — a tight, legible diagram beats an elaborate one.',
    maxTokens: 8000,
    effort: 'medium',
    json: SVG_SCHEMA,
  });
  return {
    block: { type: 'figure', kind: 'invent', svg: await cleanSvg(answer), title: trimmed(answer?.title) || 'Figure', animation: animate },
    notes: str(answer?.notes),
  };
}

export function stickerRules(profile, genre) {
  return [
    'RULES:',
    '- One <svg> element with a viewBox (for example "0 0 120 120") and no pixel width or height.',
    '- A die-cut look: a bold dark outline (stroke width around 5) on the main silhouette and an offset pale border ring just outside it; '
      + 'chunky shapes rather than thin line art.',
    '- Colour is encouraged: a warm, slightly faded retro palette (tomato red, mustard gold, teal, navy, cream or off-white paper, warm brown) '
      + 'in plain hex codes or named colours, never the theme variables.',
    '- Flat and self-contained: no gradients, filters, drop-shadow elements, clip-paths that refer to outside ids, <image> elements or <use> of outside references.',
    '- Static: no animation, no <style>, no <script>.',
    '- Never <script>, <foreignObject>, on* handlers, outside references, url() or remote links.',
    '- Any words short and punchy in British spelling (such as "NEW!" or "VISITED"), in a generic serif or sans-serif family, never a web font.',
    '- ' + factGuardLine(profile),
    ...(trimmed(genre) ? ['- Genre to lean into: ' + trimmed(genre) + '.'] : []),
    JSON_AND_NOTES,
  ].join('\n');
}

export async function generateSticker(args = {}, ai) {
  const { description, genre, profile } = args || {};
  const want = trimmed(description);
  if (want.length < 3) throw badInput('Describe the sticker you want');
  const g = trimmed(genre);
  const answer = await askJson(ai, {
    system: 'Design one self-contained inline SVG retro or vintage die-cut sticker: playful and bold, reading on its own at any size '
      + 'over a dark page or a photo.\n\n' + stickerRules(profile, g),
    prompt: 'Design a retro die-cut sticker that: "' + first(want, 600) + '".' + (g ? ' Genre: ' + g + '.' : '')
      + ' Keep it one bold, legible motif — a tight sticker beats a busy one.',
    maxTokens: 6000,
    effort: 'medium',
    json: SVG_SCHEMA,
  });
  return {
    block: { type: 'figure', kind: 'sticker', svg: await cleanSvg(answer), title: trimmed(answer?.title) || 'Sticker', animation: 'none' },
    notes: str(answer?.notes),
  };
}

// A data address gives its data part; bare base64 is taken as it is.
const dataPart = (image) => {
  const s = trimmed(image);
  const m = /^data:[^,]*;base64,(.*)$/is.exec(s);
  return m ? m[1] : s;
};

export async function vectoriseSketch(args = {}, ai) {
  const { image, mimeType = 'image/png', animate = 'draw', profile } = args || {};
  const data = dataPart(image);
  if (!data) throw badInput('Provide an image to trace');
  const answer = await readJson(ai, {
    system: 'Trace the sketch or photo into clean, minimal, schematic line art for ' + blogDomain(profile)
      + ': confident line work, not a pixel copy. ' + FIGURE_STYLE + '\n\n'
      + figureRules(animate, 'trace ONLY what is present in the image; do NOT invent structures, labels, or detail not visible in it'),
    instruction: 'Trace this image into a clean, minimal line-art inline SVG, following the rules exactly.',
    fileBase64: data,
    mimeType: trimmed(mimeType) || 'image/png',
    json: SVG_SCHEMA,
  });
  return {
    block: { type: 'figure', kind: 'traced', svg: await cleanSvg(answer), title: trimmed(answer?.title) || 'Traced', animation: animate },
    notes: str(answer?.notes),
  };
}

export async function suggestLabels(args = {}, ai) {
  const { description, svg, profile } = args || {};
  const guard = (isRecord(profile) && trimmed(profile.factGuard)) || 'facts, statistics or studies';
  const lines = ['Suggest up to 8 candidate labels for this figure.', 'Description: "' + first(description, 600) + '"'];
  if (trimmed(svg)) lines.push('Figure SVG (context):', first(svg, 2000));
  const answer = await askJson(ai, {
    system: 'You suggest short candidate labels a reader might want annotated on a diagram: its key parts and features. '
      + 'British spelling. Only plausible, well-known labels; never invent ' + guard + ', specific measurements or details you cannot be confident about. '
      + 'A few words each. JSON only.',
    prompt: lines.join('\n'),
    maxTokens: 500,
    json: LABELS_SCHEMA,
  });
  const labels = (Array.isArray(answer?.labels) ? answer.labels : [])
    .map((l) => trimmed(isRecord(l) ? l.text : typeof l === 'object' ? '' : l))
    .filter(Boolean)
    .slice(0, 8)
    .map((text) => ({ text }));
  return { labels };
}

// --- images --------------------------------------------------------------------------------

export const ALT_PROMPT = 'Write a single concise alt-text sentence (at most 140 characters) describing this image factually for a blog. '
  + 'Do not start with "image of" or "photo of". British spelling. Return only the sentence.';

export async function altText(args = {}, ai) {
  const { imageBase64, mimeType = 'image/jpeg' } = args || {};
  const res = await ai.describeImage({ prompt: ALT_PROMPT, imageBase64: payloadOf(imageBase64), mimeType: trimmed(mimeType) || 'image/jpeg', maxTokens: 120 });
  const alt = trimmed(res?.text).replace(/^["']/, '').replace(/["']$/, '').slice(0, 200);
  return { alt };
}

// A generated image under its real type: providers say PNG, but the bytes decide (and name the file).
export async function genImage(args = {}, ai) {
  const { prompt, size } = args || {};
  const res = await ai.generateImage({ prompt, size });
  if (res && res.url) return { url: res.url };
  const base64 = str(res?.base64);
  const kind = sniffImage(base64);
  if (!kind) throw refusal('The image that came back is not a picture the studio can keep — try again.');
  return { base64, mimeType: kind.mimeType, ext: kind.ext };
}

// --- documents -----------------------------------------------------------------------------

const DOC_SCHEMA = objectSchema({
  blocks: {
    type: 'array',
    items: objectSchema({
      type: { type: 'string', enum: ['heading', 'text', 'quote', 'table'] },
      level: { type: 'integer' },
      text: STRING,
      header: { type: 'array', items: STRING },
      rows: { type: 'array', items: { type: 'array', items: STRING } },
    }, ['type']),
  },
});

const WORD_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

// A table cell is text: one the model wrote as markup becomes the text that markup shows.
const cellText = (v) => (/<[A-Za-z!/?]/.test(str(v)) ? shownText(str(v)) : str(v));

function importedBlock(b, id) {
  const text = str(b.text);
  if (b.type === 'heading') return { id, type: 'heading', level: Number(b.level) === 3 ? 3 : 2, text };
  if (b.type === 'quote') return { id, type: 'quote', html: text };
  if (b.type === 'table') {
    return {
      id, type: 'table',
      header: Array.isArray(b.header) ? b.header.map(cellText) : [],
      rows: (Array.isArray(b.rows) ? b.rows : []).map((r) => (Array.isArray(r) ? r.map(cellText) : [])),
    };
  }
  return { id, type: 'text', html: text };
}


// A Word file is read here on the device; only a PDF goes to the provider's document reader. The
// bytes decide which it is, whatever the file's name or stated type.
export async function importDocument(args = {}, ai) {
  const { fileBase64, mimeType, name } = args || {};
  const data = payloadOf(fileBase64);
  if (!data) throw badInput('Choose a .docx or .pdf file to import.');
  const kind = sniffFile(data);
  const saysWord = trimmed(mimeType) === WORD_TYPE || /\.docx$/i.test(trimmed(name));
  if (kind?.mimeType === 'application/zip' || (saysWord && !kind)) return checked((await (await wordReader()).docxToDoc(data)));
  if (kind?.mimeType !== 'application/pdf') throw badInput('Only .docx or .pdf files can be imported.');
  const answer = await readJson(ai, {
    system: 'Extract this document into clean blocks. British spelling. Do not invent content — only what is in the document.',
    instruction: 'Extract the document into a structured list of blocks (headings, paragraphs as text, quotes, tables). Preserve order. Do not invent content.',
    fileBase64: data,
    mimeType: 'application/pdf',
    json: DOC_SCHEMA,
  });
  const blocks = (Array.isArray(answer?.blocks) ? answer.blocks : []).map((b, i) => importedBlock(isRecord(b) ? b : {}, 'imp-' + i));
  return checked({ version: 1, blocks });
}

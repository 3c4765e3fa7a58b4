// The AI operations: the writing ones here, the figure, widget, image and document ones in studio/visual.js.
// Each builds its prompt, calls the AI seam and tidies the answer.
import { buildGoblinSystem, buildStyle, factGuardLine, normaliseProfile, voiceExamplesBlock } from './profile.js';
import { docPlainText, proseOf } from './studio/docText.js';
import { askJson, checkedDoc, isRecord, objectSchema, refusal, str, STRING, STRINGS, tooShort } from './studio/common.js';

export { buildStyle, STUDIO_STYLE, normaliseProfile, ONBOARDING_QUESTIONS } from './profile.js';
export { docPlainText } from './studio/docText.js';
export {
  suggestInteractive, tweakInteractive, inventInteractive, suggestFigure, tweakFigure, inventFigure, generateSticker,
  vectoriseSketch, suggestLabels, altText, genImage, importDocument, ALT_PROMPT,
} from './studio/visual.js';

export const AI_INPUT_CAP = 12000;
const SEO_BODY_CHARS = 4000;
const EDITOR_MAX_FINDINGS = 25;

export const TONES = Object.freeze({
  professional: 'Tone: professional and measured — the default house voice.',
  wry: 'Tone: a touch wry and dry-humoured, still precise. Never goofy.',
  plain: 'Tone: plain and spare. Short words, no flourish.',
  playful: 'Tone: a little playful and warm, but never hype or cringe.',
});

export const LENGTHS = Object.freeze({ short: '40–80 words.', medium: '80–150 words.', long: '150–250 words.' });

export const REWRITE_ACTIONS = Object.freeze({
  rewrite: 'Rewrite this passage more clearly and naturally, keeping the meaning and roughly the same length.',
  tighten: 'Tighten this passage: cut filler, hedging and redundancy while keeping every real point. Shorter is better.',
  wittier: 'Make this passage a touch wittier and drier, in keeping with the established voice — never add hype, never change the facts.',
  british: 'Correct this passage to British spelling and idiom. Change nothing else.',
  expand: 'Expand this passage by one or two sentences with a concrete example or specific detail. Do not pad or add hype.',
  simplify: 'Rewrite this passage so a reader with no background in the subject understands it, without dumbing down or losing the facts.',
});

export const CITATION_GUIDES = Object.freeze({
  vancouver: 'numbered; pattern "Surname AB, Surname CD. Article title. Abbreviated Journal. Year;Volume(Issue):Pages."; '
    + 'list up to six authors, then ", et al"; end with "doi: 10.xxxx/..." when a DOI is present.',
  ama: 'like Vancouver but with the journal title in plain text; pattern '
    + '"Surname AB, Surname CD. Article title. Journal. Year;Volume(Issue):Pages. doi:...".',
  harvard: 'author–date; pattern "Surname, A.B. and Surname, C.D. (Year) \'Article title\', Journal, Volume(Issue), pp. Pages.".',
});

export const SOCIAL_PLATFORMS = Object.freeze(['linkedin', 'instagram', 'x', 'facebook']);
const DEFAULT_PACK = ['linkedin', 'instagram', 'x'];

const EDITOR_CATEGORIES = ['voice', 'structure', 'clarity', 'engagement', 'spelling'];
const EDITOR_SEVERITIES = ['must-fix', 'consider', 'nit'];

const HOOKS = '---HOOKS---';

// --- small pieces ----------------------------------------------------------------------

const capped = (v) => str(v).slice(0, AI_INPUT_CAP);
const pick = (table, key, fallback) => (Object.hasOwn(table, str(key)) ? table[str(key)] : table[fallback]);
const quoted = (s) => '"""\n' + s + '\n"""';
// A model's list entry as text: a string or number as it is, an object by its text member.
const asText = (v) => (isRecord(v) ? str(typeof v.text === 'string' ? v.text : '') : typeof v === 'object' ? '' : str(v));


async function askText(ai, req) {
  const res = await ai.generateText(req);
  return str(res?.text);
}

const unquote = (s) => s.replace(/^["']/, '').replace(/["']$/, '');

// --- draftPost --------------------------------------------------------------------------

// {post, hooks}: the text before the first separator, and up to three hook lines after it.
export function splitHooks(answer) {
  const parts = str(answer).split(HOOKS);
  if (parts.length < 2) return { post: parts[0].trim(), hooks: [] };
  const hooks = parts[1].split(/\r?\n/)
    .map((line) => line.replace(/^[-*\d.\s]+/, '').trim())
    .filter(Boolean)
    .slice(0, 3);
  return { post: parts[0].trim(), hooks };
}

export async function draftPost(args = {}, ai) {
  const { idea, platform = 'linkedin', extra = '', tone = 'professional', length = 'medium', profile, voicePosts } = args || {};
  const more = capped(extra).trim();
  const lines = [
    'Platform: ' + (str(platform).trim() || 'linkedin') + '.',
    pick(TONES, tone, 'professional'),
    'Length: ' + pick(LENGTHS, length, 'medium'),
    'Raw idea / topic:',
    capped(idea),
  ];
  if (more) lines.push('Extra context: ' + more);
  const examples = voiceExamplesBlock(voicePosts);
  if (examples) lines.push('', examples.trimEnd());
  lines.push('',
    'Write one finished post in their voice for this platform. Then, on a new line after a literal ' + HOOKS
      + ' separator, give two alternative opening hook lines, one per line, each a different angle, not numbered. '
      + 'No preamble or commentary.');
  const answer = await askText(ai, { system: buildStyle(profile), prompt: lines.join('\n'), maxTokens: 900 });
  return splitHooks(answer);
}

// --- expandToBlog -----------------------------------------------------------------------

const ARTICLE_SCHEMA = objectSchema({ title: STRING, description: STRING, tags: STRINGS, body: STRING });

export async function expandToBlog(args = {}, ai) {
  const { idea, post, profile, voicePosts } = args || {};
  const lines = [
    'Write a longer blog article on this topic, in their voice.',
    '',
    'Seed idea:',
    quoted(str(idea)),
  ];
  if (str(post).trim()) lines.push('', 'The short post already drafted on it:', quoted(str(post)));
  const examples = voiceExamplesBlock(voicePosts);
  if (examples) lines.push('', examples.trimEnd());
  lines.push('', 'Rules:',
    '- "body": 500–900 words of clean Markdown, with a few "## " subheadings.',
    '- Measured and substantive. British spelling.',
    '- No front matter and no H1 in the body.',
    '- "description": a one-sentence summary for the post card.',
    '- "tags": a few lower-case topic tags.');
  const article = await askJson(ai, {
    system: buildStyle(profile), prompt: lines.join('\n'), maxTokens: 2500, effort: 'medium', json: ARTICLE_SCHEMA,
  });
  // The article is committed as a draft by the caller: an answer without a body must not become an empty post.
  if (!isRecord(article) || !str(article.body).trim()) throw refusal('No article came back — try again.');
  return article;
}

// --- socialPack -------------------------------------------------------------------------

const PLATFORM_GUIDE = [
  '- LinkedIn: about 80–150 words, a strong first line, at most a couple of hashtags.',
  '- Instagram: shorter and caption-like — a hook, then a few tight lines.',
  '- X: at most 280 characters, punchy, no thread.',
  '- Facebook: conversational, 50–120 words, like talking to colleagues, no pile of hashtags.',
];

const LINK_NOTE = [
  'The link to the full article will be appended automatically — do not write any address yourself.',
  '- LinkedIn: end on a line that invites reading the full piece.',
  '- Instagram: end naturally, without mentioning any address.',
  '- X: keep to at most 250 characters so the link fits.',
];

function requestedPlatforms(platforms) {
  const asked = platforms === undefined || platforms === null ? DEFAULT_PACK : Array.isArray(platforms) ? platforms : [platforms];
  const out = [];
  for (const p of asked) {
    const id = str(p).trim().toLowerCase();
    if (SOCIAL_PLATFORMS.includes(id) && !out.includes(id)) out.push(id);
  }
  return out;
}

const WITH_LINK = {
  linkedin: (t, link) => t.trim() + '\n\nFull article → ' + link,
  x: (t, link) => t.trim() + ' ' + link,
  instagram: (t) => t.trim() + '\n\nFull article — link in bio 🔗',
};

export async function socialPack(args = {}, ai) {
  const { source, platforms, tone = 'professional', url = '', profile } = args || {};
  const wanted = requestedPlatforms(platforms);
  if (!wanted.length) throw tooShort('Choose at least one of LinkedIn, Instagram, X or Facebook.');
  const link = str(url).trim();
  const lines = [
    pick(TONES, tone, 'professional'),
    'Write one optimised post per requested platform (' + wanted.join(', ') + '), in their voice.',
    '',
    'Platform guidance:',
    ...PLATFORM_GUIDE,
  ];
  if (link) lines.push('', ...LINK_NOTE);
  lines.push('', 'Source:', quoted(capped(source)));
  const schema = objectSchema(Object.fromEntries(wanted.map((p) => [p, STRING])));
  const answer = await askJson(ai, { system: buildStyle(profile), prompt: lines.join('\n'), maxTokens: 2000, json: schema });
  const pack = isRecord(answer) ? { ...answer } : {};
  if (!link) return pack;
  // a network the answer left out stays out: a link alone is no post
  for (const p of wanted) {
    if (WITH_LINK[p] && str(pack[p]).trim()) pack[p] = WITH_LINK[p](str(pack[p]), link);
  }
  return pack;
}

// --- repurposeThread --------------------------------------------------------------------

const CAROUSEL_GUIDE = [
  'Format: a LinkedIn carousel of 5–8 slides; each entry of "parts" is the text of one slide.',
  '- Slide 1: a hook or cover, very few words.',
  '- Each middle slide: one point in a sentence or two, short enough for a phone-sized card.',
  '- The last slide: a quiet close.',
  '- No "swipe", no "link in bio", no slide numbers and no hashtags in the slides.',
];

const THREAD_GUIDE = [
  'Format: an X thread of 4–8 tweets; each entry of "parts" is one tweet.',
  '- Number each tweet "n/" at the start (1/, 2/, …); every tweet at most 270 characters including the number.',
  '- Tweet 1 is the hook and stands alone; each later tweet advances one idea.',
  '- No "link in bio"; at most one or two hashtags in the whole thread, usually none.',
];

const PARTS_SCHEMA = objectSchema({ parts: STRINGS });

export async function repurposeThread(args = {}, ai) {
  const { source, format, profile } = args || {};
  const text = capped(str(source).trim());
  if (text.length < 3) throw tooShort('Give me some source text to repurpose.');
  const shape = format === 'li-carousel' ? 'li-carousel' : 'x-thread';
  const prompt = [
    'Repurpose the source below into their voice.',
    '',
    ...(shape === 'li-carousel' ? CAROUSEL_GUIDE : THREAD_GUIDE),
    '',
    factGuardLine(profile) + ' British spelling.',
    '',
    'Source:',
    quoted(text),
  ].join('\n');
  const answer = await askJson(ai, { system: buildStyle(profile), prompt, maxTokens: 2000, json: PARTS_SCHEMA });
  const parts = (Array.isArray(answer?.parts) ? answer.parts : []).map((p) => asText(p).trim()).filter(Boolean);
  if (!parts.length) throw refusal('No parts came back — try again.');
  return { format: shape, parts };
}

// --- goblinMode -------------------------------------------------------------------------

const IDEAS_SCHEMA = objectSchema({ ideas: { type: 'array', items: objectSchema({ hook: STRING, angle: STRING }) } });
const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

export function chaosSeed(seed, random = Math.random) {
  const given = str(seed).slice(0, 40);
  if (given) return given;
  let out = '';
  for (let i = 0; i < 6; i++) out += BASE36[Math.floor(random() * 36) % 36];
  return out;
}

export async function goblinMode(args = {}, ai) {
  const { topic = '', seed, profile } = args || {};
  const subject = str(topic).trim();
  const chaos = chaosSeed(seed);
  const opening = subject
    ? 'Riff chaotically on this topic: "' + subject + '". Stay roughly in its orbit, but come at it from unexpected angles.'
    : 'Go FULLY FERAL across their whole territory — ' + normaliseProfile(profile).writesAbout + ' — and its odd corners.';
  const prompt = [
    opening,
    '',
    'Give exactly five ideas. Each has "hook" (a punchy, provocative title or opening line) and "angle" '
      + '(one line on what the post does, or the unexpected take).',
    'All five must be different shapes: a contrarian take, a wild metaphor, an "explain like…", an absurd framing, '
      + 'a "what nobody admits". Specific, and a little unhinged.',
    '',
    '(chaos seed: ' + chaos + ' — let it send you somewhere new.)',
  ].join('\n');
  const answer = await askJson(ai, { system: buildGoblinSystem(profile), prompt, maxTokens: 1100, json: IDEAS_SCHEMA });
  const ideas = (Array.isArray(answer?.ideas) ? answer.ideas : [])
    .filter(isRecord)
    .map((i) => ({ hook: asText(i.hook).trim(), angle: asText(i.angle).trim() }))
    .filter((i) => i.hook || i.angle)
    .slice(0, 6);
  if (!ideas.length) throw refusal('The goblin came up empty — give it a poke (try again).');
  return { ideas };
}

// --- rewriteText ------------------------------------------------------------------------

export async function rewriteText(args = {}, ai) {
  const { text, action = 'rewrite', profile } = args || {};
  const passage = capped(str(text).trim());
  if (passage.length < 2) throw tooShort('Select some text to rewrite.');
  const prompt = [
    pick(REWRITE_ACTIONS, action, 'rewrite'),
    '',
    'Return ONLY the rewritten passage — no preamble, no surrounding quotes, no markdown fences, no explanation. '
      + 'Preserve any inline emphasis (**bold**, *italic*) and links if present.',
    '',
    'PASSAGE:',
    passage,
  ].join('\n');
  const answer = unquote((await askText(ai, { system: buildStyle(profile), prompt, maxTokens: 900 })).trim());
  // An empty rewrite would replace the selection with nothing.
  if (!answer.trim()) throw refusal('No rewrite came back — try again.');
  return { text: answer };
}

// --- seoSuggest -------------------------------------------------------------------------

const SEO_SCHEMA = objectSchema({ description: STRING, tags: STRINGS });

export async function seoSuggest(args = {}, ai) {
  const { title = '', body = '', profile } = args || {};
  const prompt = [
    'Suggest a one-sentence meta description (at most about 160 characters) and up to 6 lower-case topical tags '
      + 'for this post. British spelling; measured, not clickbait.',
    '',
    'Title: ' + str(title),
    '',
    quoted(str(body).slice(0, SEO_BODY_CHARS)),
  ].join('\n');
  const answer = await askJson(ai, { system: buildStyle(profile), prompt, maxTokens: 400, json: SEO_SCHEMA });
  const tags = (Array.isArray(answer?.tags) ? answer.tags : [])
    .map((t) => asText(t).toLowerCase().trim())
    .filter(Boolean)
    .slice(0, 6);
  return { description: asText(answer?.description).trim(), tags };
}

// --- formatCitation ---------------------------------------------------------------------

export const CITATION_SYSTEM = [
  'You are a meticulous medical librarian. You reformat one reference into the requested citation style '
    + 'and output only that one reference string.',
  'ABSOLUTE RULES:',
  '- Never invent or guess any detail. If a field is missing, simply omit it — no "n.d." and no placeholders.',
  '- Do not correct facts you are unsure of.',
  '- British spelling.',
  '- Normalise only author initials, punctuation and spacing.',
].join('\n');

const TEXT_SCHEMA = objectSchema({ text: STRING });

export async function formatCitation(args = {}, ai) {
  const { raw, style } = args || {};
  const reference = str(raw).trim();
  if (reference.length < 4) throw tooShort('Give me a reference to tidy.');
  const key = (str(style).trim() || 'vancouver').toLowerCase();
  const prompt = [
    'Reformat the reference below into ' + key.toUpperCase() + ' style.',
    'Style guide: ' + pick(CITATION_GUIDES, key, 'vancouver'),
    'Return {"text": "…"} holding the formatted reference, using only the details present in it.',
    '',
    quoted(reference),
  ].join('\n');
  const answer = await askJson(ai, { system: CITATION_SYSTEM, prompt, maxTokens: 400, json: TEXT_SCHEMA });
  const text = unquote(asText(answer?.text).trim()).replace(/\s+/g, ' ').trim();
  if (!text) throw refusal('Could not format that reference.');
  return { text };
}

// --- editorPass -------------------------------------------------------------------------

export const EDITOR_RUBRIC = [
  'You are their line editor. Critique the whole draft and return structured findings — suggestions only, never rewritten copy.',
  '',
  'CATEGORIES — what each flags:',
  '- voice: hype ("world-class", "passionate", "game-changer", "revolutionary", "cutting-edge", "seamless", "unlock", '
    + '"leverage", "in today\'s fast-paced…"); humble hedging ("I was lucky enough to…", "I just…", "I\'m no expert but…"); '
    + 'marketing filler and "Let\'s talk" or call-to-action fluff. Never flag wit, dry humour or a strong point of view.',
  '- structure: a buried lede, a weak opening line, a weak or missing close, heading-level jumps (such as H2 to H4), '
    + 'sections that run too long.',
  '- clarity: flabby or wordy sentences, needless passive voice, undefined jargon, repetition — give a tighter rewrite as the suggestion.',
  '- engagement: where an interactive playground or a figure would strengthen a point (they aim for at least one interactive per post).',
  '- spelling: British-spelling slips, such as "color" for "colour", or "-ize" where the British form takes "-ise".',
  '',
  'EACH FINDING: category; severity ("must-fix", "consider" or "nit"); "quote", the offending text verbatim '
    + '(empty for a whole-draft note); "issue", one line; "suggestion", concrete.',
  '- Most important first; at most 25 findings.',
  '- No invented facts, statistics or studies, and no new claims in suggestions.',
  '- "summary": one or two sentences. "score": 0–100, higher meaning closer to their voice and readier to publish.',
  '- British spelling.',
].join('\n');

const EDITOR_SCHEMA = objectSchema({
  summary: STRING,
  score: { type: 'integer' },
  findings: {
    type: 'array',
    items: objectSchema({
      category: { type: 'string', enum: EDITOR_CATEGORIES },
      severity: { type: 'string', enum: EDITOR_SEVERITIES },
      quote: STRING,
      issue: STRING,
      suggestion: STRING,
    }, ['category', 'severity', 'issue', 'suggestion']),
  },
});

// Absent or empty: null; otherwise a rounded number within 0..100, or null when not a number.
export function editorScore(v) {
  if (v === undefined || v === null || (typeof v === 'string' && !v.trim())) return null;
  if (typeof v !== 'number' && typeof v !== 'string') return null;
  const n = Number(v);
  return Number.isFinite(n) ? Math.min(100, Math.max(0, Math.round(n))) : null;
}

const oneOf = (allowed, v, fallback) => {
  const word = asText(v).trim().toLowerCase();
  return allowed.includes(word) ? word : fallback;
};

function tidyFinding(f) {
  return {
    category: oneOf(EDITOR_CATEGORIES, f.category, 'clarity'),
    severity: oneOf(EDITOR_SEVERITIES, f.severity, 'consider'),
    quote: asText(f.quote).trim(),
    issue: asText(f.issue).trim(),
    suggestion: asText(f.suggestion).trim(),
  };
}

export async function editorPass(args = {}, ai) {
  const { doc, profile } = args || {};
  const plain = docPlainText(doc);
  if (proseOf(plain).length < 40) {
    throw tooShort('There isn’t enough written yet to critique — write a paragraph or two, then run the editor pass.');
  }
  const prompt = [
    'Critique this draft. Return ONLY the JSON the schema requires.',
    '',
    'DRAFT (plain text; "## " marks a heading):',
    plain.slice(0, AI_INPUT_CAP),
  ].join('\n');
  const answer = await askJson(ai, {
    system: buildStyle(profile) + '\n' + EDITOR_RUBRIC, prompt, maxTokens: 2800, effort: 'medium', json: EDITOR_SCHEMA,
  });
  const summary = asText(answer?.summary).trim();
  const score = editorScore(answer?.score);
  const findings = (Array.isArray(answer?.findings) ? answer.findings : [])
    .filter(isRecord)
    .map(tidyFinding)
    .filter((f) => f.issue || f.suggestion)
    .slice(0, EDITOR_MAX_FINDINGS);
  if (!findings.length && !summary && score === null) throw refusal('No editor notes came back — try again.');
  return { summary, score, findings };
}

// --- structureNotes ---------------------------------------------------------------------

const STRUCTURE_SCHEMA = objectSchema({
  blocks: {
    type: 'array',
    items: objectSchema({
      type: { type: 'string', enum: ['heading', 'text', 'quote'] },
      level: { type: 'integer' },
      text: STRING,
    }, ['type', 'text']),
  },
});

function generatedBlock(b, id) {
  const text = asText(b.text);
  if (b.type === 'heading') return { id, type: 'heading', level: Number(b.level) === 3 ? 3 : 2, text };
  if (b.type === 'quote') return { id, type: 'quote', html: text };
  return { id, type: 'text', html: text };
}

export async function structureNotes(args = {}, ai) {
  const { notes, profile } = args || {};
  const prompt = [
    'Turn these rough notes into a structured set of blocks for a blog post, in their voice.',
    'Use \'heading\' blocks (level 2 or 3), \'text\' blocks (one paragraph each; inline markdown bold, italic and links allowed) '
      + 'and \'quote\' blocks. Do not invent facts.',
    '',
    'Notes:',
    quoted(capped(notes)),
  ].join('\n');
  const answer = await askJson(ai, {
    system: buildStyle(profile), prompt, maxTokens: 2500, effort: 'medium', json: STRUCTURE_SCHEMA,
  });
  const now = Date.now();
  const blocks = (Array.isArray(answer?.blocks) ? answer.blocks : [])
    .map((b, i) => generatedBlock(isRecord(b) ? b : {}, 'gen-' + now + '-' + i));
  return checkedDoc({ version: 1, blocks });
}

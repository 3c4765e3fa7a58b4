// Pre-publish checks: local rules over a block document and its metadata, giving a CheckReport of
// errors (block publishing), warnings (may be overridden) and the advisory polish groups with a score.
import { serialiseBlocks, decodeEntities, isSafeHttpsUrl, validateDoc, unchangedSource } from './blocks/codec.js';
import {
  figureUnsafe, rawUnsafe, markdownRisks, scriptBodies, scriptSyntaxError, islandsWithBlankLines,
  FIGURE_WRAPPER, FIGURE_CLOSER, HEX_COLOUR,
} from './prepublish/unsafe.js';
import { readingLevel, americanisms } from './prepublish/readability.js';
import { collectLinks, classifyLinks, internalSlug } from './prepublish/links.js';
import { duplicateWidgetIds, duplicateIdWarning } from './prepublish/widgetIds.js';
import { removedWarning } from './prepublish/removed.js';
import { dropHidden } from './shownMarkup.js';

export { readingLevel, americanisms, SPELLINGS } from './prepublish/readability.js';
export { collectLinks, classifyLinks, internalSlug } from './prepublish/links.js';
export { decodeForTest, figureUnsafe, rawUnsafe, markdownRisks, scriptSyntaxError, islandsWithBlankLines } from './prepublish/unsafe.js';

export const DESCRIPTION_LIMIT = 155;
export const AMBER_COST = 8;

const str = (v) => (typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '');
const blank = (v) => str(v).trim() === '';
const plural = (n, word, many = word + 's') => n + ' ' + (n === 1 ? word : many);
let numberFormat = null;
const grouped = (n) => (numberFormat ||= new Intl.NumberFormat('en-GB')).format(n);

// Markup without what no reader sees (comments, script and style bodies), tags removed.
const stripTags = (html) => dropHidden(str(html)).replace(/<[^>]*>/g, '');
const rawText = (content) => decodeEntities(stripTags(content));
// Markup as reading text: tags and character references each become a space.
const readable = (html) => dropHidden(str(html), ' ').replace(/<[^>]*>/g, ' ').replace(/&(?:#\d+|#x[0-9a-f]+|[a-z][a-z0-9]*);/gi, ' ');

const hasImage = (b) => ['file', 'base64', 'src', 'url'].some((k) => !blank(b[k]));
const galleryImages = (b) => (Array.isArray(b.images) ? b.images : []).map((img) => (img && typeof img === 'object' ? img : {}));

function hasPlaceholderHref(markup) {
  for (const m of str(markup).matchAll(/(?<![\w-])href\s*=\s*(?:"([^"]*)"|'([^']*)')/gi)) {
    const v = (m[1] ?? m[2]).trim();
    if (v === '' || v === '#' || /^#todo/i.test(v)) return true;
  }
  return false;
}

function metadataRules(meta, blocks, errors, warnings) {
  if (blank(meta.title)) errors.push({ message: 'Title is required.' });
  const description = str(meta.description).trim();
  if (!description) {
    warnings.push({ message: 'No description — search results and share cards will fall back to the first line of the post.' });
  } else if (description.length > DESCRIPTION_LIMIT) {
    warnings.push({ message: 'Description is ' + description.length + ' characters — search results and share cards may cut it at about 155.' });
  }
  const date = meta.date == null ? '' : String(meta.date);
  if (date.trim() !== '' && !/^\d{4}-\d{2}-\d{2}$/.test(date)) {
    warnings.push({ message: 'Date “' + date + '” isn’t in YYYY-MM-DD form.' });
  }
  const tags = Array.isArray(meta.tags) ? meta.tags : typeof meta.tags === 'string' ? [meta.tags] : [];
  if (!tags.some((t) => !blank(t))) {
    warnings.push({ message: 'No topic selected — the post won’t appear under any topic on the Writing page.' });
  }
  if (!blocks.length) errors.push({ message: 'The post has no content blocks.' });
}

// Block rules; answers whether any text or raw block holds body text.
function blockRules(blocks, errors, warnings) {
  let bodyText = false;
  blocks.forEach((b, blockIndex) => {
    const err = (message) => errors.push({ message, blockIndex });
    const warn = (message) => warnings.push({ message, blockIndex });
    switch (b.type) {
      case 'text':
        if (decodeEntities(stripTags(b.html)).trim()) bodyText = true;
        break;
      case 'image':
        if (!hasImage(b)) err('Image block has no image.');
        else if (blank(b.alt)) warn('Image has no alt text (hurts accessibility and SEO).');
        break;
      case 'gallery':
        if (galleryImages(b).some((img) => blank(img.alt))) warn('A gallery image has no alt text.');
        break;
      case 'playground': {
        const syntax = scriptSyntaxError(str(b.js));
        if (syntax) err('Playground script won’t run — syntax error: ' + syntax);
        if (blank(b.html) && blank(b.js) && blank(b.css)) warn('Playground is empty.');
        const id = b.domId == null ? '' : String(b.domId);
        if (id !== '' && !/^[a-zA-Z][\w-]*$/.test(id)) warn('Playground id “' + id + '” is invalid and will be ignored.');
        break;
      }
      case 'figure': {
        const svg = str(b.svg);
        if (!svg.trim()) {
          err('Figure block has no SVG.');
          break;
        }
        const unsafe = figureUnsafe(svg);
        if (unsafe) err('Figure SVG is unsafe — it contains ' + unsafe + '.');
        if (!FIGURE_WRAPPER.test(svg) || !FIGURE_CLOSER.test(svg)) err('Figure SVG looks malformed (missing an <svg> … </svg> wrapper).');
        if (blank(b.alt)) warn('Figure has no alt text (hurts accessibility and SEO).');
        if (HEX_COLOUR.test(svg)) {
          warn('Figure SVG uses a # hex colour — it won’t follow the site theme. Use CSS variables (e.g. var(--ink)) instead.');
        }
        break;
      }
      case 'raw': {
        const content = str(b.content);
        if (rawText(content).trim()) bodyText = true;
        const removed = removedWarning(b);
        if (removed) warn(removed);
        const unsafe = rawUnsafe(content);
        if (unsafe) {
          err('Raw HTML block is unsafe — it contains ' + unsafe
            + '. This would run on the live site. Remove it (or use a Playground block, which sanitises for you).');
        }
        // a block written back as the markdown it was read from carries no risks of its own
        for (const risk of unchangedSource(b) ? [] : markdownRisks(content)) warn('Raw HTML block ' + risk + '. Tip: a Playground block sanitises this for you.');
        for (const body of scriptBodies(content)) {
          const syntax = scriptSyntaxError(body);
          if (syntax) err('Script in raw block won’t run — syntax error: ' + syntax);
        }
        break;
      }
      case 'video':
        if (!isSafeHttpsUrl(b.url)) err('Video block has no video — add a clip from your video storage, or remove the block.');
        else if (!isSafeHttpsUrl(b.poster)) err('Video block has no poster image — add the clip again from your video storage.');
        break;
      default:
        break;
    }
    // whatever else the publish step's validator would refuse is an error here too, never a failed commit
    if (b.type !== 'image' && !errors.some((e) => e.blockIndex === blockIndex)) {
      try {
        validateDoc({ blocks: [b] });
      } catch (e) {
        err('This block can’t be published: ' + e.message + '.');
      }
    }
    if (hasPlaceholderHref(b.html) || (b.type === 'raw' && hasPlaceholderHref(b.content))) {
      warn('A link has an empty or placeholder (#) href.');
    }
  });
  return bodyText;
}

// Only a block whose own text names "playground" (or a playground block) can put an island in the body.
const ISLAND_WORD = /playground/i;
function namesPlayground(value, depth = 0) {
  if (typeof value === 'string') return !value.startsWith('data:') && ISLAND_WORD.test(value);
  if (!value || typeof value !== 'object' || depth > 3) return false;
  return Object.entries(value).some(([k, v]) => k !== 'base64' && namesPlayground(v, depth + 1));
}

function publishedMarkdownRule(blocks, slug, errors) {
  if (!blocks.some((b) => b.type === 'playground' || namesPlayground(b))) return;
  let body;
  try {
    body = serialiseBlocks(blocks, { slug });
  } catch {
    return;
  }
  const n = islandsWithBlankLines(body);
  for (let i = 0; i < n; i += 1) {
    errors.push({ message: 'A playground’s HTML still contains a blank line in the published markdown — it will break. Remove blank lines from the HTML.' });
  }
}

// ---- polish groups ----

function headingLevels(blocks) {
  const levels = [];
  for (const b of blocks) {
    if (b.type === 'heading') {
      const n = Number(b.level);
      const level = b.level == null || b.level === '' || !Number.isFinite(n) ? 2 : Math.trunc(n);
      levels.push(Math.min(6, Math.max(2, level)));
    } else if (b.type === 'text') {
      for (const m of str(b.html).matchAll(/<h([1-6])\b/gi)) levels.push(Number(m[1]));
    }
  }
  return levels;
}

function headingGroup(blocks) {
  const items = [];
  const note = (m) => { if (!items.includes(m)) items.push(m); };
  let previous = 1;
  let seenH2 = false;
  for (const level of headingLevels(blocks)) {
    if (level === 1) {
      note('A body heading is an H1 — the post title is already the H1. Use H2 for top-level sections.');
      continue;
    }
    if (level === 2) seenH2 = true;
    if (level >= 3 && !seenH2) note('An H' + level + ' appears before any H2 — start sections with H2.');
    if (level > previous + 1) {
      note('Heading level jumps from H' + previous + ' to H' + level + ' — don’t skip levels (use H' + (previous + 1) + ' next).');
    }
    previous = level;
  }
  return items.length
    ? { group: 'Heading structure', level: 'amber', items }
    : { group: 'Heading structure', level: 'green', items: ['Headings are well-nested (H2 → H3 → H4, no skips).'] };
}

function altTextGroup(blocks) {
  const items = [];
  blocks.forEach((b, i) => {
    const n = i + 1;
    if (b.type === 'image' && hasImage(b) && blank(b.alt)) items.push('Image (block ' + n + ') has no alt text.');
    if (b.type === 'figure' && !blank(b.svg) && blank(b.alt)) items.push('Figure (block ' + n + ') has no alt text.');
    if (b.type === 'gallery') {
      galleryImages(b).forEach((img, j) => {
        if (blank(img.alt)) items.push('Gallery image ' + (j + 1) + ' (block ' + n + ') has no alt text.');
      });
    }
  });
  return items.length
    ? { group: 'Image alt text', level: 'amber', items }
    : { group: 'Image alt text', level: 'green', items: ['Every image, gallery image and figure has alt text.'] };
}

// The post's reading text: text blocks, headings and quotes in document order.
export function bodyText(blocks) {
  const parts = [];
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    if (b.type === 'text') parts.push(readable(b.html));
    else if (b.type === 'heading') parts.push(str(b.text));
    else if (b.type === 'quote') parts.push(b.html != null ? readable(b.html) : str(b.text));
  }
  return parts.join(' ');
}

function readingGroup(text) {
  const r = readingLevel(text);
  const amber = r.flesch < 50 && r.wordCount > 60;
  return {
    group: 'Reading level',
    level: amber ? 'amber' : 'green',
    items: ['Flesch ' + r.flesch + ' — ' + r.band + '. ' + grouped(r.wordCount) + ' words.'],
  };
}

function spellingGroup(text) {
  const hits = americanisms(text);
  return hits.length
    ? { group: 'British spelling', level: 'amber', items: [plural(hits.length, 'possible Americanism') + ': ' + hits.join(', ')] }
    : { group: 'British spelling', level: 'green', items: ['No American spellings detected.'] };
}

function internalLinksGroup(internal, slug, knownSlugs) {
  if (Array.isArray(knownSlugs)) {
    const known = new Set(knownSlugs.map(String));
    const broken = internal.filter((a) => {
      const s = internalSlug(a);
      return s !== slug && !known.has(s);
    });
    return broken.length
      ? { group: 'Internal links', level: 'amber', items: broken.map((a) => a + ' — no post with that slug.') }
      : { group: 'Internal links', level: 'green', items: [plural(internal.length, 'internal link') + ' checked — all resolve.'] };
  }
  if (internal.length) {
    return { group: 'Internal links', level: 'green', items: [plural(internal.length, 'internal link') + ' found (run the link check to validate).'] };
  }
  return null;
}

// ---- the check ----

// {doc, meta, slug, knownSlugs} → CheckReport. Never throws for odd input.
export function checkDoc({ doc, meta, slug, knownSlugs = null } = {}) {
  const m = meta && typeof meta === 'object' ? meta : {};
  const s = typeof slug === 'string' && slug !== '' ? slug : 'post';
  const blocks = (doc && Array.isArray(doc.blocks) ? doc.blocks : []).map((b) => (b && typeof b === 'object' ? b : {}));
  const errors = [];
  const warnings = [];

  metadataRules(m, blocks, errors, warnings);
  const hasBodyText = blockRules(blocks, errors, warnings);
  for (const { blockIndex, id } of duplicateWidgetIds(blocks)) warnings.push({ message: duplicateIdWarning(id), blockIndex });
  if (blocks.length && !hasBodyText) warnings.push({ message: 'The post has no body text.' });
  if (blocks.length) publishedMarkdownRule(blocks, s, errors);

  const text = bodyText(blocks);
  const { internal, external } = classifyLinks(collectLinks(blocks));
  const polish = [
    headingGroup(blocks),
    altTextGroup(blocks),
    readingGroup(text),
    spellingGroup(text),
    internalLinksGroup(internal, s, knownSlugs),
  ].filter(Boolean);
  const amber = polish.filter((g) => g.level === 'amber').length;

  return {
    ok: errors.length === 0,
    errors,
    warnings,
    polish,
    score: Math.max(0, 100 - AMBER_COST * amber),
    externalLinks: external,
    externalCount: external.length,
    internalLinks: internal,
  };
}

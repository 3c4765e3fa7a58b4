// Markdown to blocks: pasted or imported text, and whole legacy post bodies. Both read markdown
// with the renderer the blog's markdown follows (CommonMark with tables, strikethrough and footnotes).

import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { stripUnsafeHtml } from '../sanitise.js';
import { GALLERY_END, GALLERY_START } from '../frontmatter/gallery.js';
import { inlineMdToHtml } from './inline.js';
import { serialiseBlock, sourceFingerprint } from './codec.js';
import { visibleText } from './visibleText.js';
import { embedFromHtml } from './embedImport.js';

export { inlineMdToHtml };

let renderer = null;

export function markdownRenderer() {
  if (!renderer) {
    renderer = new MarkdownIt({ html: true, linkify: false, typographer: false }).use(footnote);
  }
  return renderer;
}

// ---- token ranges ----

// The top-level blocks of a token stream: each an opening token with everything up to its close.
function topLevel(tokens) {
  const out = [];
  for (let i = 0; i < tokens.length; i += 1) {
    const t = tokens[i];
    if (t.nesting !== 1) {
      out.push(tokens.slice(i, i + 1));
      continue;
    }
    let depth = 0;
    let j = i;
    for (; j < tokens.length; j += 1) {
      depth += tokens[j].nesting;
      if (depth === 0) break;
    }
    out.push(tokens.slice(i, j + 1));
    i = j;
  }
  return out;
}

const types = (range) => range.map((t) => t.type).join(' ');

// ---- inline content a text block holds ----

const TEXT_INLINE = new Set([
  'text', 'softbreak', 'hardbreak', 'code_inline', 'em_open', 'em_close', 'strong_open', 'strong_close', 'link_open', 'link_close',
]);

const isPlainInline = (children) => children.every((c) => TEXT_INLINE.has(c.type));

function inlineHtml(children, env) {
  return markdownRenderer().renderer.renderInline(children, markdownRenderer().options, env)
    .replace(/<br>\n/g, '<br>')
    .replace(/\n/g, ' ')
    .replace(/ title="[^"]*"/g, '')
    .trim();
}

const childText = (children) => children.map((c) => (c.type === 'text' || c.type === 'code_inline' ? c.content : ' ')).join('').replace(/\s+/g, ' ').trim();

// An attribution is written with U+2014; a last line read with another dash stays quoted text.
const CITE_LINE = /^\s*\u2014\s*(\S.*)$/;

// ---- one top-level range to a block ----

// Heading text is plain: emphasis and code keep their words, links and markup leave it raw.
function headingOf(range) {
  const children = range[1].children || [];
  const plain = ['text', 'code_inline', 'softbreak', 'em_open', 'em_close', 'strong_open', 'strong_close'];
  if (!children.every((c) => plain.includes(c.type))) return null;
  const level = Math.min(4, Math.max(2, Number(range[0].tag.slice(1))));
  return { type: 'heading', level, text: childText(children) };
}

// A quote of one paragraph; a last line that reads as a dash and a name is its attribution.
function quoteOf(range, env) {
  if (types(range) !== 'blockquote_open paragraph_open inline paragraph_close blockquote_close') return null;
  let children = range[2].children || [];
  if (!isPlainInline(children)) return null;
  let cite = '';
  const cut = children.findLastIndex((c) => c.type === 'softbreak' || c.type === 'hardbreak');
  const last = children.slice(cut + 1);
  if (cut >= 0 && last.every((c) => c.type === 'text')) {
    const m = CITE_LINE.exec(last.map((c) => c.content).join(''));
    if (m) {
      cite = m[1].trim();
      children = children.slice(0, cut);
    }
  }
  return { type: 'quote', html: inlineHtml(children, env), cite };
}

function tableOf(range) {
  const rows = [];
  let row = null;
  for (const t of range) {
    if (t.type === 'tr_open') row = [];
    else if (t.type === 'inline' && row) row.push(t.content.replace(/\\\|/g, '|').trim());
    else if (t.type === 'tr_close') rows.push(row);
  }
  if (!rows.length) return null;
  return { type: 'table', header: rows[0], rows: rows.slice(1) };
}

function mappedBlock(range, env) {
  const first = range[0];
  switch (first.type) {
    case 'heading_open': return headingOf(range);
    case 'paragraph_open': {
      const children = range[1].children || [];
      if (!isPlainInline(children)) return null;
      const html = inlineHtml(children, env);
      return html ? { type: 'text', html } : null;
    }
    case 'blockquote_open': return quoteOf(range, env);
    case 'hr': return { type: 'divider' };
    case 'table_open': return tableOf(range);
    default: return null;
  }
}

// ---- rendering and checking ----

function render(range, env) {
  try {
    return markdownRenderer().renderer.render(range, markdownRenderer().options, env);
  } catch {
    return range.map((t) => t.content || '').join('\n');
  }
}

function renderMarkdown(md) {
  try {
    return markdownRenderer().render(md);
  } catch {
    return md;
  }
}

const squash = (s) => s.replace(/\s+/g, '');

// A block stands for its markdown only when publishing it shows the reader the same text.
function faithful(block, html) {
  const back = squash(visibleText(renderMarkdown(serialiseBlock(block) + '\n')));
  return back === squash(visibleText(html));
}

const SHOWN = /(<(pre|textarea)\b[\s\S]*?<\/\2\s*>)/i;

// Markup without blank lines outside the elements that show them: what the sanitiser removed
// leaves none behind to end the HTML block early.
function withoutBlankLines(html) {
  return html.split(SHOWN).map((part, i) => (i % 3 === 0 ? part.replace(/\n[ \t]*(?=\n)/g, '') : i % 3 === 1 ? part : ''))
    .join('');
}

const BLOCK_TAGS = 'address|article|aside|base|basefont|blockquote|body|caption|center|col|colgroup|dd|details|dialog|dir|div|dl|dt'
  + '|fieldset|figcaption|figure|footer|form|frame|frameset|h[1-6]|head|header|hr|html|iframe|legend|li|link|main|menu|menuitem'
  + '|nav|noframes|ol|optgroup|option|p|param|search|section|summary|table|tbody|td|tfoot|th|thead|title|tr|track|ul';
// Markup markdown passes through whole from its first line: a block-level tag, a <pre> or a comment.
const HTML_BLOCK_START = new RegExp('^<(?:/?(?:' + BLOCK_TAGS + ')(?=[\\s/>]|$)|(?:pre|textarea)(?=[\\s>]|$)|!--)', 'i');

// Sanitised markup that markdown passes through as it is: what the sanitiser left may begin with
// text, which markdown would read as markdown, so that is wrapped.
function safeMarkup(html) {
  const content = withoutBlankLines(stripUnsafeHtml(html)).trim();
  if (!content) return '';
  return HTML_BLOCK_START.test(content) ? content : '<div>\n' + content + '\n</div>';
}

function rawOf(html) {
  const content = safeMarkup(html);
  return content ? { type: 'raw', content } : null;
}

const PLAYER_TAG = /<iframe\b[^>]*>\s*<\/iframe\s*>/gi;
// Comments and elements whose content is not markup: a frame written inside one is not a frame.
const NOT_MARKUP = /<!--[\s\S]*?(?:-->|$)|<(script|style|textarea|template|noscript|xmp)\b[\s\S]*?(?:<\/\1\s*>|$)/gi;
// What is left of the markup around a frame once it is cut out may be bare wrapper tags.
const BARE_WRAPPERS = /^(?:\s*<\/?(?:div|p|figure|center|span|section)\b[^>]*>)*\s*$/i;

// Markup that holds a player frame among other content (a caption line right under it): the
// frames as embed blocks, the markup around them raw; null when it holds no player frame.
function withPlayers(html) {
  const out = [];
  const rest = (piece) => {
    const block = rawOf(piece);
    if (block && !BARE_WRAPPERS.test(block.content)) out.push(block);
  };
  let from = 0;
  const seen = html.replace(NOT_MARKUP, (m) => ' '.repeat(m.length));
  for (const m of seen.matchAll(PLAYER_TAG)) {
    const embed = embedFromHtml(m[0]);
    if (!embed) continue;
    rest(html.slice(from, m.index));
    out.push({ type: 'embed', ...embed });
    from = m.index + m[0].length;
  }
  if (!from) return null;
  rest(html.slice(from));
  return out;
}

export function blocksFromMarkdown(text) {
  const src = String(text ?? '').replace(/\r\n?/g, '\n');
  const env = {};
  let tokens;
  try {
    tokens = markdownRenderer().parse(src, env);
  } catch {
    tokens = [];
  }
  const blocks = [];
  for (const range of topLevel(tokens)) {
    const embed = range[0].type === 'html_block' ? embedFromHtml(range[0].content) : null;
    if (embed) {
      blocks.push({ type: 'embed', ...embed });
      continue;
    }
    const players = range[0].type === 'html_block' ? withPlayers(range[0].content) : null;
    if (players) {
      blocks.push(...players);
      continue;
    }
    const html = render(range, env);
    const mapped = mappedBlock(range, env);
    const block = mapped && faithful(mapped, html) ? mapped : rawOf(html);
    if (block) blocks.push(block);
  }
  if (!blocks.length) blocks.push({ type: 'text', html: '' });
  return { version: 1, blocks };
}

// ---- legacy bodies ----

const PURE_COMMENT = /^\s*<!--(?:(?!-->)[\s\S])*-->\s*$/;

// Rendered and sanitised; HTML comments standing on their own (a "more" mark, build hints) are kept.
function renderSafe(md) {
  const env = {};
  let tokens;
  try {
    tokens = markdownRenderer().parse(md, env);
  } catch {
    return safeMarkup(md);
  }
  const parts = [];
  let run = [];
  const flush = () => {
    const markup = run.length ? safeMarkup(render(run, env)) : '';
    if (markup) parts.push(markup + '\n');
    run = [];
  };
  for (const range of topLevel(tokens)) {
    if (range[0].type === 'html_block' && PURE_COMMENT.test(range[0].content)) {
      flush();
      parts.push(range[0].content.trim() + '\n');
    } else {
      run.push(...range);
    }
  }
  flush();
  return parts.join('');
}

// Image lines of a legacy gallery section with a relative or https target; nothing else survives.
const GALLERY_LINE = /^!\[[^\]\n]*\]\((?:\.{0,2}\/|https:\/\/)[^\s)"'<>]*\)$/;

function legacyContent(md) {
  const start = md.indexOf(GALLERY_START);
  const end = md.indexOf(GALLERY_END);
  if (start < 0 || end < start) return renderSafe(md);
  const lines = md.slice(start + GALLERY_START.length, end).split(/\r?\n/).map((l) => l.trim()).filter((l) => GALLERY_LINE.test(l));
  const section = [GALLERY_START, ...lines, GALLERY_END].join('\n');
  const before = renderSafe(md.slice(0, start));
  const after = renderSafe(md.slice(end + GALLERY_END.length));
  return [before.trim(), section, after.trim()].filter(Boolean).join('\n\n') + '\n';
}

// A block that carries the markdown it was read from, written back while the block is unchanged.
function withSource(block, source) {
  return { ...block, source, sourceOf: sourceFingerprint(block) };
}

const trimBlankLines = (s) => s.replace(/^(?:[ \t]*\n)+/, '').replace(/(?:\n[ \t]*)+$/, '');

// The body's lines cut at player frames of the hosts the studio embeds: the frames become embed
// blocks, the rest raw blocks.
function legacySegments(md) {
  let tokens;
  try {
    tokens = markdownRenderer().parse(md, {});
  } catch {
    return [{ source: md }];
  }
  const lines = md.split('\n');
  const segments = [];
  let from = 0;
  for (const range of topLevel(tokens)) {
    const t = range[0];
    if (t.type !== 'html_block' || !t.map) continue;
    const embed = embedFromHtml(t.content);
    if (!embed) continue;
    segments.push({ source: lines.slice(from, t.map[0]).join('\n') });
    segments.push({ source: lines.slice(t.map[0], t.map[1]).join('\n'), embed });
    from = t.map[1];
  }
  segments.push({ source: lines.slice(from).join('\n') });
  return segments.map((s) => ({ ...s, source: trimBlankLines(s.source) })).filter((s) => s.source.trim() !== '');
}

// A whole legacy body, opened for editing. Its gallery section stays as marker and image lines,
// which the sanitiser would otherwise drop (markers are comments), so republishing keeps the gallery.
// A published body keeps its markdown for writing back unedited; markdown from anywhere else
// (`source` false) is published only as its sanitised blocks.
export function rawDocFromMarkdown(body, { source = true } = {}) {
  const md = String(body ?? '').replace(/\r\n?/g, '\n');
  const segments = legacySegments(md);
  if (!segments.length) return { version: 1, blocks: [{ id: 'legacy', type: 'raw', content: '' }] };
  const blocks = segments.map((s, i) => {
    const id = i ? 'legacy-' + (i + 1) : 'legacy';
    const block = s.embed ? { id, type: 'embed', ...s.embed } : { id, type: 'raw', content: legacyContent(s.source + '\n') };
    return source ? withSource(block, s.source) : block;
  });
  return { version: 1, blocks };
}

// Markdown to blocks: pasted or imported text, and whole legacy post bodies.

import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { stripUnsafeHtml } from '../sanitise.js';
import { GALLERY_END, GALLERY_START } from '../frontmatter.js';
import { escText, inlineMdToHtml } from './inline.js';

export { inlineMdToHtml };

const FENCE_OPEN = /^\s*(`{3,}|~{3,})/;
const HEADING = /^(#{1,6})\s+(.*)$/;
const THEMATIC = /^\s*(?:-{3,}|\*{3,}|_{3,})\s*$/;
const QUOTE = /^\s*> ?(.*)$/;
const PIPE_ROW = /^\s*\|.*\|\s*$/;
const DELIM_ROW = /^\|?[\s:|-]*-[\s:|-]*\|?$/;
const LIST_ITEM = /^\s*([-*+]|\d+\.)\s+(.*)$/;
const CITE_LINE = /^\s*(?:\u2014|--|-)\s*(\S.*)$/;

// Lines that end an HTML run.
const ENDS_HTML = [/^#{1,6} /, /^> /, /^\s*(?:[-*+]|\d+\.) /, /^\s*(?:```|~~~)/];

function splitCells(row) {
  let s = row.trim();
  if (s.startsWith('|')) s = s.slice(1);
  if (s.endsWith('|')) s = s.slice(0, -1);
  return s.split(/(?<!\\)\|/).map((cell) => cell.replace(/\\\|/g, '|').trim());
}

function isClosingFence(line, ch) {
  const m = /^\s*([`~]{3,})\s*$/.exec(line);
  return !!m && [...m[1]].every((c) => c === ch);
}

export function blocksFromMarkdown(text) {
  const lines = String(text ?? '').replace(/\r\n?/g, '\n').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  const blocks = [];
  let para = [];

  const flush = () => {
    const joined = para.join(' ').trim();
    para = [];
    if (joined) blocks.push({ type: 'text', html: inlineMdToHtml(joined) });
  };

  // HTML that sanitises to nothing (a lone iframe or script) adds no block.
  const pushRaw = (content) => {
    if (content.trim()) blocks.push({ type: 'raw', content });
  };

  let i = 0;
  while (i < lines.length) {
    const raw = lines[i];
    const line = raw.replace(/\s+$/, '');

    if (line === '') {
      flush();
      i += 1;
      continue;
    }

    const fence = FENCE_OPEN.exec(line);
    if (fence) {
      flush();
      const ch = fence[1][0];
      const code = [];
      i += 1;
      while (i < lines.length && !isClosingFence(lines[i], ch)) {
        code.push(lines[i]);
        i += 1;
      }
      i += 1;
      blocks.push({ type: 'raw', content: '<pre><code>' + escText(code.join('\n')) + '</code></pre>' });
      continue;
    }

    if (/^\s*</.test(line)) {
      flush();
      const html = [line];
      i += 1;
      while (i < lines.length) {
        const next = lines[i].replace(/\s+$/, '');
        if (next === '' || ENDS_HTML.some((re) => re.test(next))) break;
        html.push(next);
        i += 1;
      }
      pushRaw(stripUnsafeHtml(html.join('\n')));
      continue;
    }

    const heading = HEADING.exec(line);
    if (heading) {
      flush();
      const level = Math.min(4, Math.max(2, heading[1].length));
      const headingText = heading[2].replace(/\s+#+$/, '').trim();
      blocks.push({ type: 'heading', level, text: headingText });
      i += 1;
      continue;
    }

    if (THEMATIC.test(line)) {
      flush();
      blocks.push({ type: 'divider' });
      i += 1;
      continue;
    }

    if (QUOTE.test(line)) {
      flush();
      const got = [];
      while (i < lines.length) {
        const m = QUOTE.exec(lines[i].replace(/\s+$/, ''));
        if (!m) break;
        got.push(m[1]);
        i += 1;
      }
      let cite = '';
      if (got.length > 1) {
        const m = CITE_LINE.exec(got[got.length - 1]);
        if (m) {
          cite = m[1].trim();
          got.pop();
        }
      }
      const body = got.join(' ').replace(/\s+/g, ' ').trim();
      blocks.push({ type: 'quote', html: inlineMdToHtml(body), cite });
      continue;
    }

    if (PIPE_ROW.test(line) && i + 1 < lines.length && DELIM_ROW.test(lines[i + 1].replace(/\s+$/, ''))) {
      flush();
      const header = splitCells(line);
      const rows = [];
      i += 2;
      while (i < lines.length && PIPE_ROW.test(lines[i].replace(/\s+$/, ''))) {
        rows.push(splitCells(lines[i]));
        i += 1;
      }
      blocks.push({ type: 'table', header, rows });
      continue;
    }

    const item = LIST_ITEM.exec(line);
    if (item) {
      flush();
      const ordered = /\d/.test(item[1]);
      const items = [];
      while (i < lines.length) {
        const next = lines[i].replace(/\s+$/, '');
        const m = LIST_ITEM.exec(next);
        if (m) {
          items.push(m[2].trim());
        } else if (next !== '' && /^\s/.test(next) && !/^\s*</.test(next)) {
          items[items.length - 1] += ' ' + next.trim();
        } else {
          break;
        }
        i += 1;
      }
      const tag = ordered ? 'ol' : 'ul';
      const html = '<' + tag + '>' + items.map((t) => '<li>' + inlineMdToHtml(t) + '</li>').join('') + '</' + tag + '>';
      pushRaw(stripUnsafeHtml(html));
      continue;
    }

    para.push(line.trim());
    i += 1;
  }
  flush();

  if (!blocks.length) blocks.push({ type: 'text', html: '' });
  return { version: 1, blocks };
}

let renderer = null;

function markdownRenderer() {
  if (!renderer) {
    renderer = new MarkdownIt({ html: true, linkify: false, typographer: false }).use(footnote);
  }
  return renderer;
}

// A post without a block sidecar opens as one raw block: its markdown rendered to HTML, then
// sanitised, so quotes, code, lists and footnotes keep their structure.
function renderSafe(md) {
  let html;
  try {
    html = markdownRenderer().render(md);
  } catch {
    html = md;
  }
  return stripUnsafeHtml(html);
}

// Image lines of a legacy gallery section with a relative or https target; nothing else survives.
const GALLERY_LINE = /^!\[[^\]\n]*\]\((?:\.{0,2}\/|https:\/\/)[^\s)"'<>]*\)$/;

// A whole legacy body as one raw block. Its gallery section stays as marker and image lines, which
// the sanitiser would otherwise drop (markers are comments), so republishing keeps the gallery.
export function rawDocFromMarkdown(body) {
  const md = String(body ?? '');
  const start = md.indexOf(GALLERY_START);
  const end = md.indexOf(GALLERY_END);
  let content;
  if (start < 0 || end < start) {
    content = renderSafe(md);
  } else {
    const lines = md.slice(start + GALLERY_START.length, end).split(/\r?\n/).map((l) => l.trim()).filter((l) => GALLERY_LINE.test(l));
    const section = [GALLERY_START, ...lines, GALLERY_END].join('\n');
    const before = renderSafe(md.slice(0, start));
    const after = renderSafe(md.slice(end + GALLERY_END.length));
    content = [before.trim(), section, after.trim()].filter(Boolean).join('\n\n') + '\n';
  }
  return { version: 1, blocks: [{ id: 'legacy', type: 'raw', content }] };
}

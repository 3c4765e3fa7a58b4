// What a reader sees of an HTML fragment, as text: no markup, no comments, nothing a browser does not
// show (script and style bodies, frames), character references decoded, whitespace collapsed.
import MarkdownIt from 'markdown-it';
import { dropHidden } from '../shownMarkup.js';

const { unescapeAll } = new MarkdownIt().utils;

const IMG_ALT = /<img\b(?:[^>"']|"[^"]*"|'[^']*')*?\balt\s*=\s*(?:"([^"]*)"|'([^']*)')(?:[^>"']|"[^"]*"|'[^']*')*>/gi;
const TAG = /<\/?[A-Za-z][^>]*>|<![A-Za-z][^>]*>|<\?[\s\S]*?\?>/g;

// Character references only; a backslash in HTML text is a backslash.
function decode(s) {
  return unescapeAll(s.replace(/\\/g, '\uE002')).replace(/\uE002/g, '\\');
}

// `images` counts an image's alternative text as seen (a picture carries it).
export function visibleText(html, { images = true } = {}) {
  let s = dropHidden(html, ' ');
  if (images) s = s.replace(IMG_ALT, (m, a, b) => ' ' + (a ?? b) + ' ');
  s = s.replace(TAG, ' ');
  return decode(s).replace(/\s+/g, ' ').trim();
}

import { decodeEntities } from './codec.js';

// Player frames of the hosts the studio embeds, read back from published HTML as embed fields.

const ATTR = (name) => new RegExp('\\s' + name + '\\s*=\\s*(?:"([^"]*)"|\'([^\']*)\'|([^\\s>]+))', 'i');
const attr = (tag, name) => {
  const m = ATTR(name).exec(tag);
  return m ? (m[1] ?? m[2] ?? m[3]) : '';
};

const PLAYERS = [
  { provider: 'youtube', re: /^(?:https?:)?\/\/(?:www\.)?youtube(?:-nocookie)?\.com\/embed\/([A-Za-z0-9_-]{6,})(?:[?#][^"'\s]*)?$/i },
  { provider: 'vimeo', re: /^(?:https?:)?\/\/player\.vimeo\.com\/video\/(\d+)(?:[?#][^"'\s]*)?$/i },
];

// One iframe, alone or inside one wrapping element, with no other text.
const LONE_FRAME = /^\s*(?:<(div|p|figure|center)\b[^>]*>\s*)?(<iframe\b[^>]*>)\s*<\/iframe\s*>\s*(?:<\/\1\s*>\s*)?$/i;

export function embedFromHtml(html) {
  const m = LONE_FRAME.exec(String(html ?? ''));
  if (!m || (m[1] && !new RegExp('</' + m[1] + '\\s*>\\s*$', 'i').test(html))) return null;
  const src = attr(m[2], 'src');
  for (const { provider, re } of PLAYERS) {
    const id = re.exec(src);
    if (id) return { provider, videoId: id[1], title: decodeEntities(attr(m[2], 'title')) };
  }
  return null;
}

// What publishing an edited imported block drops: the elements of the markdown it was read from
// that the sanitised block no longer holds (scripts, frames, embedded objects, forms, styles).
import { unchangedSource } from '../blocks/codec.js';

const KINDS = [
  { tag: 'script', word: 'script', attr: 'src' },
  { tag: 'iframe', word: 'frame', attr: 'src' },
  { tag: 'object', word: 'embedded object', attr: 'data' },
  { tag: 'embed', word: 'embedded object', attr: 'src' },
  { tag: 'form', word: 'form', attr: 'action' },
  { tag: 'style', word: 'style sheet', attr: '' },
];

const opening = (tag) => new RegExp('<' + tag + '(?=[\\s/>])((?:[^>"\']|"[^"]*"|\'[^\']*\')*)>', 'gi');

function hostOf(attrs, name) {
  if (!name) return '';
  const m = new RegExp('\\s' + name + '\\s*=\\s*(?:"([^"]*)"|\'([^\']*)\'|([^\\s>]+))', 'i').exec(attrs);
  const url = m ? (m[1] ?? m[2] ?? m[3]).trim() : '';
  if (!/^(?:https?:)?\/\//i.test(url)) return '';
  try {
    return new URL(url, 'https://x.invalid/').hostname;
  } catch {
    return '';
  }
}

const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');
const joinAnd = (items) => (items.length < 2 ? items.join('') : items.slice(0, -1).join(', ') + ' and ' + items[items.length - 1]);

// The warning for one block, or '' when publishing it drops nothing.
export function removedWarning(block) {
  if (!block || typeof block.source !== 'string' || unchangedSource(block)) return '';
  const content = typeof block.content === 'string' ? block.content : '';
  const counts = new Map();
  const hosts = [];
  for (const { tag, word, attr } of KINDS) {
    const found = [...block.source.matchAll(opening(tag))];
    const gone = found.length - [...content.matchAll(opening(tag))].length;
    if (gone <= 0) continue;
    counts.set(word, (counts.get(word) || 0) + gone);
    for (const m of found) {
      const host = hostOf(m[1], attr);
      if (host && !hosts.includes(host)) hosts.push(host);
    }
  }
  if (!counts.size) return '';
  const what = joinAnd([...counts].map(([word, n]) => plural(n, word)));
  const total = [...counts.values()].reduce((a, b) => a + b, 0);
  return what + (hosts.length ? ' from ' + joinAnd(hosts) : '') + ' will be removed: the edited block no longer holds '
    + (total === 1 ? 'it.' : 'them.');
}

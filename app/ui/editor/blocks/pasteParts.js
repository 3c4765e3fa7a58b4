// A large paste in parts: markdown split at blank lines outside fenced code, HTML split between
// block elements (never inside a run of inline text), so each part can be cleaned on its own and
// the page's thread given back between parts.
export const LARGE_PASTE = 256 * 1024;
export const PART = 64 * 1024;

// A line defining a link reference or a footnote (`[id]: /address`, `[^1]: A note.`).
const DEFINITION = /^ {0,3}\[(?:[^\]\\]|\\.)+\]:/;

export function markdownParts(text, size = PART) {
  const lines = String(text ?? '').replace(/\r\n?/g, '\n').split('\n');
  const parts = [];
  let cur = [];
  let len = 0;
  let fence = '';
  let defines = false;
  const flush = () => {
    if (cur.join('').trim()) parts.push(cur.join('\n'));
    cur = [];
    len = 0;
  };
  for (const line of lines) {
    const m = /^ {0,3}(`{3,}|~{3,})/.exec(line);
    if (m && !fence) fence = m[1];
    else if (m && m[1][0] === fence[0] && m[1].length >= fence.length) fence = '';
    if (!fence && DEFINITION.test(line)) defines = true;
    if (!fence && !line.trim() && len >= size) { flush(); continue; }
    cur.push(line);
    len += line.length + 1;
  }
  flush();
  // a link or note may name a definition that stands in any other part: such a text stays whole
  return defines && parts.length > 1 ? [parts.join('\n\n')] : parts;
}

// Elements whose children are paragraphs of their own, so splitting between them changes nothing.
const CONTAINER = new Set(['HTML', 'BODY', 'DIV', 'SECTION', 'ARTICLE', 'MAIN', 'HEADER', 'FOOTER', 'ASIDE', 'NAV', 'UL', 'OL', 'BLOCKQUOTE', 'FIGURE']);
const BLOCK = /^(?:P|DIV|LI|UL|OL|H[1-6]|BLOCKQUOTE|PRE|TABLE|SECTION|ARTICLE|HEADER|FOOTER|ASIDE|FIGURE|DL|MAIN|NAV|ADDRESS|HR)$/;
const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// HTML (parsed inert, in a document of its own) as parts of about `size` characters.
export function htmlParts(html, { doc, size = PART }) {
  const box = doc.implementation.createHTMLDocument('').body;
  box.innerHTML = String(html ?? '');
  const parts = [];
  let run = '';
  const flush = () => { if (run) parts.push(run); run = ''; };
  const visit = (node) => {
    for (const n of node.childNodes) {
      if (n.nodeType === 1 && CONTAINER.has(n.tagName) && n.textContent.length > size) {
        flush();
        visit(n);
        flush();
        continue;
      }
      if (n.nodeType === 1) run += n.outerHTML;
      else if (n.nodeType === 3) run += esc(n.data);
      if (n.nodeType === 1 && BLOCK.test(n.tagName) && run.length >= size) flush();
    }
  };
  visit(box);
  flush();
  return parts;
}

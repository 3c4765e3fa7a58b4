// Inline HTML as a text block holds it: text, strong, em, code and links, nothing else. Pasted
// rich text is sanitised first, then reduced to that, one entry per paragraph it held.
import { linkHref } from '../model.js';

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escAttr = (s) => esc(s).replace(/"/g, '&quot;');

const BLOCK = new Set(['P', 'DIV', 'LI', 'UL', 'OL', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'BLOCKQUOTE', 'PRE', 'TR', 'TABLE', 'TBODY',
  'THEAD', 'SECTION', 'ARTICLE', 'HEADER', 'FOOTER', 'ASIDE', 'FIGURE', 'FIGCAPTION', 'DD', 'DT', 'DL', 'MAIN', 'NAV', 'ADDRESS', 'HR']);
const DROP = new Set(['IMG', 'VIDEO', 'AUDIO', 'PICTURE', 'SOURCE', 'SVG', 'CANVAS', 'IFRAME', 'OBJECT', 'EMBED', 'INPUT', 'BUTTON',
  'SELECT', 'TEXTAREA', 'STYLE', 'SCRIPT', 'NOSCRIPT', 'TEMPLATE', 'HEAD', 'TITLE', 'META', 'LINK']);
const MARK = { STRONG: 'strong', B: 'strong', EM: 'em', I: 'em' };

// Paragraphs of sanitised HTML: [{heading: level or 0, html}], none empty.
export function paragraphsOf(html, { doc, sanitise }) {
  const box = doc.implementation.createHTMLDocument('').body;
  box.innerHTML = sanitise(String(html ?? ''));
  const out = [];
  let cur = { heading: 0, html: '' };
  const flush = () => {
    const t = cur.html.replace(/\s+/g, ' ').trim();
    if (t && t.replace(/<[^>]*>/g, '').trim()) out.push({ heading: cur.heading, html: t });
    cur = { heading: 0, html: '' };
  };
  const walk = (node, inCode) => {
    for (const n of node.childNodes) {
      if (n.nodeType === 3) { cur.html += esc(n.data); continue; }
      if (n.nodeType !== 1) continue;
      const tag = n.tagName.toUpperCase();
      if (DROP.has(tag)) continue;
      if (tag === 'BR') { cur.html += ' '; continue; }
      if (BLOCK.has(tag)) {
        flush();
        if (/^H[1-6]$/.test(tag)) cur.heading = Number(tag[1]);
        walk(n, inCode);
        flush();
        continue;
      }
      if (inCode) { walk(n, true); continue; }
      if (tag === 'CODE' || tag === 'KBD' || tag === 'SAMP') {
        const t = n.textContent;
        if (t.trim()) cur.html += '<code>' + esc(t.replace(/\s+/g, ' ')) + '</code>';
        continue;
      }
      if (MARK[tag]) {
        const at = cur;
        const open = cur.html.length;
        walk(n, false);
        const inner = cur.html.slice(open);
        if (cur === at && inner.replace(/<[^>]*>/g, '').trim()) cur.html = cur.html.slice(0, open) + '<' + MARK[tag] + '>' + inner + '</' + MARK[tag] + '>';
        continue;
      }
      if (tag === 'A') {
        const href = linkHref(n.getAttribute('href'));
        const at = cur;
        const open = cur.html.length;
        walk(n, false);
        const inner = cur.html.slice(open);
        if (cur === at && href && href !== 'about:blank#blocked' && inner.trim()) cur.html = cur.html.slice(0, open) + '<a href="' + escAttr(href) + '">' + inner + '</a>';
        continue;
      }
      walk(n, false);
    }
  };
  walk(box, false);
  flush();
  return out;
}

// One paragraph of inline HTML: every paragraph of the input joined with a space.
export function inlineOf(html, opts) {
  return paragraphsOf(html, opts).map((p) => p.html).join(' ');
}

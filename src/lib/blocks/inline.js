// Inline markdown of one paragraph to inline HTML: the engine's markdown import and the editor's
// type-to-convert and paste paths share it.

export const escText = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

const SLOT_RE = /\uE000(\d+)\uE001/g;
const BLOCKED = /^\s*(?:javascript|vbscript|data):/i;

function emphasis(s) {
  return s
    .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
    .replace(/(^|[^*])\*([^*\n]+)\*/g, '$1<em>$2</em>');
}

// Inline markdown of one paragraph. Code spans and whole links are set aside before emphasis
// runs, so `*.txt` and link addresses stay literal and emphasis never crosses a link's edge.
export function inlineMdToHtml(text) {
  const slots = [];
  const keep = (html) => '\uE000' + (slots.push(html) - 1) + '\uE001';

  let s = escText(String(text ?? '').replace(/[\uE000\uE001]/g, ''));
  s = s.replace(/`([^`]+)`/g, (_, code) => keep('<code>' + code + '</code>'));
  s = s.replace(/\[([^\]]+)\]\(([^\s)]+)\)/g, (_, label, url) => {
    const href = BLOCKED.test(url.replace(/&amp;/g, '&')) ? 'about:blank#blocked' : url.replace(/"/g, '&quot;');
    return keep('<a href="' + href + '">' + emphasis(label) + '</a>');
  });
  s = emphasis(s);

  const restore = (str) => str.replace(SLOT_RE, (_, i) => restore(slots[Number(i)]));
  return restore(s);
}

// Peer pages for the browser benchmarks, served at PEER_ORIGIN through the context's routes: a
// ProseMirror editor that opens the same paragraphs, and a bare contenteditable that turns a markdown
// paste into paragraphs with markdown-it. Their scripts are bundled from the dev dependencies here.
import { build } from 'esbuild';

export const PEER_ORIGIN = 'http://peer.test';

const PROSEMIRROR = `
import { EditorState } from 'prosemirror-state';
import { EditorView } from 'prosemirror-view';
import { DOMParser } from 'prosemirror-model';
import { schema } from 'prosemirror-schema-basic';
const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;');
// the post's blocks as the HTML an author's ProseMirror editor would load
document.getElementById('open').addEventListener('click', async () => {
  const doc = await (await fetch('/doc.json', { cache: 'no-store' })).json();
  const box = document.createElement('div');
  box.innerHTML = doc.blocks.map((b) => (b.type === 'heading' ? '<h2>' + esc(b.text) + '</h2>' : '<p>' + b.html + '</p>')).join('');
  const state = EditorState.create({ doc: DOMParser.fromSchema(schema).parse(box) });
  window.view = new EditorView(document.getElementById('editor'), { state });
});
`;

const BARE_PASTE = `
import MarkdownIt from 'markdown-it';
const md = new MarkdownIt();
const root = document.getElementById('editor');
root.addEventListener('paste', (e) => {
  const text = e.clipboardData.getData('text/plain');
  if (!text) return;
  e.preventDefault();
  root.insertAdjacentHTML('beforeend', md.render(text));
});
`;

const STYLE = 'body{max-width:700px;margin:40px auto;font:17.5px/1.7 sans-serif}.ProseMirror{outline:none;white-space:pre-wrap}';

async function bundle(source) {
  const out = await build({ stdin: { contents: source, resolveDir: process.cwd(), loader: 'js' }, bundle: true, write: false, format: 'iife', minify: true });
  return out.outputFiles[0].text;
}

const page = (script, body) => '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Peer</title><style>' + STYLE + '</style></head><body>'
  + body + '<script>' + script.replace(/<\/script/gi, '<\\/script') + '</script></body></html>';

// Routes the peer pages on `context`: /prosemirror (its post from `docJson()`) and /bare-paste.
let bundles = null;
export async function routePeers(context, { docJson = () => '{"blocks":[]}' } = {}) {
  bundles ??= Promise.all([bundle(PROSEMIRROR), bundle(BARE_PASTE)]);
  const [pm, bare] = await bundles;
  const pages = {
    '/prosemirror': page(pm, '<button id="open" type="button">Open the post</button><main id="editor"></main>'),
    '/bare-paste': page(bare, '<main id="editor" contenteditable="true"><p>Paste here.</p></main>'),
  };
  await context.route(PEER_ORIGIN + '/**', (route) => {
    const { pathname } = new URL(route.request().url());
    if (pathname === '/doc.json') return route.fulfill({ status: 200, contentType: 'application/json', body: docJson() });
    if (pages[pathname]) return route.fulfill({ status: 200, contentType: 'text/html', body: pages[pathname] });
    return route.fulfill({ status: 404, body: '' });
  });
}

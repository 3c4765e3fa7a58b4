// The app page as a DOM (jsdom), without running its scripts, for the UI modules' tests.
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

const PAGE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'app', 'index.html');
let source;

export async function pageDom({ url = 'http://127.0.0.1/app/' } = {}) {
  source ??= await readFile(PAGE, 'utf8');
  const dom = new JSDOM(source, { url, pretendToBeVisual: true });
  const win = dom.window;
  return { dom, win, doc: win.document, close: () => win.close() };
}

// A key-value store over a Map, with a switch that makes every access throw.
export function mapStore(initial = {}) {
  const m = new Map(Object.entries(initial));
  const s = {
    broken: false,
    getItem(k) { if (s.broken) throw new Error('denied'); return m.has(k) ? m.get(k) : null; },
    setItem(k, v) { if (s.broken) throw new Error('denied'); m.set(k, String(v)); },
    removeItem(k) { if (s.broken) throw new Error('denied'); m.delete(k); },
    map: m,
  };
  return s;
}

export const frame = (win) => new Promise((r) => win.requestAnimationFrame(() => r()));
export const tick = (ms = 0) => new Promise((r) => setTimeout(r, ms));

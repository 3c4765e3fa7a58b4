// Post body codec and sanitisers: time per operation, and how serialising grows with the document.
// Run: node bench/codec.mjs
import { performance } from 'node:perf_hooks';
import createDOMPurify from 'dompurify';
import { JSDOM } from 'jsdom';
import { serialiseBlocks } from '../src/lib/blocks.js';
import { makeHtmlSanitiser, regexStripFallback } from '../src/lib/sanitise.js';
import { sanitise } from '../src/lib/figures/svg.js';

const FIGURE = '<svg viewBox="0 0 200 100" xmlns="http://www.w3.org/2000/svg" role="img" fill="none"><style>'
  + '@keyframes fig-draw { to { stroke-dashoffset: 0; } }\n.fig-stroke {\n  stroke-dasharray: 1000;\n}\n</style>'
  + '<path d="M0 0 L200 100" stroke="var(--ink)" class="fig-stroke"/><text x="4" y="14" fill="var(--ink)">Label</text></svg>';

const MAKERS = [
  (i) => ({ type: 'heading', level: 2 + (i % 3), text: 'Section ' + i + ' & more' }),
  (i) => ({ type: 'text', html: 'Para <strong>' + i + '</strong> with <a href="https://example.org/' + i + '">a link</a>, <code>&lt;code&gt;</code> and a cite<sup class="fn-ref" data-fn="c' + (i % 20) + '">1</sup>.' }),
  (i) => ({ type: 'quote', html: 'Quoted line ' + i + '\nsecond line', cite: 'Someone ' + i }),
  (i) => ({ type: 'image', file: 'b' + i + '.jpg', alt: 'Picture ' + i, caption: 'Caption', placement: 'left', width: 60 }),
  (i) => ({ type: 'figure', svg: FIGURE, caption: 'Figure ' + i, animation: 'draw' }),
  (i) => ({ type: 'table', header: ['A', 'B', 'C'], rows: [[i, 'x|y', 'z'], ['1', '2', '3']] }),
  (i) => ({ type: 'gallery', width: 60, images: [{ file: 'gallery-' + i + '.jpg', alt: 'g' }] }),
  (i) => ({ type: 'embed', provider: 'youtube', videoId: 'v' + i, title: 'Video' }),
  (i) => ({ type: 'playground', domId: 'pg' + i, html: '<div class="pg-stage">\n  <b>' + i + '</b>\n</div>', css: '#pg' + i + ' b { color: red }', js: 'var s = "</pre>";\nreturn s;' }),
  (i) => ({ type: 'raw', content: '<aside>Raw ' + i + '</aside>' }),
];

const docOf = (n) => Array.from({ length: n }, (_, i) => ({ id: 'b' + i, ...MAKERS[i % MAKERS.length](i) }));
const citations = Array.from({ length: 20 }, (_, i) => ({ id: 'c' + i, text: 'Reference ' + i + ' <em>et al.</em>' }));

function time(fn, { runs = 5, min = 200 } = {}) {
  fn();
  const samples = [];
  for (let r = 0; r < runs; r += 1) {
    let reps = 0;
    const start = performance.now();
    do {
      fn();
      reps += 1;
    } while (performance.now() - start < min / runs);
    samples.push((performance.now() - start) / reps);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

const fmt = (ms) => ms.toFixed(ms < 10 ? 3 : 1) + ' ms';

console.log('serialiseBlocks (median per document):');
let previous = null;
for (const n of [100, 1000, 10000]) {
  const doc = docOf(n);
  const ms = time(() => serialiseBlocks(doc, { slug: 'bench', citations }), { runs: n > 1000 ? 3 : 5 });
  const growth = previous ? ` ×${(ms / previous.ms).toFixed(1)} for ×${n / previous.n} blocks` : '';
  console.log(`  ${String(n).padStart(6)} blocks: ${fmt(ms).padStart(10)}  (${(ms / n * 1000).toFixed(1)} µs a block)${growth}`);
  previous = { n, ms };
}

const piece = '<p>Text <b>bold</b> <a href="https://ok.example/x">link</a> <img src="a.png" onerror="alert(1)" alt="x">'
  + '<script>alert(1)</script><a href="&#106;avascript:alert(1)">bad</a><ul><li>one</li><li>two</li></ul>'
  + '<table><tr><td>cell</td></tr></table><sup class="fn-ref" data-fn="c1">1</sup></p>\n';
const html = piece.repeat(Math.ceil(1024 * 1024 / piece.length)).slice(0, 1024 * 1024);
const figures = (FIGURE + '\n').repeat(Math.ceil(1024 * 1024 / (FIGURE.length + 1))).slice(0, 1024 * 1024);

console.log('\nsanitising 1 MB (median per run):');
const fallbackMs = time(() => regexStripFallback(html), { runs: 3, min: 600 });
console.log(`  HTML, text-level fallback: ${fmt(fallbackMs)}  (${(1000 / fallbackMs).toFixed(1)} MB/s)`);
const purified = makeHtmlSanitiser(createDOMPurify(new JSDOM('').window));
const purifyMs = time(() => purified(html), { runs: 1, min: 0 });
console.log(`  HTML, DOMPurify over jsdom: ${fmt(purifyMs)}  (${(1000 / purifyMs).toFixed(1)} MB/s; a browser's own DOM is faster)`);
const svgMs = time(() => sanitise(figures), { runs: 3, min: 600 });
console.log(`  SVG figures: ${fmt(svgMs)}  (${(1000 / svgMs).toFixed(1)} MB/s)`);

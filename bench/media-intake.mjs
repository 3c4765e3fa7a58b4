// Photo intake: time and peak memory to stage and resize 20 photos of 24 megapixels (6000 × 4000
// JPEGs of about 4 MB with EXIF) in headless Chromium, through the built /darkroom-upload.js and /resize.js.
// Run after a build: node bench/media-intake.mjs [photos]
import { readFileSync, readdirSync } from 'node:fs';
import { launchBrowser, serveDist } from '../test/support/browser.js';
import { execFileSync } from 'node:child_process';
import { exifSegment } from '../test/support/photo-fixtures.js';

const N = Number(process.argv[2]) || 20;
const MB = 1024 * 1024;

// Resident memory of a process and all its descendants, from /proc.
function treeRss(root) {
  const kids = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const ppid = Number(readFileSync('/proc/' + pid + '/stat', 'utf8').split(') ')[1].split(' ')[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(pid));
    } catch {}
  }
  let total = 0;
  const walk = (pid) => {
    try {
      const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync('/proc/' + pid + '/status', 'utf8'));
      if (m) total += Number(m[1]) * 1024;
    } catch {}
    for (const k of kids.get(pid) || []) walk(k);
  };
  walk(root);
  return total;
}

console.log('making a 6000 × 4000 photo (plasma, so it compresses like a photo), then ' + N + ' copies with their own EXIF…');
const one = execFileSync('convert', ['-size', '6000x4000', '-seed', '7', 'plasma:steelblue-orange', '-blur', '0x1', '-quality', '90', 'jpg:-'], { maxBuffer: 256 * MB });
const photos = Array.from({ length: N }, (_, i) => Buffer.concat([one.subarray(0, 2), exifSegment({
  make: 'Canon', model: 'Canon EOS R5', date: '2024:06:01 10:' + String(i).padStart(2, '0') + ':00', gps: [46.5, 7.9],
}), one.subarray(2)]));
const inBytes = photos.reduce((n, p) => n + p.length, 0);

const server = await serveDist();
const browser = await launchBrowser();
const page = await browser.newPage();
await page.route('**/bench-photo/*', (r) => r.fulfill({ body: photos[Number(r.request().url().split('/').pop())], contentType: 'image/jpeg' }));
await page.goto(server.url + '/app/');
// the browser runs as this process's children: their memory is the tree's less this process's own
const pid = process.pid;
const browserRss = () => treeRss(pid) - process.memoryUsage().rss;

// the photos as files in the page before the clock starts
await page.evaluate(async (n) => {
  window.__files = await Promise.all(Array.from({ length: n }, async (_, i) => new File([await (await fetch('/bench-photo/' + i)).blob()], 'IMG_' + i + '.JPG', { type: 'image/jpeg' })));
}, N);

const base = browserRss();
let peak = base;
const timer = setInterval(() => { peak = Math.max(peak, browserRss()); }, 50);
const result = await page.evaluate(async () => {
  const rules = await import('/darkroom-upload.js');
  const { resizeToBase64 } = await import('/resize.js');
  const toasts = [];
  const batch = rules.makeBatch({ resize: (f) => resizeToBase64(f), exif: (f) => rules.readExif(f), toast: (t) => toasts.push(t) });
  const t0 = performance.now();
  const staged = await batch.addFiles(window.__files);
  const ms = performance.now() - t0;
  return { ms, staged, bytes: batch.staged.reduce((n, p) => n + p.bytes, 0), sizes: [...new Set(batch.staged.map((p) => p.w + '×' + p.h))], dated: batch.staged.filter((p) => p.exif.date).length };
});
clearInterval(timer);
peak = Math.max(peak, browserRss());

console.log(`staged ${result.staged}/${N} photos (${(inBytes / MB).toFixed(1)} MB in, ${(result.bytes / MB).toFixed(1)} MB staged, sizes ${result.sizes.join(', ')}, ${result.dated} with a capture date)`);
console.log(`time          ${(result.ms / 1000).toFixed(2)} s in all, ${(result.ms / N).toFixed(0)} ms a photo`);
console.log(`peak memory   ${(peak / MB).toFixed(0)} MB for the browser's processes (${((peak - base) / MB).toFixed(0)} MB above the page at rest)`);

await browser.close();
await server.close();

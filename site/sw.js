// Offline shell: the app's boot files precached at install, speech files cached on first use,
// everything else network first and never stored.
'use strict';

// The build replaces both names with content-derived ones, and adds the code chunks to SHELL.
const CACHE = 'vellumry-dev';
const STT_CACHE = 'vellumry-stt-dev';

const STT_PREFIXES = ['/app/vendor/stt/', '/app/models/'];

// SHELL:BEGIN
const SHELL = [
  "/app",
  "/app/index.html",
  "/manifest.json",
  "/icon.svg",
  "/icon-192.png",
  "/icon-512.png",
  "/apple-touch-icon.png",
  "/studio.js",
  "/darkroom-upload.js",
  "/stt.js",
  "/stt-worker.js",
  "/resize.js",
  "/resize-worker.js",
  "/vendor/exifr.esm.js",
  "/preview.css",
  "/icons-sprite.svg",
  "/fonts/inter.woff2",
  "/fonts/space-grotesk.woff2",
  "/fonts/fonts.css"
];
// SHELL:END

// All shell files or none; a failed install leaves no empty cache of its own behind.
async function precache() {
  const existed = await caches.has(CACHE);
  try {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.map((p) => new Request(p, { cache: 'reload' })));
  } catch (err) {
    if (!existed) await caches.delete(CACHE);
    throw err;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE && n !== STT_CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

async function speechFirst(request) {
  const cache = await caches.open(STT_CACHE);
  const hit = await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) {
    try {
      await cache.put(request, response.clone());
    } catch {}
  }
  return response;
}

async function networkFirst(request, url) {
  try {
    return await fetch(request);
  } catch (err) {
    const copy = await caches.match(request);
    if (copy) return copy;
    if (request.mode === 'navigate' && url.origin === self.location.origin && /^\/app(\/|$)/.test(url.pathname)) {
      const page = await (await caches.open(CACHE)).match('/app/index.html');
      if (page) return page;
    }
    throw err;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  let url;
  try {
    url = new URL(request.url);
  } catch {
    return;
  }
  if (url.pathname.includes('/api/')) return;
  if (url.origin === self.location.origin && STT_PREFIXES.some((p) => url.pathname.startsWith(p))) {
    event.respondWith(speechFirst(request));
    return;
  }
  event.respondWith(networkFirst(request, url));
});

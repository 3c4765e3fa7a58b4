// Marketing pages: the current-page marker, the themes switcher, the download page's manifest.
import { ownOrigin } from './themes-css/theme-message.js';

export function currentPath(pathname) {
  const p = String(pathname || '').replace(/\/+$/, '');
  return p || '/';
}

// Bytes as megabytes with one decimal, a trailing ".0" dropped; the unit after a no-break space.
export function megabytes(bytes) {
  return (Math.round(Number(bytes) / 100000) / 10).toFixed(1).replace(/\.0$/, '') + '\u00a0MB';
}

function markNav(doc) {
  const here = currentPath(doc.defaultView.location.pathname);
  for (const a of doc.querySelectorAll('.mkt-nav nav a')) {
    if (a.getAttribute('href') === here) a.setAttribute('aria-current', 'page');
  }
}

function themeSwitcher(doc) {
  const frame = doc.getElementById('themeFrame');
  if (!frame) return;
  const chips = [...doc.querySelectorAll('.chip[data-theme]')];
  const target = ownOrigin(doc.defaultView.location);
  let current = 'observatory';
  const send = () => {
    if (target === 'null' || !frame.contentWindow) return;
    frame.contentWindow.postMessage({ blogTheme: current }, target);
  };
  for (const chip of chips) {
    chip.addEventListener('click', () => {
      current = chip.dataset.theme;
      for (const c of chips) c.setAttribute('aria-pressed', String(c === chip));
      send();
    });
  }
  frame.addEventListener('load', () => { if (current !== 'observatory') send(); });
}

const PREFIX = { mac: 'macOS 10.13 or later · ', win: 'Windows 10 or later · ', android: 'Android 7 or later · ' };

function pickEdition(nav) {
  const ua = nav.userAgent || '';
  const platform = nav.userAgentData?.platform || nav.platform || '';
  const touchMac = /Mac/i.test(platform) && nav.maxTouchPoints > 1;
  if (/iPhone|iPad|iPod/.test(ua) || touchMac) return ['web', /iPad/.test(ua) || touchMac ? 'For this iPad' : 'For this iPhone'];
  if (/Android/i.test(ua)) return ['android', 'For this phone'];
  if (/Mac/i.test(platform)) return ['mac', 'For this Mac'];
  if (/Win/i.test(platform)) return ['win', 'For this PC'];
  return platform ? ['web', 'For this device'] : null;
}

// Every manifest value is written as text.
export function applyManifest(doc, manifest) {
  if (!manifest || typeof manifest !== 'object' || !manifest.files || typeof manifest.files !== 'object') return false;
  const version = doc.getElementById('version');
  if (version && manifest.version != null) {
    version.textContent = 'Native apps version ' + manifest.version + (manifest.released ? ', released ' + manifest.released : '');
  }
  for (const [plat, prefix] of Object.entries(PREFIX)) {
    const file = manifest.files[plat];
    if (!file || typeof file !== 'object') continue;
    const req = doc.querySelector(`[data-plat="${plat}"] .req`);
    if (req && Number.isFinite(Number(file.size)) && Number(file.size) > 0) req.textContent = prefix + megabytes(file.size);
    const sum = doc.querySelector(`[data-sum="${plat}"]`);
    if (sum && file.sha256 != null) sum.textContent = String(file.sha256);
  }
  return true;
}

async function downloadPage(doc) {
  if (!doc.querySelector('[data-plat]')) return;
  try {
    const picked = pickEdition(doc.defaultView.navigator);
    if (picked) {
      const card = doc.querySelector(`[data-plat="${picked[0]}"]`);
      card.classList.add('here');
      card.querySelector('.here-chip').textContent = picked[1];
    }
  } catch { /* no highlight */ }
  try {
    const res = await fetch('/downloads/manifest.json', { cache: 'no-store' });
    if (res.ok) applyManifest(doc, await res.json());
  } catch { /* the written fallbacks stay */ }
}

// Looping videos play, muted, while a quarter of each is in view; under reduced motion, or without
// intersection observers, they never start and their posters stand in.
export function loopVideos(doc) {
  const win = doc.defaultView;
  const videos = [...doc.querySelectorAll('video.loop')];
  if (!videos.length || typeof win.IntersectionObserver !== 'function') return false;
  if (win.matchMedia?.('(prefers-reduced-motion: reduce)').matches) return false;
  const io = new win.IntersectionObserver((entries) => {
    for (const e of entries) {
      const v = e.target;
      if (e.isIntersecting && e.intersectionRatio >= 0.25) {
        v.muted = true;
        v.play()?.catch?.(() => {});
      } else v.pause();
    }
  }, { threshold: [0, 0.25] });
  for (const v of videos) io.observe(v);
  return true;
}

if (typeof document !== 'undefined') {
  markNav(document);
  themeSwitcher(document);
  downloadPage(document);
  const setPlay = () => {
    for (const name of ['--hs-play', '--flow-play']) document.documentElement.style.setProperty(name, document.hidden ? 'paused' : 'running');
  };
  setPlay();
  loopVideos(document);
  document.addEventListener('visibilitychange', setPlay);
  // a loop whose poster is missing is hidden with it, as a missing screenshot is
  for (const v of document.querySelectorAll('video.loop[poster]')) {
    const probe = new Image();
    probe.addEventListener('error', () => { v.hidden = true; });
    probe.src = v.getAttribute('poster');
  }
  for (const img of document.querySelectorAll('img[src^="/media/screens/"]')) {
    const hide = () => { (img.closest('.shot') || img).hidden = true; };
    if (img.complete && img.naturalWidth === 0) hide();
    img.addEventListener('error', hide);
  }
}

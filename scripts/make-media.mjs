// Marketing media for the public pages, made from the studio's own pages: run by hand after a build.
//
//   node scripts/build.mjs && node scripts/make-media.mjs [name ...]
//
// Serves dist/, drives headless Chromium and writes site/media/screens/*.png (one per blog theme and
// the studio shots) and site/media/loops/<name>.{jpg,mp4,webm}. Names limit the run to those shots and
// loops ("themes-screens" for the twenty theme pictures). A shot or loop whose screen is not in this
// build is skipped with a line saying so. Needs ffmpeg with libx264 and libvpx-vp9.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const OUT = join(root, 'site', 'media');
const SCREENS = join(OUT, 'screens');
const LOOPS = join(OUT, 'loops');
const FPS = 20;

function ffmpegMissing() {
  const probe = spawnSync('ffmpeg', ['-hide_banner', '-encoders'], { encoding: 'utf8' });
  if (probe.error || probe.status !== 0) return 'ffmpeg was not found on PATH';
  const lacking = ['libx264', 'libvpx-vp9'].filter((e) => !probe.stdout.includes(' ' + e + ' '));
  return lacking.length ? 'this ffmpeg lacks the encoder ' + lacking.join(' and ') : null;
}

const missing = ffmpegMissing();
if (missing) {
  console.error('make-media needs ffmpeg with libx264 and libvpx-vp9 (' + missing + '). Install it (Debian: apt-get install ffmpeg) and run again.');
  process.exit(1);
}
if (!['index.html', 'studio.js', 'app/index.html'].every((f) => existsSync(join(root, 'dist', f)))) {
  console.error('make-media serves the web build: run node scripts/build.mjs first.');
  process.exit(1);
}

globalThis.__SERVICES__ ??= JSON.parse(await (await import('node:fs/promises')).readFile(join(root, 'config/services.json'), 'utf8'));
const { launchBrowser, serveDist } = await import('../test/support/browser.js');
const { startGithubStandin } = await import('../test/support/github-standin.js');
const { startAiStandins } = await import('../test/support/ai-standins.js');
const { openApp, newPost } = await import('../test/support/editor-page.js');
const { openSettingsView, openSignedIn } = await import('../test/support/signed-in.js');
const { launchWidgets } = await import('../test/support/widget-page.js');
const { BAKED_CATALOGUE } = await import('../src/core/themeCatalogue.js');
const { buildInstance, getFamily } = await import('../src/lib/playgrounds/index.js');
const { SCREEN_OF_VIEW } = await import('../app/ui/screens.js');
const { jpegPhoto } = await import('../test/support/photo-fixtures.js');

function ffmpeg(args) {
  const r = spawnSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', ...args], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error('ffmpeg ' + args.join(' ') + '\n' + r.stderr);
}

// A full-colour capture as a 256-colour PNG at the given size; kept full-colour where that is smaller.
async function writePng(raw, out, width, height) {
  const scale = 'scale=' + width + ':' + height + ':flags=lanczos';
  const pal = out + '.pal.png';
  ffmpeg(['-i', raw, '-vf', scale + ',split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a', '-frames:v', '1', pal]);
  const full = out + '.rgb.png';
  ffmpeg(['-i', raw, '-vf', scale, '-frames:v', '1', '-compression_level', '100', '-pred', 'mixed', full]);
  const [p, f] = [(await stat(pal)).size, (await stat(full)).size];
  await copyFile(p <= f ? pal : full, out);
  await rm(pal);
  await rm(full);
}

// Frames of a scripted interaction at a steady rate: each snap is one frame (or `hold` frames).
class Recorder {
  constructor(page, dir) {
    this.page = page;
    this.dir = dir;
    this.count = 0;
  }

  async snap(hold = 1) {
    const first = join(this.dir, String(this.count).padStart(5, '0') + '.png');
    await this.page.screenshot({ path: first });
    this.count += 1;
    for (let i = 1; i < hold; i += 1) {
      await copyFile(first, join(this.dir, String(this.count).padStart(5, '0') + '.png'));
      this.count += 1;
    }
  }

  hold(seconds) {
    return this.snap(Math.max(1, Math.round(seconds * FPS)));
  }

  // Poster (JPEG), H.264 MP4 and VP9 WebM, no audio, at width×height; the poster is frame `poster`
  // (the last by default).
  encode(name, { width = 960, height = 600, poster = this.count - 1 } = {}) {
    const input = ['-framerate', String(FPS), '-i', join(this.dir, '%05d.png')];
    const vf = ['-vf', 'scale=' + width + ':' + height + ':flags=lanczos,format=yuv420p'];
    ffmpeg([...input, ...vf, '-an', '-c:v', 'libx264', '-preset', 'veryslow', '-tune', 'animation', '-crf', '27',
      '-pix_fmt', 'yuv420p', '-movflags', '+faststart', join(LOOPS, name + '.mp4')]);
    ffmpeg([...input, ...vf, '-an', '-c:v', 'libvpx-vp9', '-crf', '40', '-b:v', '0', '-row-mt', '1', '-deadline', 'good',
      '-cpu-used', '2', '-pix_fmt', 'yuv420p', join(LOOPS, name + '.webm')]);
    const still = join(this.dir, String(Math.min(poster, this.count - 1)).padStart(5, '0') + '.png');
    ffmpeg(['-i', still, '-vf', 'scale=' + width + ':' + height + ':flags=lanczos', '-q:v', '4', '-frames:v', '1', join(LOOPS, name + '.jpg')]);
    return this.count / FPS;
  }
}

// --- the staged post -----------------------------------------------------------------------------

const POST = {
  title: 'Three weeks of bread',
  paragraphs: [
    'My first loaf was a brick. The second was a brick with ambitions. By the third week the starter on the windowsill had found its rhythm: fed at eight, doubled by noon, and smelling faintly of green apples.',
    'What changed was not the recipe but the clock. I stopped baking to a timetable and started watching the dough instead: the dome on top, the bubbles at the side of the jar, the way it springs back when pressed.',
  ],
  heading: 'What I would tell myself on day one',
  closing: 'Keep the kitchen notes short and honest. Flour, water, the warmth of the room and the time, nothing more. After a fortnight the pattern is there on the page, and the loaf follows it.',
};

// Sets the AI stand-in's key in the studio's settings and reloads.
async function withAiKey(page, env) {
  await page.evaluate(([k, key]) => {
    const rec = JSON.parse(localStorage.getItem(k) || '{}');
    localStorage.setItem(k, JSON.stringify({ ...rec, aiProvider: 'anthropic', aiKey: key }));
  }, ['zund.studio.config.v1', env.ai.anthropic.key]);
  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
}

// Types the post into a fresh editor: the title, then each paragraph as its own text block.
async function typePost(page) {
  await page.click('#postTitle');
  await page.keyboard.type(POST.title);
  await page.click('#blockList .block .be-ce');
  await page.keyboard.type(POST.paragraphs[0]);
  await page.keyboard.press('Enter');
  await page.keyboard.type(POST.paragraphs[1]);
  await page.evaluate(() => document.activeElement?.blur());
}

// The studio in the dark theme against the stand-ins, signed in; `settings` also routes the AI
// providers. close() closes its context and fails on any script error the page had.
async function studio(env, opts) {
  const cleanups = [];
  const t = { after: (fn) => cleanups.push(fn) };
  const page = opts.settings
    ? (await openSignedIn(t, { ...env, viewport: { width: opts.width, height: opts.height }, colorScheme: 'dark', extra: DARK, routes: { ai: env.ai } })).page
    : await openApp(t, { ...env, width: opts.width, height: opts.height, dark: true, touch: opts.touch });
  return {
    page,
    async close() {
      const results = await Promise.allSettled(cleanups.reverse().map(async (fn) => fn()));
      const failed = results.find((r) => r.status === 'rejected');
      if (failed) throw failed.reason;
    },
  };
}

const DARK = { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' };
const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));

// --- the studio shots ----------------------------------------------------------------------------
// Each row: name, viewport, output size, `ready(page)` (a reason when the screen is not in this build)
// and `stage(page)`, which leaves the page as the picture shows it.

const DESKTOP = { width: 1024, height: 640, out: [640, 400] };
const PHONE = { width: 390, height: 845, out: [300, 650], touch: true };

const STUDIO_SHOTS = [
  {
    // the picker shows all its tiles at this size
    name: 'blocks', ...DESKTOP, width: 1280, height: 800,
    async stage(page) {
      await newPost(page);
      await typePost(page);
      await page.click('#blockList .adddiv.last .add-btn');
      await page.waitForSelector('.bp-tile');
    },
  },
  {
    name: 'gallery', ...DESKTOP,
    async stage(page) {
      await page.click('#nav [data-section="media"]');
      await page.waitForSelector('#v-darkroom.on #dkPost option[value="' + GALLERY_POST + '"]', { state: 'attached' });
      await page.selectOption('#dkPost', GALLERY_POST);
      await page.setInputFiles('#dkFiles', GALLERY_PHOTOS.map(([name, from, to, seed], i) => ({
        name, mimeType: 'image/jpeg',
        buffer: jpegPhoto({ width: 1600, height: 1067, from, to, seed, exif: { make: 'FUJIFILM', model: 'X-T5', date: '2026:03:0' + (i + 1) + ' 08:30:00' } }),
      })));
      await page.waitForFunction((n) => document.querySelectorAll('#dkGrid .dk-cell').length === n, GALLERY_PHOTOS.length);
      await page.fill('#dkBulkTags', 'bread, starter');
      await page.click('#dkTagAll');
      await page.evaluate(() => document.activeElement?.blur());
      await page.locator('#dkGrid').evaluate((el) => { el.scrollIntoView({ block: 'start' }); window.scrollBy(0, -70); });
      await page.evaluate(() => Promise.all([...document.querySelectorAll('#dkGrid img')].map((i) => {
        i.loading = 'eager';
        return i.decode().catch(() => {});
      })));
      await page.evaluate(() => { const t = document.getElementById('toast'); if (t) t.style.visibility = 'hidden'; });
    },
  },
  {
    name: 'ai', ...DESKTOP, settings: true,
    async stage(page, env) {
      await withAiKey(page, env);
      await openSettingsView(page, 'settings');
      await page.waitForSelector('#aiProviders [data-provider="anthropic"]');
    },
  },
  {
    name: 'site', ...DESKTOP, settings: true,
    async stage(page) {
      await openSettingsView(page, 'site-settings');
      await page.waitForFunction(() => document.getElementById('siteName')?.value === 'Proving Ground');
      await page.click('#siteThemePicker [data-theme="journal"]');
      await page.locator('#siteThemePicker').scrollIntoViewIfNeeded();
    },
  },
  {
    name: 'phone-write', ...PHONE,
    async stage(page) {
      await newPost(page);
      await typePost(page);
      await page.locator('#blockList .block').last().locator('.be-ce').click();
      await page.keyboard.press('End');
    },
  },
  {
    name: 'phone-publish', ...PHONE,
    ready: async (page) => {
      await newPost(page);
      return page.evaluate(() => (document.getElementById('editorPublishBtn') ? null : 'the editor has no Publish button in this build'));
    },
    async stage(page) {
      await typePost(page);
      await page.evaluate(() => window.setDraft?.(false) ?? (window.meta.draft = false));
      await page.click('#editorPublishBtn');
      await page.locator('#prepublishPanel.open').waitFor();
      await page.click('#ppPublish');
      await page.waitForFunction(() => /Published live/.test(document.getElementById('editorStatus')?.textContent || ''));
    },
  },
];

// The social post the composer's stand-in writes, with its hooks.
const SOCIAL_DRAFT = 'Three weeks ago my loaves were bricks. The fix was not a new recipe: it was watching the dough '
  + 'instead of the clock. Fed at eight, doubled by noon, and finally a crumb worth photographing.\n---HOOKS---\n'
  + 'My first loaf was a brick.\nStop baking to a timetable.\nThe starter found its rhythm before I did.';

// A post whose gallery the Darkroom shot fills, and the photos it stages.
const GALLERY_POST = 'starter-diary';
const GALLERY_PHOTOS = [
  ['crumb.jpg', 'wheat', 'saddlebrown', 3], ['starter-jar.jpg', 'ivory', 'tan', 5], ['crust.jpg', 'peru', 'sienna', 8],
  ['flour.jpg', 'white', 'lightgrey', 13], ['proofing.jpg', 'burlywood', 'linen', 21], ['sliced.jpg', 'goldenrod', 'maroon', 34],
];

const SITE_FILES = {
  ['src/content/blog/' + GALLERY_POST + '.md']: '---\ntitle: "Starter diary"\ndate: 2026-03-01\n---\n\nFed at eight, doubled by noon.\n',
  'src/data/site.json': JSON.stringify({
    name: 'Proving Ground', masthead: 'Proving Ground', tagline: 'Bread, slowly', role: 'Home baker', description: 'Notes from a small kitchen.',
    url: '', defaultTheme: 'observatory', core: 'star', nav: [{ href: '/', label: 'Home', primary: true }, { href: '/about/', label: 'About' }],
  }, null, 2) + '\n',
  'src/data/topics.json': JSON.stringify([{ tag: 'bread', name: 'Bread', subtitle: 'Loaves and starters', color: '#f59e0b', blurb: 'Flour and patience.' }], null, 2) + '\n',
};

async function studioShot(env, shot, tmp) {
  const s = await studio(env, shot);
  try {
    const { page } = s;
    const why = shot.ready ? await shot.ready(page) : null;
    if (why) return 'skipped: ' + why;
    await shot.stage(page, env);
    await page.evaluate(() => document.fonts.ready);
    await frame(page);
    const raw = join(tmp, shot.name + '.png');
    await page.screenshot({ path: raw });
    await writePng(raw, join(SCREENS, shot.name + '.png'), ...shot.out);
    return null;
  } finally {
    await s.close();
  }
}

// --- the theme pictures --------------------------------------------------------------------------

async function themePage(browser, server, { width, height, scale = 1 }) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale });
  await context.route((url) => !url.href.startsWith(server.url), (route) => route.abort());
  const page = await context.newPage();
  await page.goto(server.url + '/themes-css/sample-post.html');
  await page.waitForLoadState('networkidle');
  const show = async (id) => {
    await page.evaluate((t) => window.postMessage({ blogTheme: t }, location.origin), id);
    await page.waitForFunction((t) => document.documentElement.dataset.blogTheme === t, id);
    await page.evaluate(() => document.fonts.ready);
    await page.waitForLoadState('networkidle');
    await frame(page);
  };
  return { page, show, close: () => context.close() };
}

async function themeScreens(env, tmp) {
  const ids = BAKED_CATALOGUE.themes.map((th) => th.id).filter((id) => env.wants(id) || env.wants('themes-screens'));
  if (!ids.length) return;
  const t = await themePage(env.browser, env.server, { width: 1024, height: 640 });
  try {
    for (const id of ids) {
      await t.show(id);
      const raw = join(tmp, 'theme-' + id + '.png');
      await t.page.screenshot({ path: raw });
      await writePng(raw, join(SCREENS, id + '.png'), 640, 400);
      env.made(join(SCREENS, id + '.png'));
    }
  } finally {
    await t.close();
  }
}

// --- the loops -----------------------------------------------------------------------------------

const LOOP_SIZE = { width: 1280, height: 800 };

const LOOP_THEMES = ['observatory', 'broadsheet', 'neon', 'doodle', 'journal', 'darkroom', 'zine', 'air'];

const LOOPS_TABLE = [
  {
    name: 'themes',
    async record(env, dir) {
      const t = await themePage(env.browser, env.server, { ...LOOP_SIZE, scale: 0.75 });
      try {
        const rec = new Recorder(t.page, dir);
        for (const id of LOOP_THEMES) {
          await t.page.evaluate(() => window.scrollTo(0, 0));
          await t.show(id);
          // each look holds still, then eases down the page a little
          await rec.hold(0.5);
          for (let i = 1; i <= 12; i += 1) {
            await t.page.evaluate((y) => window.scrollTo(0, y), Math.round(90 * (1 - Math.cos((i / 12) * Math.PI)) / 2));
            await rec.snap();
          }
        }
        return rec.encode('themes', { poster: 0 });
      } finally {
        await t.close();
      }
    },
  },
  {
    name: 'interactives',
    async record(env, dir) {
      const widgets = await launchWidgets();
      try {
        // the families draw their own title and caption, so the frame is given none
        const params = (id) => {
          const { title: _title, caption: _caption, ...rest } = getFamily(id).presets[0].params;
          return rest;
        };
        const inst = [buildInstance('compound-growth', params('compound-growth'), 'w-growth'), buildInstance('colour-harmony', params('colour-harmony'), 'w-harmony')];
        const w = await widgets.mount(inst, { viewport: { width: 1024, height: 640 } });
        await w.page.addStyleTag({ content: '#post{display:grid;grid-template-columns:1fr 1fr;gap:1.2rem;align-items:start;max-width:980px;margin:1.4rem auto 0}' });
        const rec = new Recorder(w.page, dir);
        await rec.hold(0.6);
        for (const range of (await w.page.locator('#w-growth input[type="range"]').all()).slice(0, 2)) {
          const box = await range.boundingBox();
          const from = await range.evaluate((r) => (Number(r.value) - Number(r.min)) / (Number(r.max) - Number(r.min)));
          const x = (f) => box.x + 8 + (box.width - 16) * f;
          await w.page.mouse.move(x(from), box.y + box.height / 2);
          await w.page.mouse.down();
          for (let i = 1; i <= 40; i += 1) {
            const f = from + (Math.min(0.95, from + 0.45) - from) * (1 - Math.cos((i / 40) * Math.PI)) / 2;
            await w.page.mouse.move(x(f), box.y + box.height / 2);
            await rec.snap();
          }
          await w.page.mouse.up();
          await rec.hold(0.5);
        }
        for (const range of (await w.page.locator('#w-harmony input[type="range"]').all()).slice(0, 1)) {
          await range.focus();
          for (let i = 0; i < 50; i += 1) {
            await range.press('ArrowRight');
            await range.press('ArrowRight');
            await range.press('ArrowRight');
            await rec.snap();
          }
        }
        await rec.hold(0.8);
        const errors = await w.errors();
        if (errors.length) throw new Error('widget errors: ' + errors.join('; '));
        return rec.encode('interactives', { poster: Math.round(rec.count * 0.3) });
      } finally {
        await widgets.close();
      }
    },
  },
  {
    name: 'write-a-post',
    async record(env, dir) {
      const s = await studio(env, { width: 960, height: 600 });
      try {
        const { page } = s;
        await newPost(page);
        const rec = new Recorder(page, dir);
        await rec.hold(0.4);
        const typeOut = async (text, per) => {
          for (let i = 0; i < text.length; i += per) {
            await page.keyboard.type(text.slice(i, i + per));
            await rec.snap();
          }
        };
        await page.click('#postTitle');
        await typeOut(POST.title, 2);
        await rec.hold(0.3);
        await page.click('#blockList .block .be-ce');
        await typeOut(POST.paragraphs[0], 4);
        await page.keyboard.press('Enter');
        await rec.hold(0.2);
        await typeOut(POST.paragraphs[1], 5);
        await page.keyboard.press('Enter');
        await rec.hold(0.2);
        await typeOut(POST.closing, 5);
        await rec.hold(1.5);
        return rec.encode('write-a-post');
      } finally {
        await s.close();
      }
    },
  },
  {
    name: 'flipbook',
    async record(env, dir) {
      const s = await studio(env, { ...LOOP_SIZE });
      try {
        const { page } = s;
        if (!(await page.evaluate(() => typeof window.openFlipbookMaker === 'function'))) return 'skipped: the flipbook maker is not in this build';
        await page.evaluate(() => window.openFlipbookMaker());
        const canvas = page.locator('canvas').first();
        await canvas.waitFor();
        const rec = new Recorder(page, dir);
        const box = await canvas.boundingBox();
        // one stroke a frame: a ball rising across the page
        for (let f = 0; f < 6; f += 1) {
          const cx = box.x + box.width * (0.2 + f * 0.12);
          const cy = box.y + box.height * (0.7 - f * 0.08);
          await page.mouse.move(cx + 30, cy);
          await page.mouse.down();
          for (let a = 0; a <= 24; a += 1) {
            await page.mouse.move(cx + 30 * Math.cos((a / 24) * 2 * Math.PI), cy + 30 * Math.sin((a / 24) * 2 * Math.PI));
            if (a % 6 === 0) await rec.snap();
          }
          await page.mouse.up();
          if (f < 5) await page.getByRole('button', { name: '+ Frame', exact: true }).click();
        }
        await page.getByRole('button', { name: '▶ Play', exact: true }).click();
        for (let i = 0; i < 60; i += 1) {
          await page.waitForTimeout(1000 / FPS);
          await rec.snap();
        }
        return rec.encode('flipbook');
      } finally {
        await s.close();
      }
    },
  },
  {
    name: 'share-social',
    async record(env, dir) {
      if (!SCREEN_OF_VIEW.compose) return 'skipped: the social composer screen is not in this build';
      const s = await studio(env, { ...LOOP_SIZE, settings: true });
      try {
        const { page } = s;
        await withAiKey(page, env);
        await page.click('#nav [data-section="share"]');
        await page.click('#subnav [data-subv="compose"]');
        await page.waitForSelector('#v-compose[data-screen="mounted"]');
        const rec = new Recorder(page, dir);
        await rec.hold(0.4);
        const field = page.locator('#composeIdea');
        await field.click();
        for (const word of POST.paragraphs[0].split(' ').slice(0, 24)) {
          await page.keyboard.type(word + ' ');
          await rec.snap();
        }
        env.ai.anthropic.script('text', { text: SOCIAL_DRAFT });
        await page.click('#draftBtn');
        await page.waitForSelector('#v-review.on', { timeout: 15000 });
        // the view fades in: the held frame is the settled one
        await page.waitForTimeout(800);
        await rec.hold(2.5);
        return rec.encode('share-social');
      } finally {
        await s.close();
      }
    },
  },
];

// --- run -----------------------------------------------------------------------------------------

const names = process.argv.slice(2);
const made = [];
const env = {
  wants: (name) => !names.length || names.includes(name),
  made: (file) => made.push(file),
};

await mkdir(SCREENS, { recursive: true });
await mkdir(LOOPS, { recursive: true });
const tmp = await mkdtemp(join(tmpdir(), 'make-media-'));
[env.server, env.browser, env.github, env.ai] = await Promise.all([
  serveDist(), launchBrowser(), startGithubStandin({ owner: 'maya', repo: 'blog', files: SITE_FILES }), startAiStandins(),
]);
const studioEnv = { browser: env.browser, server: env.server, github: env.github, ai: env.ai };
let failed = 0;
try {
  await themeScreens(env, tmp);
  for (const shot of STUDIO_SHOTS.filter((s) => env.wants(s.name))) {
    try {
      const skipped = await studioShot(studioEnv, shot, tmp);
      if (skipped) console.log('screens/' + shot.name + '.png ' + skipped);
      else env.made(join(SCREENS, shot.name + '.png'));
    } catch (e) {
      failed += 1;
      console.error('screens/' + shot.name + '.png failed: ' + e.message);
    }
  }
  for (const loop of LOOPS_TABLE.filter((l) => env.wants(l.name))) {
    const dir = join(tmp, loop.name);
    await mkdir(dir, { recursive: true });
    try {
      const result = await loop.record(studioEnv, dir);
      if (typeof result === 'string') console.log('loops/' + loop.name + ' ' + result);
      else {
        console.log('loops/' + loop.name + ': ' + result.toFixed(1) + ' s');
        for (const ext of ['jpg', 'mp4', 'webm']) env.made(join(LOOPS, loop.name + '.' + ext));
      }
    } catch (e) {
      failed += 1;
      console.error('loops/' + loop.name + ' failed: ' + e.message);
    }
  }
} finally {
  await env.browser.close();
  await Promise.all([env.server.close(), env.github.close(), env.ai.close()]);
  await rm(tmp, { recursive: true, force: true });
}

let total = 0;
for (const file of made) {
  const { size } = await stat(file);
  total += size;
  console.log((size / 1024).toFixed(0).padStart(6) + ' KiB  ' + file.slice(root.length + 1));
}
console.log((total / 1024 / 1024).toFixed(2) + ' MiB in ' + made.length + ' files written');
process.exit(failed ? 1 : 0);

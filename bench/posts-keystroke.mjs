// A search keystroke on the Posts page over n cached posts, key to the frame after paint, against a bare
// page whose keystroke repaints only its field (the floor), both in the same headless Chromium.
import { launchBrowser, serveDist } from '../test/support/browser.js';
import { startGithubStandin } from '../test/support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../test/support/app-routes.js';
import { CACHE_PREFIX } from '../src/core/postList.js';

const TYPED = 'post 12';
const ROUNDS = 6;

const rowOf = (i) => ({
  slug: 'post-' + i, title: 'Post ' + i, date: '2026-01-' + String(1 + (i % 28)).padStart(2, '0'), at: null, draft: i % 7 === 0,
  publishAt: '', tags: ['t' + (i % 5)], series: '', seriesPart: null, photoCount: 0,
});

// Types TYPED and deletes it again, ROUNDS times; answers every keystroke's time to the next frame.
function measureKeys({ typed, rounds }) {
  const field = document.getElementById('postsSearch');
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const times = [];
  return (async () => {
    await frame();
    for (let r = 0; r < rounds; r += 1) {
      const steps = [...typed].map((_, i) => typed.slice(0, i + 1));
      for (const q of [...steps, ...steps.slice(0, -1).reverse(), '']) {
        const t0 = performance.now();
        field.value = q;
        field.dispatchEvent(new Event('input', { bubbles: true }));
        await frame();
        times.push(performance.now() - t0);
      }
    }
    return times;
  })();
}

const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const figures = (xs) => ({ p50: pct(xs, 0.5), p95: pct(xs, 0.95) });

export async function keystrokeFigures(n) {
  const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await routeServices(context, { github });
    const rows = Array.from({ length: n }, (_, i) => rowOf(i));
    await seed(context, {
      [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token },
      [CACHE_PREFIX + github.owner + '/' + github.repo + '/main']: rows,
    });
    // the refresh is held, so every keystroke meets the cached list
    github.hold(({ method, path }) => method === 'GET' && path.includes('/contents/src/content?'));
    const page = await context.newPage();
    await page.goto(server.url + '/app/');
    await page.click('#nav [data-section="posts"]');
    await page.waitForFunction((total) => (document.getElementById('postsCount')?.textContent || '').endsWith('of ' + total + ' posts'), n);
    const drawn = await page.locator('#postsList .post-row').count();
    const app = await page.evaluate(measureKeys, { typed: TYPED, rounds: ROUNDS });

    const bare = await context.newPage();
    await bare.setContent('<input id="postsSearch"><p id="out"></p><script>document.getElementById("postsSearch").addEventListener("input",'
      + '(e)=>{document.getElementById("out").textContent=e.target.value;});</script>');
    const floor = await bare.evaluate(measureKeys, { typed: TYPED, rounds: ROUNDS });
    await context.close();
    return { rows: n, drawn, page: figures(app), bare: figures(floor) };
  } finally {
    await browser.close();
    await Promise.all([server.close(), github.close()]);
  }
}

// A large paste in headless Chromium: the longest stretch the page's thread is held while it is
// cleaned a part at a time, against cleaning the same HTML in one go, measured in the same run.
// Run after a build: node bench/paste-large.mjs [kilobytes]
const KB = Number(process.argv[2]) || 512;

const { launchBrowser, serveDist } = await import('../test/support/browser.js');
const { startGithubStandin } = await import('../test/support/github-standin.js');
const { openEditor } = await import('../test/support/editor-page.js');

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const cleanups = [];
const t = { after: (fn) => cleanups.push(fn) };
try {
  const page = await openEditor(t, { browser, server, github });
  const r = await page.evaluate(async (kb) => {
    const sentence = 'We left the hut before dawn, <b>crampons</b> clicking on the frozen path, and watched the light come up over the ridge. ';
    let html = '<article>';
    let n = 0;
    while (html.length < kb * 1024) { html += '<p>Day ' + (n += 1) + '. ' + sentence.repeat(30) + '</p>'; }
    html += '</article>';
    const t0 = performance.now();
    window.sanitiseHtml(html);
    const whole = performance.now() - t0;
    // the longest gap between tasks before the blocks land (the render of the result is not counted)
    let last = performance.now();
    let longest = 0;
    let done = false;
    const tick = () => {
      const now = performance.now();
      if (window.doc.blocks.length <= n) longest = Math.max(longest, now - last);
      last = now;
      if (!done) setTimeout(tick, 0);
    };
    const el = document.querySelector('#blockList .be-ce');
    el.focus();
    const dt = new DataTransfer();
    dt.setData('text/html', html);
    dt.setData('text/plain', 'pasted');
    const start = performance.now();
    const landed = new Promise((resolve) => { const check = () => (window.doc.blocks.length > n ? resolve() : setTimeout(check, 20)); check(); });
    setTimeout(tick, 0);
    el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true }));
    await landed;
    done = true;
    return { paragraphs: n, whole, longest, total: performance.now() - start };
  }, KB);
  console.log(`paste of ${KB} KB of HTML (${r.paragraphs} paragraphs)`);
  console.log(`sanitised in one go:                 ${r.whole.toFixed(0)} ms`);
  console.log(`longest hold while pasted in parts:  ${r.longest.toFixed(0)} ms  (ratio ${(r.longest / r.whole).toFixed(2)} of the one-go hold)`);
  console.log(`whole paste until its blocks exist:  ${r.total.toFixed(0)} ms  (ratio ${(r.total / r.whole).toFixed(2)})`);
} finally {
  for (const fn of cleanups.reverse()) await fn();
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}

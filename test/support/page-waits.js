// Waits that follow the page's own clock and frames rather than the wall clock, so they hold on a slow machine.

// Past the page's next animation frame (a callback the page asked for before this runs first).
export const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

// Past the page's own timers due within ms of now: a page timer set after them fires after them,
// however slow the machine. For checks that something did not happen.
export const pastPageTimers = (page, ms) => page.evaluate((n) => new Promise((r) => setTimeout(r, n)), ms);

// Past the load of an image made now from src: one the page made earlier from the same address has loaded or
// failed by then too. For checks that no handler on such an image ran.
export const pastImageLoad = (page, src) => page.evaluate((s) => new Promise((r) => {
  const img = new Image();
  img.onload = img.onerror = () => setTimeout(r, 0);
  img.src = s;
}), src);

// The finite animations running in the document, each once it has ended.
const runningEnded = () => Promise.all(document.getAnimations()
  .filter((a) => a.playState === 'running' && Number.isFinite(a.effect?.getComputedTiming().endTime))
  .map((a) => a.finished.catch(() => {})));

// Once the next frame has started any transition, every finite animation on the page has run to its end
// (a sheet sliding in, a view rising).
export async function animationsDone(page) {
  await nextFrame(page);
  await page.evaluate(runningEnded);
}

// The same for a frame of the page that may run no script of its own (a sandboxed preview, where no
// animation frame comes): the page's frame stands in for it.
export async function frameAnimationsDone(page, frame) {
  await nextFrame(page);
  await frame.evaluate(runningEnded);
}

// Pauses the page's clock a second from now. On a loaded machine more than that can pass before the pause
// lands (the clock cannot be set back), so the clock is read again and the pause put further ahead.
export async function pauseClockSoon(page, clock = page.clock) {
  for (let ahead = 1000; ; ahead *= 4) {
    try {
      return await clock.pauseAt(await page.evaluate(() => Date.now()) + ahead);
    } catch (e) {
      if (!/past/.test(e.message) || ahead >= 256000) throw e;
    }
  }
}

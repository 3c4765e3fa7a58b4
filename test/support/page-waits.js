// Waits that follow the page's own clock and frames rather than the wall clock, so they hold on a slow machine.

// Past the page's next animation frame (a callback the page asked for before this runs first).
export const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

// Past the page's own timers due within ms of now: a page timer set after them fires after them,
// however slow the machine. For checks that something did not happen.
export const pastPageTimers = (page, ms) => page.evaluate((n) => new Promise((r) => setTimeout(r, n)), ms);

// Once the next frame has started any transition, every finite animation on the page has run to its end
// (a sheet sliding in, a view rising).
export const animationsDone = (page) => page.evaluate(async () => {
  await new Promise((r) => requestAnimationFrame(() => r()));
  await Promise.all(document.getAnimations()
    .filter((a) => a.playState === 'running' && Number.isFinite(a.effect?.getComputedTiming().endTime))
    .map((a) => a.finished.catch(() => {})));
});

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

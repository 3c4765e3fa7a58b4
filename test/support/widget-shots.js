// Widget browser tests: one Chromium per test file, each family's preset mounted under the blog's
// policy, screenshots saved under `dir`, and the checks every widget must pass.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets, mountFirstPreset, assertQuiet } from './widget-page.js';

export function useWidgets(dir) {
  let widgets;
  before(async () => { widgets = await launchWidgets(); });
  after(async () => { await widgets?.close(); });

  // Preset n (the first by default) of a family, mounted alone as #w-<id>, closed when the test ends.
  async function mountPreset(t, id, opts = {}) {
    const w = await mountFirstPreset(widgets, t, id, { dir, ...opts });
    const { sel } = w;
    return {
      ...w,
      text: (s) => w.page.textContent(sel(s)),
      box: (s) => w.page.locator(sel(s)).first().boundingBox(),
      hasClass: (s, cls) => w.page.evaluate(([q, c]) => document.querySelector(q).classList.contains(c), [s, cls]),
      // the value once the element's running transitions have ended
      style: (s, prop) => w.page.evaluate(async ([q, p]) => {
        const el = document.querySelector(q);
        await Promise.all(el.getAnimations().filter((a) => a instanceof CSSTransition).map((a) => a.finished.catch(() => {})));
        return getComputedStyle(el)[p];
      }, [s, prop]),
    };
  }

  // No script errors, no requests, no policy violations.
  async function clean(w) {
    await assertQuiet(w);
    assert.deepEqual(await w.violations(), []);
  }

  // The first preset with reduced motion: the family's class on the root (when it has one) and no
  // transition left on `still`; screenshot taken.
  async function reducedCheck(t, id, cls, still) {
    const r = await mountPreset(t, id, { reducedMotion: true });
    if (cls) assert.equal(await r.hasClass(r.root, cls), true, id);
    if (still) assert.match(await r.style(r.sel(still), 'transitionDuration'), /^0s(, 0s)*$/, id);
    await r.shot();
    await clean(r);
    return r;
  }

  return { mountPreset, clean, reducedCheck, mount: (...args) => widgets.mount(...args) };
}

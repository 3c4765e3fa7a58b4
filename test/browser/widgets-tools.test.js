// The tool widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, no requests; and the formula families under a policy without 'unsafe-eval'.
// Screenshots go to /tmp/pg-a-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets, mountFirstPreset, assertQuiet, pressOn, clickSliderAt } from '../support/widget-page.js';

const SHOTS = '/tmp/pg-a-shots/';
let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });

const mountFirst = (t, id, opts) => mountFirstPreset(widgets, t, id, { dir: SHOTS, ...opts });
const texts = (w, sel) => w.page.$$eval(w.sel(sel), (els) => els.map((e) => e.textContent));

test('tip-split: sliders by keyboard and pointer', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'tip-split', { reducedMotion });
    const read = () => texts(w, '[data-role="tip"], [data-role="total"], [data-role="per"]');
    assert.deepEqual(await read(), ['£10.50', '£94.50', '£23.63']);
    await pressOn(w, '[data-key="people"]', 'ArrowLeft', 2);
    assert.deepEqual(await read(), ['£10.50', '£94.50', '£47.25']);
    await pressOn(w, '[data-key="tip"]', 'ArrowRight', 5);
    assert.equal(await w.page.textContent(w.sel('[data-val="tip"]')), '15%');
    await clickSliderAt(w, '[data-key="bill"]', 0);
    assert.deepEqual(await read(), ['£0.00', '£0.00', '£0.00']);
    await clickSliderAt(w, '[data-key="bill"]', 0.4);
    await w.shot();
    await assertQuiet(w);
  }
});

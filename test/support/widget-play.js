// Helpers for playing widgets in Chromium on top of the shared harness (widget-page.js).
import assert from 'node:assert/strict';
import { mountFirstPreset, assertQuiet } from './widget-page.js';

export const SHOTS = '/tmp/pg-b-shots/';

// The family's first preset, with a data-role selector and a text reader.
export async function first(widgets, t, id, opts = {}) {
  const w = await mountFirstPreset(widgets, t, id, { dir: SHOTS, ...opts });
  const role = (r) => w.sel('[data-role="' + r + '"]');
  return { ...w, role, text: (r) => w.page.textContent(role(r)), id: 'w-' + id };
}

// A screenshot to look at, then no script error, no request and no policy violation.
export async function done(w, path) {
  await w.shot(path);
  await assertQuiet(w);
  assert.deepEqual(await w.violations(), []);
}

export const transition = (w, s) => w.page.evaluate((q) => getComputedStyle(document.querySelector(q)).transitionDuration, w.sel(s));
export const hasClass = (w, cls) => w.page.evaluate(([id, c]) => document.getElementById(id).classList.contains(c), [w.id, cls]);

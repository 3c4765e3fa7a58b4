// The schema form in the app's page and styles: a widget's and a figure's parameters drawn, edited
// as an author edits them (typing, sliders, segmented buttons, rows added, removed and dragged),
// with axe and screenshots at 390 and 1280 px.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { build } from 'esbuild';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { listFamilies as widgetFamilies, getPreset } from '../../src/lib/playgrounds/index.js';
import { listFamilies as figureFamilies } from '../../src/lib/figures/registry.js';

const SHOTS = '/tmp/figures-shots';
let server;
let browser;
let github;
let bundle;
before(async () => {
  await mkdir(SHOTS, { recursive: true });
  const out = await build({
    stdin: {
      contents: "import * as form from './app/ui/lib/schemaForm.js'; window.__form = form;",
      resolveDir: new URL('../..', import.meta.url).pathname,
    },
    bundle: true, write: false, format: 'iife', target: 'es2022',
  });
  bundle = out.outputFiles[0].text;
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog' })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

const widget = widgetFamilies().find((f) => f.id === 'hotspots');
const figure = figureFamilies().find((m) => m.id === 'labelled-diagram');
const motion = figureFamilies().find((m) => m.id === 'morph');

// A form for each schema in a card on the Library view, its parameters and preview calls kept on window.
async function mountForms(page, forms) {
  await page.addScriptTag({ content: bundle });
  await page.evaluate((list) => {
    const { renderSchemaForm, SCHEMA_FORM_CSS } = window.__form;
    const style = document.createElement('style');
    style.textContent = SCHEMA_FORM_CSS;
    document.head.append(style);
    window.go('library');
    const section = document.getElementById('v-library');
    section.replaceChildren();
    window.__params = {};
    window.__previews = 0;
    for (const [name, schema, params] of list) {
      const card = document.createElement('div');
      card.className = 'card';
      card.id = 'form-' + name;
      const h = document.createElement('h2');
      h.className = 'card-h';
      h.textContent = name;
      const host = document.createElement('div');
      card.append(h, host);
      section.append(card);
      window.__params[name] = params;
      renderSchemaForm(host, schema, params, { preview: () => { window.__previews += 1; } });
    }
  }, forms);
}
const paramsOf = (page, name) => page.evaluate((n) => JSON.parse(JSON.stringify(window.__params[n])), name);

for (const width of [390, 1280]) {
  test('schema forms at ' + width + ' px: drawn without changing anything, then edited in place', async (t) => {
    const { page } = await openSignedIn(t, { browser, server, github, viewport: { width, height: 900 } });
    const preset = getPreset(widget.id, widget.presets[0].name);
    await mountForms(page, [['widget', widget.paramsSchema, structuredClone(preset)], ['figure', figure.paramsSchema, {}], ['motion', motion.paramsSchema, {}]]);
    assert.deepEqual(await paramsOf(page, 'widget'), preset, 'showing the form changed nothing');
    assert.deepEqual(await paramsOf(page, 'figure'), {});
    assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);

    // The figure: pick a shape, add two labels, name them, drag the second above the first, remove one.
    const fig = '#form-figure ';
    await page.click(fig + '.tlf-seg-btn:text-is("circle")');
    // The labels' own Add comes after its rows (and the Add of each row's anchor list).
    await page.click(fig + '.tlf-add >> nth=-1');
    await page.click(fig + '.tlf-add >> nth=-1');
    await page.locator(fig + '.tlf-arr-row input[type=text]').nth(0).fill('apex');
    await page.locator(fig + '.tlf-arr-row input[type=text]').nth(1).fill('base');
    const handle = page.locator(fig + '.tlf-arr-row .tlf-drag').nth(1);
    const target = await page.locator(fig + '.tlf-arr-row').nth(0).boundingBox();
    await handle.hover();
    await page.mouse.down();
    await page.mouse.move(target.x + target.width / 2, target.y + 12, { steps: 4 });
    await page.mouse.up();
    assert.deepEqual((await paramsOf(page, 'figure')).labels.map((l) => l.text), ['base', 'apex']);
    await page.locator(fig + '.tlf-arr-rm').nth(1).click();
    assert.deepEqual(await paramsOf(page, 'figure'), { shape: 'circle', labels: [{ text: 'base', anchor: [] }] });

    // The motion figure: a slider and a nested pose field.
    const period = page.locator('#form-motion input[type=range]').first();
    await period.fill('7');
    await page.locator('#form-motion .tlf-group input[type=range]').first().fill('12');
    assert.deepEqual(await paramsOf(page, 'motion'), { period: 7, from: { dx: 12, dy: -28, rotate: -22 } });
    await page.fill('#form-widget input[type=text] >> nth=0', 'Where to look');
    assert.equal((await paramsOf(page, 'widget')).title, 'Where to look');
    assert.ok(await page.evaluate(() => window.__previews) >= 8);
    assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
    for (const name of ['figure', 'motion']) await page.locator('#form-' + name).screenshot({ path: SHOTS + '/schema-form-' + name + '-' + width + '.png' });
    await page.locator('#form-widget .tlf-section').first().screenshot({ path: SHOTS + '/schema-form-heading-' + width + '.png' });
  });
}

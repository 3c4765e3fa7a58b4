// The blog theme catalogue (built-in and live copies, grouping, markup) and the picker in a DOM.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { startGithubStandin } from '../support/github-standin.js';
import {
  BAKED_CATALOGUE, CATALOGUE_URL, DEFAULT_THEME, SEED_TOPICS, fetchLiveCatalogue, groupByCategory, parseCatalogue,
  pickerBodyHTML, safeColor, themeCardHTML,
} from '../../src/core/themeCatalogue.js';
import { PICKER_CSS, PICKER_STYLE_ID, mountThemePicker } from '../../src/app/themePicker.js';

const ids = (list) => list.map((t) => t.id);
const b64Lines = (text) => Buffer.from(text).toString('base64').replace(/.{1,60}/g, '$&\n');
const LIVE = {
  '$schema-note': 'ignored',
  categories: [{ id: 'clean', name: 'Clean & Simple' }, { id: '', name: 'Nameless id' }, { id: 'bad' }],
  themes: [
    { id: 'air', name: 'Air – live', category: 'clean', preview: { bg: '#fff', ink: '#000', accent: '#00f' }, extra: 1 },
    { id: 'harvest', name: 'Harvest', category: 'seasonal', preview: { bg: '#f4e1c1', ink: '#3b2410', accent: '#c2561b' } },
    { id: 'nopreview', name: 'No preview', category: 'clean' },
    { id: '', name: 'No id', preview: {} },
    { id: 'noname', name: '  ', preview: {} },
  ],
};

test('the built-in catalogue: five categories and twenty themes in order, each with its look and words', () => {
  assert.equal(DEFAULT_THEME, 'observatory');
  assert.deepEqual(BAKED_CATALOGUE.categories.map((c) => [c.id, c.name]), [
    ['clean', 'Clean & Simple'], ['editorial', 'Editorial'], ['creative', 'Creative & Fun'],
    ['kids', 'First Blogs (ages 10–15)'], ['photo', 'Photo & Portfolio'],
  ]);
  assert.deepEqual(ids(BAKED_CATALOGUE.themes), [
    'observatory', 'ledger', 'air', 'blueprint-workshop', 'broadsheet', 'journal', 'kiosk', 'desert-archive',
    'neon', 'zine', 'scrapbook', 'woodland-chronicle', 'doodle', 'rocket', 'pixel', 'comic',
    'field-atlas', 'darkroom', 'contact-sheet', 'polaroid',
  ]);
  const rows = [
    ['observatory', 'Observatory', 'clean', 'rings', ['#04060c', '#f4f7fd', '#22d3ee'], ['Posts', 'Constellations', 'About']],
    ['blueprint-workshop', 'Blueprint Workshop', 'clean', 'blueprint-board', ['#06172c', '#eef7ff', '#9bdcff'], ['Drawing Register', 'Specifications', 'The Workshop']],
    ['desert-archive', 'Desert Archive', 'editorial', 'desert-scroll', ['#d9ae76', '#301b12', '#a94f35'], ['Field Notes', 'Routes', 'The Expedition']],
    ['woodland-chronicle', 'Woodland Chronicle', 'creative', 'woodland-trail', ['#d9ddc5', '#202719', '#3f7048'], ['Chronicles', 'Groves', 'The Keeper']],
    ['comic', 'Comic', 'kids', 'manga', ['#fff8e6', '#14110c', '#ff3b3b'], ['Issues', 'Story Arcs', 'Origin Story']],
    ['polaroid', 'Polaroid', 'photo', 'photo-pile', ['#e9e6df', '#26241f', '#3a7ca5'], ['Snapshots', 'The Pile', 'About']],
  ];
  for (const [id, name, category, hero, [bg, ink, accent], [postsTitle, topicsLabel, aboutLabel]] of rows) {
    const t = BAKED_CATALOGUE.themes.find((x) => x.id === id);
    assert.deepEqual([t.name, t.category, t.hero, t.preview], [name, category, hero, { bg, ink, accent }], id);
    assert.deepEqual([t.vocabulary.postsTitle, t.vocabulary.topicsLabel, t.vocabulary.aboutLabel], [postsTitle, topicsLabel, aboutLabel], id);
  }
  const [obs, , air] = BAKED_CATALOGUE.themes;
  assert.deepEqual(obs.vocabulary.topicNames, {}, 'observatory keeps the seed names');
  assert.equal(obs.vocabulary.tagline, 'Explainers from the workshop, the pantry and the sky.');
  assert.equal(air.description, 'Maximum whitespace, a single soft-blue accent and quiet type. Nothing on the page you didn\'t ask for.');
  const pixel = BAKED_CATALOGUE.themes.find((t) => t.id === 'pixel');
  assert.deepEqual(pixel.vocabulary.topicNames, {
    marrow: 'Home Base', forge: 'Workshop', 'old-bones': 'The Inn', marginalia: 'Library', 'after-hours': 'Arcade',
    atlas: 'Overworld', nebula: 'Side Quests',
  });
  for (const t of BAKED_CATALOGUE.themes.slice(1)) {
    assert.deepEqual(Object.keys(t.vocabulary.topicNames), SEED_TOPICS, t.id + ' names every seed topic');
    assert.ok(t.description && t.vocabulary.tagline, t.id);
    for (const c of Object.values(t.preview)) assert.notEqual(safeColor(c), 'transparent', t.id + ' ' + c);
  }
  assert.deepEqual(BAKED_CATALOGUE.themes.filter((t) => t.hero === 'rings').map((t) => t.id), ['observatory']);
  assert.equal(new Set(BAKED_CATALOGUE.themes.map((t) => t.hero)).size, 20, 'every theme has its own first screen');
  assert.ok(BAKED_CATALOGUE['$schema-note']);
  assert.ok(Object.isFrozen(BAKED_CATALOGUE.themes[0].preview), 'the shared copy cannot be changed by a caller');
  assert.deepEqual(ids(parseCatalogue(BAKED_CATALOGUE).themes), ids(BAKED_CATALOGUE.themes), 'the built-in copy is a valid payload');
  assert.equal(CATALOGUE_URL, 'https://api.github.com/repos/Tavrel-projects/vellumry-template/contents/src/data/themes.json');
});

test('safeColor keeps hexadecimal colours only', () => {
  const cases = [
    ['#abc', '#abc'], [' #A1B2C3 ', '#A1B2C3'], ['#11223344', '#11223344'], ['#12', 'transparent'],
    ['#123456789', 'transparent'], ['red', 'transparent'], ['#fff;background:url(x)', 'transparent'],
    ['', 'transparent'], [null, 'transparent'], [0x123, 'transparent'],
  ];
  for (const [v, want] of cases) assert.equal(safeColor(v), want, String(v));
});

test('parseCatalogue: contents answers, JSON text and objects; invalid themes and categories are dropped', () => {
  const json = JSON.stringify(LIVE);
  const payloads = [
    ['base64 contents in lines', { type: 'file', encoding: 'base64', content: b64Lines(json) }],
    ['base64 contents, no encoding', { content: Buffer.from(json).toString('base64') }],
    ['plain contents', { encoding: 'utf-8', content: json }],
    ['a JSON text of a contents answer', JSON.stringify({ encoding: 'base64', content: b64Lines(json) })],
    ['a JSON text', json],
    ['the object', LIVE],
  ];
  for (const [what, payload] of payloads) {
    const cat = parseCatalogue(payload);
    assert.deepEqual(ids(cat.themes), ['air', 'harvest'], what);
    assert.equal(cat.themes[0].name, 'Air – live', what + ': UTF-8 read');
    assert.equal(cat.themes[0].extra, 1, 'other fields pass through');
    assert.deepEqual(cat.categories, [{ id: 'clean', name: 'Clean & Simple' }], what);
    assert.deepEqual(Object.keys(cat), ['categories', 'themes']);
  }
  assert.deepEqual(parseCatalogue({ themes: LIVE.themes }).categories, [], 'no categories is allowed');
});

test('parseCatalogue: unusable payloads throw', () => {
  const bad = [
    [null, /payload is not an object/], [42, /payload is not an object/], ['[1,2]', /payload is not an object/],
    ['"text"', /payload is not an object/], [{}, /no valid themes in payload/],
    [{ themes: [{ id: 'x', name: 'X' }] }, /no valid themes/],
    [{ themes: 'observatory' }, /no valid themes/],
    [{ content: '' }, SyntaxError], ['{"themes": [', SyntaxError],
  ];
  for (const [payload, want] of bad) assert.throws(() => parseCatalogue(payload), want, JSON.stringify(payload));
});

test('parseCatalogue: ids that cannot name a style sheet, and repeated ids, are dropped', () => {
  const p = { bg: '#000' };
  const cat = parseCatalogue({ themes: [
    { id: 'ok-1', name: 'One', preview: p }, { id: '../../evil', name: 'Path', preview: p },
    { id: 'a"b', name: 'Quote', preview: p }, { id: 'ok-1', name: 'Again', preview: p }, { id: 'ok_2', name: 'Two', preview: p },
  ] });
  assert.deepEqual(cat.themes.map((t) => t.name), ['One', 'Two']);
});

test('groupByCategory: listed order, unlisted categories in a final "More", empty groups dropped', () => {
  assert.deepEqual(groupByCategory(BAKED_CATALOGUE).map((g) => [g.id, g.themes.length]),
    [['clean', 4], ['editorial', 4], ['creative', 4], ['kids', 4], ['photo', 4]]);
  assert.deepEqual(ids(groupByCategory(BAKED_CATALOGUE)[3].themes), ['doodle', 'rocket', 'pixel', 'comic']);
  const cat = {
    categories: [{ id: 'b', name: 'Bee' }, { id: 'empty', name: 'Empty' }, { id: 'a', name: 'Ay' }, { id: 'b', name: 'Again' }],
    themes: [{ id: 't1', category: 'a' }, { id: 't2', category: 'seasonal' }, { id: 't3', category: 'b' }, { id: 't4' }, { id: 't5', category: 'a' }],
  };
  assert.deepEqual(groupByCategory(cat).map((g) => [g.id, g.name, ids(g.themes)]),
    [['b', 'Bee', ['t3']], ['a', 'Ay', ['t1', 't5']], ['_more', 'More', ['t2', 't4']]]);
  assert.deepEqual(groupByCategory({ themes: [{ id: 'x' }] }).map((g) => g.id), ['_more']);
  for (const none of [null, undefined, {}, { categories: [] }]) assert.equal(groupByCategory(none).length, 5, JSON.stringify(none));
});

test('markup: a card is a radio with the swatch and escaped text; the body selects the requested or the first theme', () => {
  const dom = new JSDOM('<!doctype html><div id="h"></div>');
  const host = dom.window.document.getElementById('h');
  host.innerHTML = themeCardHTML({
    id: 'x"><b>', name: '<img src=x onerror=alert(1)>', description: 'Tom & Jerry\'s "best"',
    preview: { bg: 'url(javascript:1)', ink: '#123', accent: '#abcdef' },
  }, true);
  const card = host.firstElementChild;
  assert.equal(host.children.length, 1);
  assert.equal(card.tagName, 'BUTTON');
  assert.deepEqual([card.type, card.className, card.getAttribute('role'), card.getAttribute('aria-checked'), card.getAttribute('tabindex')],
    ['button', 'vytp-card sel', 'radio', 'true', '0']);
  assert.equal(card.dataset.theme, 'x"><b>');
  assert.equal(host.querySelector('img, b'), null, 'no markup gets in');
  assert.equal(card.querySelector('.vytp-nm').textContent, '<img src=x onerror=alert(1)>');
  assert.equal(card.querySelector('.vytp-ds').textContent, 'Tom & Jerry\'s "best"');
  const sw = card.querySelector('.vytp-sw');
  assert.equal(sw.getAttribute('aria-hidden'), 'true');
  assert.equal(sw.style.background, 'transparent');
  assert.equal(sw.querySelector('.vytp-dot').style.background, 'rgb(171, 205, 239)');
  assert.equal(sw.querySelector('.vytp-bar').style.background, 'rgb(17, 34, 51)');

  host.innerHTML = themeCardHTML({ id: 'plain', name: 'Plain' }, false);
  assert.deepEqual([host.firstElementChild.className, host.firstElementChild.getAttribute('aria-checked'), host.firstElementChild.getAttribute('tabindex')],
    ['vytp-card', 'false', '-1']);

  host.innerHTML = pickerBodyHTML(BAKED_CATALOGUE, 'kiosk');
  assert.deepEqual([...host.querySelectorAll('.vytp-cat-h')].map((h) => h.textContent), BAKED_CATALOGUE.categories.map((c) => c.name));
  assert.equal(host.querySelectorAll('.vytp-cat .vytp-grid .vytp-card').length, 20);
  assert.deepEqual([...host.querySelectorAll('.vytp-card.sel')].map((c) => c.dataset.theme), ['kiosk']);
  host.innerHTML = pickerBodyHTML({ categories: [], themes: [{ id: 'm', name: 'M', preview: {} }, { id: 'n', name: 'N', preview: {} }] }, 'zzz');
  assert.deepEqual([...host.querySelectorAll('.vytp-card.sel')].map((c) => c.dataset.theme), ['m'], 'an unknown id selects the first');
  assert.equal(host.querySelector('.vytp-cat-h').textContent, 'More');
});

// --- the picker -----------------------------------------------------------------------------

function pickerPage() {
  const dom = new JSDOM('<!doctype html><html><head></head><body><span id="l">Theme</span><div id="p"></div><div id="q" aria-labelledby="l"></div></body></html>');
  const win = dom.window;
  const doc = win.document;
  const picks = [];
  const mount = (opts = {}, id = 'p') => mountThemePicker(doc.getElementById(id), { catalogue: BAKED_CATALOGUE, onSelect: (v) => picks.push(v), ...opts });
  const card = (id, host = 'p') => doc.querySelector('#' + host + ' [data-theme="' + id + '"]');
  const selected = (host = 'p') => [...doc.querySelectorAll('#' + host + ' .vytp-card')]
    .filter((c) => c.classList.contains('sel') && c.getAttribute('aria-checked') === 'true' && c.tabIndex === 0).map((c) => c.dataset.theme);
  const press = (el, key) => {
    const e = new win.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    el.dispatchEvent(e);
    return e.defaultPrevented;
  };
  return { win, doc, picks, mount, card, selected, press, close: () => win.close() };
}

test('mounting: the container becomes the radio group, the style sheet is added once, the selection is reported at once', (t) => {
  const p = pickerPage();
  t.after(p.close);
  const handle = p.mount({ selected: 'ledger' });
  const host = p.doc.getElementById('p');
  assert.deepEqual([host.classList.contains('vytp'), host.getAttribute('role'), host.getAttribute('aria-label')], [true, 'radiogroup', 'Blog theme']);
  assert.deepEqual(p.selected(), ['ledger']);
  assert.equal(p.doc.querySelectorAll('#p [tabindex="0"]').length, 1, 'one tab stop');
  assert.deepEqual(p.picks, ['ledger']);
  assert.equal(handle.value, 'ledger');
  assert.throws(() => { handle.value = 'air'; }, TypeError, 'value is read-only');

  p.mount({ selected: 'no-such-theme' }, 'q');
  assert.deepEqual(p.selected('q'), ['observatory']);
  assert.equal(p.doc.getElementById('q').hasAttribute('aria-label'), false, 'an existing label is kept');
  assert.equal(p.doc.querySelectorAll('#' + PICKER_STYLE_ID).length, 1);
  assert.equal(p.doc.getElementById(PICKER_STYLE_ID).parentNode, p.doc.head);
  assert.equal(p.doc.getElementById(PICKER_STYLE_ID).textContent, PICKER_CSS);
  for (const v of ['--vytp-font', '--vytp-faint', '--vytp-line', '--vytp-surface', '--vytp-ink', '--vytp-acc', '--vytp-mut']) {
    assert.match(PICKER_CSS, new RegExp('var\\(' + v + ',[^)]'), v + ' has a fallback');
  }

  const noObs = { categories: [], themes: [{ id: 'b', name: 'B', preview: {} }, { id: 'c', name: 'C', preview: {} }] };
  p.mount({ catalogue: noObs, selected: 'zzz' });
  assert.deepEqual(p.selected(), ['b'], 'without observatory the first theme');
  p.mount({ catalogue: { categories: [], themes: [] }, selected: 'pixel' });
  assert.equal(p.doc.querySelectorAll('#p .vytp-card').length, 20, 'an empty catalogue gives the built-in one');
  assert.deepEqual(p.selected(), ['pixel']);

  assert.equal(mountThemePicker(null, {}), null);
  assert.equal(mountThemePicker({}, {}), null, 'no document');
});

test('keys and clicks: arrows wrap across categories, Home and End, Space and Enter; a click keeps focus', (t) => {
  const p = pickerPage();
  t.after(p.close);
  const handle = p.mount({ selected: 'polaroid' });
  p.picks.length = 0;
  const steps = [
    ['polaroid', 'ArrowRight', 'observatory'], ['observatory', 'ArrowLeft', 'polaroid'], ['polaroid', 'ArrowDown', 'observatory'],
    ['observatory', 'ArrowUp', 'polaroid'], ['blueprint-workshop', 'ArrowDown', 'broadsheet'], ['broadsheet', 'ArrowUp', 'blueprint-workshop'],
    ['neon', 'Home', 'observatory'], ['ledger', 'End', 'polaroid'],
  ];
  for (const [from, key, to] of steps) {
    handle.set(from);
    p.picks.length = 0;
    p.card(from).focus();
    assert.equal(p.press(p.card(from), key), true, key + ' is handled');
    assert.deepEqual(p.selected(), [to], from + ' ' + key);
    assert.equal(p.doc.activeElement, p.card(to), 'focus follows');
    assert.deepEqual(p.picks, [to]);
  }
  for (const key of ['a', 'Tab', 'Escape']) assert.equal(p.press(p.card('polaroid'), key), false, key + ' is left alone');
  assert.equal(p.doc.activeElement, p.card('polaroid'));

  for (const key of [' ', 'Enter']) {
    handle.set('air');
    p.card('zine').focus();
    p.picks.length = 0;
    assert.equal(p.press(p.card('zine'), key), true);
    assert.deepEqual(p.selected(), ['zine'], JSON.stringify(key));
    assert.equal(p.doc.activeElement, p.card('zine'));
    assert.deepEqual(p.picks, ['zine']);
  }

  p.card('ledger').focus();
  p.card('doodle').querySelector('.vytp-nm').click();
  assert.deepEqual(p.selected(), ['doodle'], 'a click on the card text selects the card');
  assert.equal(p.doc.activeElement, p.card('ledger'), 'without moving focus');
  assert.equal(handle.value, 'doodle');
  handle.set('not-here');
  assert.equal(handle.value, 'doodle', 'an unknown id is ignored');
});

test('remounting the same container replaces the cards and the listeners', (t) => {
  const p = pickerPage();
  t.after(p.close);
  p.mount({ selected: 'air' });
  const live = parseCatalogue(LIVE);
  const handle = p.mount({ catalogue: live, selected: 'air' });
  assert.deepEqual([...p.doc.querySelectorAll('#p .vytp-card')].map((c) => c.dataset.theme), ['air', 'harvest']);
  assert.deepEqual([...p.doc.querySelectorAll('#p .vytp-cat-h')].map((h) => h.textContent), ['Clean & Simple', 'More']);
  p.picks.length = 0;
  p.card('harvest').click();
  assert.deepEqual(p.picks, ['harvest'], 'one listener after two mounts');
  assert.equal(handle.value, 'harvest');
  handle.set('ledger');
  assert.equal(handle.value, 'harvest', 'a theme the live catalogue lacks cannot be set');
});

// --- the live catalogue, read from the repository-host stand-in ----------------------------

let host;
before(async () => {
  host = await startGithubStandin({ owner: 'author', repo: 'blog' });
  await host.createRepo('Tavrel-projects', 'vellumry-template', { files: { 'src/data/themes.json': JSON.stringify(LIVE, null, 2) } });
});
after(() => host.close());

// The stand-in answers authorised requests only; this records what the product sent, then adds the test
// token so that the stand-in serves the public file as the real host serves it to anyone.
const realFetch = globalThis.fetch;
function viaStandin(sent = []) {
  return async (url, init) => {
    sent.push({ url, init });
    const u = new URL(url);
    return realFetch(host.url + u.pathname + u.search, { ...init, headers: { ...init.headers, Authorization: 'Bearer ' + host.token } });
  };
}

test('fetchLiveCatalogue reads the template repository without credentials', async () => {
  const sent = [];
  const cat = await fetchLiveCatalogue(viaStandin(sent));
  assert.notEqual(cat, BAKED_CATALOGUE);
  assert.deepEqual(ids(cat.themes), ['air', 'harvest']);
  assert.equal(sent.length, 1);
  assert.equal(sent[0].url, CATALOGUE_URL);
  assert.deepEqual(sent[0].init.headers, { Accept: 'application/vnd.github+json' });
  assert.equal(sent[0].init.credentials, 'omit');
  assert.equal(host.requests.at(-1).path, '/repos/Tavrel-projects/vellumry-template/contents/src/data/themes.json');

  const original = globalThis.fetch;
  const pageSent = [];
  globalThis.fetch = viaStandin(pageSent);
  try {
    assert.deepEqual(ids((await fetchLiveCatalogue()).themes), ['air', 'harvest'], 'the page\'s fetch when none is given');
    assert.equal(pageSent.length, 1);
    globalThis.fetch = undefined;
    assert.equal(await fetchLiveCatalogue(), BAKED_CATALOGUE, 'no fetch at all');
  } finally {
    globalThis.fetch = original;
  }
});

test('fetchLiveCatalogue answers the built-in catalogue on every failure', async () => {
  const tpl = host.repoRecord('Tavrel-projects', 'vellumry-template');
  const withFile = async (text, run) => {
    await tpl.store.writeFiles('main', { 'src/data/themes.json': text }, 'catalogue');
    await run();
  };
  const get = () => fetchLiveCatalogue(viaStandin());
  host.injectFault({ kind: 'server-error', status: 500, match: 'themes.json' });
  assert.equal(await get(), BAKED_CATALOGUE, 'a server error');
  host.injectFault({ kind: 'drop', match: 'themes.json' });
  assert.equal(await get(), BAKED_CATALOGUE, 'a dropped connection');
  host.injectFault({ kind: 'server-error', status: 200, raw: '<html>not json</html>', match: 'themes.json' });
  assert.equal(await get(), BAKED_CATALOGUE, 'an unreadable body');
  await withFile('{"themes": [{"id": "x", "name": "No preview"}]}', async () => assert.equal(await get(), BAKED_CATALOGUE, 'all themes invalid'));
  await withFile('{"themes": [', async () => assert.equal(await get(), BAKED_CATALOGUE, 'broken JSON'));
  await withFile(JSON.stringify(LIVE), async () => assert.deepEqual(ids((await get()).themes), ['air', 'harvest'], 'the file again'));
  assert.equal(await fetchLiveCatalogue(() => { throw new TypeError('Failed to fetch'); }), BAKED_CATALOGUE, 'a fetch that throws');
  assert.equal(await fetchLiveCatalogue(async () => null), BAKED_CATALOGUE, 'no response');

  const gone = await startGithubStandin({ owner: 'author', repo: 'blog' });
  await gone.createRepo('Tavrel-projects', 'vellumry-template', { files: { 'README.md': 'no catalogue\n' } });
  try {
    const sent = [];
    const cat = await fetchLiveCatalogue(async (url, init) => {
      sent.push(url);
      return fetch(gone.url + new URL(url).pathname, { ...init, headers: { ...init.headers, Authorization: 'Bearer ' + gone.token } });
    });
    assert.equal(cat, BAKED_CATALOGUE, 'a template that publishes no catalogue (404)');
    assert.equal(sent.length, 1);
  } finally {
    await gone.close();
  }
});

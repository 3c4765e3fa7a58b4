import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import {
  makePlaygrounds, esc, idHash, SAFE_ID, STD_PROPS, familyFaults, builtFaults, orderFaults, FAMILY_ORDER,
  listFamilies as builtInList, all as builtInAll,
} from '../../src/lib/playgrounds/index.js';
import { SAFE_ID as SERIALISER_SAFE_ID, validateDoc, serialiseBlock } from '../../src/lib/blocks.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { mapStore } from '../support/router-env.js';

// Two small families that keep the contract: a meter with no required params, and a list that declares
// its own title, needs its items and ends its script early when its list element is missing.
const mixer = {
  id: 'mixer',
  name: 'Mixer',
  category: 'quantitative',
  description: 'A level and its live readout.',
  paramsSchema: {
    type: 'object', additionalProperties: false, required: [],
    properties: {
      level: { type: 'number', title: 'Level', minimum: 0, maximum: 100, default: 50, 'x-control': 'slider' },
      label: { type: 'string', title: 'Label', 'x-inline': true },
    },
  },
  presets: [{ name: 'Half', params: { level: 50, label: 'Half way' } }, { name: 'Full', params: { level: 100, label: 'Full' } }],
  build(p, id) {
    return {
      html: '<div class="pg-stage"><label>' + esc(p.label) + ' <b data-role="val"></b></label>'
        + '<input type="range" data-role="in" min="0" max="100"><div class="pg-mx-bar" data-role="bar"></div></div>',
      css: ['#' + id + ' .pg-mx-bar{height:8px;background:#22d3ee;box-shadow:0 0 6px rgba(34,211,238,.5)}',
        '#' + id + ' .pg-mx-bar.hot{background:#fbbf24}'].join('\n'),
      jsBody: 'var val=$(\'[data-role="val"]\');if(!val)return;val.textContent=String(CONFIG.level);'
        + '$$(\'[data-role]\').forEach(function(el){el.setAttribute(\'data-seen\',\'1\');});',
    };
  },
};

const notes = {
  id: 'test-notes',
  name: 'Notes',
  category: 'narrative',
  description: 'A list of notes under its own heading.',
  paramsSchema: {
    type: 'object', additionalProperties: false, required: ['items'],
    properties: {
      title: { type: 'string', title: 'List heading', 'x-group': 'Content' },
      items: { type: 'array', title: 'Notes', minItems: 1, maxItems: 8, items: { type: 'string' } },
    },
  },
  presets: [{ name: 'Short', params: { title: 'Notes', items: ['one', 'two'] } }],
  build(p, id) {
    if (!Array.isArray(p.items)) throw new Error('notes need items');
    return {
      html: '<div class="pg-stage"><ul class="pg-nt-list" data-role="list">' + p.items.map((t) => '<li>' + esc(t) + '</li>').join('') + '</ul></div>',
      css: '#' + id + ' .pg-nt-list{color:#818cf8}\n@keyframes pg-nt-in{from{opacity:0}to{opacity:1}}',
      jsBody: 'var list=$(\'[data-role="nothing"]\');if(!list)return;list.textContent=\'reached\';',
    };
  },
};

const pg = makePlaygrounds({ families: [mixer, notes] });
const familyErr = (id) => ({ message: 'Unknown playground family: ' + id, code: 'PG_FAMILY', status: 400 });

test('the test families keep the contract, and every preset build is scoped, contained and ES5', () => {
  for (const family of [mixer, notes]) {
    assert.deepEqual(familyFaults(family), [], family.id);
    for (const preset of family.presets) {
      assert.deepEqual(builtFaults('w-' + family.id, family.build(preset.params, 'w-' + family.id)), [], preset.name);
      const inst = pg.buildInstance(family.id, { ...preset.params, title: 'T', maxHeight: 'short', accent: 'rose' }, 'w1');
      assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    }
  }
});

test('contract faults are named for each broken family record', () => {
  const schema = mixer.paramsSchema;
  const cases = [
    [{ id: 'Bad_Id' }, /id "Bad_Id" is not lower-case/],
    [{ category: 'Quantitative' }, /category "Quantitative" is not one of/],
    [{ build: undefined }, /build is not a function/],
    [{ description: ' ' }, /description is empty/],
    [{ paramsSchema: { ...schema, additionalProperties: undefined } }, /paramsSchema does not set additionalProperties false/],
    [{ paramsSchema: { ...schema, required: undefined } }, /paramsSchema is not \{type "object", required, properties\}/],
    [{ paramsSchema: { ...schema, properties: { level: { type: 'number', description: 'x' } } } }, /paramsSchema\.level uses "description"/],
    [{ paramsSchema: { ...schema, properties: { level: { type: 'number', 'x-control': 'knob' } } } }, /x-control "knob"/],
    [{ paramsSchema: { ...schema, properties: { level: { type: 'float' } } } }, /has type "float"/],
    [{ presets: [...mixer.presets, { name: 'Third', params: {} }] }, /not one or two presets/],
    [{ presets: [{ name: 'A', params: {} }, { name: 'A', params: {} }] }, /"A" is used twice/],
    [{ presets: [{ name: 'A', params: { volume: 3 } }] }, /"A" has undeclared volume/],
    [{ paramsSchema: { ...schema, required: ['level'] }, presets: [{ name: 'A', params: {} }] }, /"A" lacks level/],
  ];
  for (const [change, fault] of cases) {
    const faults = familyFaults({ ...mixer, ...change });
    assert.ok(faults.some((f) => fault.test(f)), fault + ' in ' + JSON.stringify(faults));
  }
  // Standard parameters may appear in presets without being declared.
  assert.deepEqual(familyFaults({ ...mixer, presets: [{ name: 'A', params: { title: 'x', accent: 'teal' } }] }), []);
});

test('build faults: unscoped CSS, document-wide look-ups, network or storage, no single element', () => {
  const good = mixer.build({ label: 'x' }, 'w');
  const cases = [
    [{ css: '.pg-mx-bar{color:red}' }, /css line 1 is not scoped to #w/],
    [{ css: '#w .a{}\n#wide .b{}' }, /css line 2 is not scoped/],
    [{ jsBody: 'var a=document.querySelector(".x");' }, /document-wide/],
    [{ jsBody: 'fetch("/x");' }, /network or storage/],
    [{ jsBody: 'localStorage.setItem("a","b");' }, /network or storage/],
    [{ html: 'just text' }, /html is not one element/],
    [{ css: undefined }, /css is not a string/],
  ];
  for (const [change, fault] of cases) {
    const faults = builtFaults('w', { ...good, ...change });
    assert.ok(faults.some((f) => fault.test(f)), fault + ' in ' + JSON.stringify(faults));
  }
});

test('the registry: registry order, an empty list, faulty and doubled families refused on first use', () => {
  assert.deepEqual(pg.listFamilies().map((f) => f.id), ['mixer', 'test-notes']);
  assert.equal(pg.getFamilies(), pg.getFamilies(), 'the id map is built once');
  assert.equal(pg.getFamily('test-notes'), notes);
  assert.deepEqual(makePlaygrounds({ families: [notes, mixer] }).listFamilies().map((f) => f.id), ['test-notes', 'mixer']);
  const empty = makePlaygrounds({ families: [] });
  assert.deepEqual(empty.listFamilies(), []);
  assert.throws(() => empty.buildInstance('mixer', {}), familyErr('mixer'));
  const doubled = makePlaygrounds({ families: [mixer, { ...mixer }] });
  assert.throws(() => doubled.listFamilies(), /Playground family "mixer" is registered twice/);
  const faulty = makePlaygrounds({ families: [{ ...notes, category: 'misc' }] });
  assert.throws(() => faulty.getFamily('test-notes'), /Playground family "test-notes": category "misc"/);
  // The built-in list follows the catalogue order (and works while it is still empty).
  assert.deepEqual(orderFaults(builtInAll()), []);
  assert.equal(builtInList().length, builtInAll().length);
  assert.equal(FAMILY_ORDER.length, 80);
  assert.equal(new Set(FAMILY_ORDER).size, 80);
  assert.deepEqual(orderFaults([{ id: 'mixer' }, { id: 'toggle-ab' }, { id: 'nope' }]),
    ['"toggle-ab" comes out of order', '"nope" is not in the catalogue order']);
});

test('catalogue entries: standard parameters appended in order unless declared; preset names only; copies', () => {
  const [m, n] = pg.listFamilies();
  assert.deepEqual(Object.keys(m).sort(), ['category', 'description', 'id', 'name', 'paramsSchema', 'presets']);
  assert.deepEqual(Object.keys(m.paramsSchema.properties), ['level', 'label', 'title', 'subtitle', 'caption', 'accent', 'accentCustom', 'maxHeight']);
  assert.deepEqual(m.paramsSchema.properties.accent, STD_PROPS.accent);
  assert.equal(m.paramsSchema.properties.maxHeight.title, 'Height cap (taller content clips with a Show-all button)');
  assert.deepEqual(m.paramsSchema.properties.maxHeight.enum, ['auto', 'short', 'medium', 'tall']);
  assert.equal(m.paramsSchema.additionalProperties, false);
  assert.deepEqual(m.presets, [{ name: 'Half' }, { name: 'Full' }]);
  // The family's own title stands unchanged, in its own place.
  assert.deepEqual(Object.keys(n.paramsSchema.properties), ['title', 'items', 'subtitle', 'caption', 'accent', 'accentCustom', 'maxHeight']);
  assert.deepEqual(n.paramsSchema.properties.title, notes.paramsSchema.properties.title);
  m.paramsSchema.properties.level.maximum = 1;
  m.paramsSchema.properties.accent.enum.push('x');
  assert.equal(pg.listFamilies()[0].paramsSchema.properties.level.maximum, 100);
  assert.equal(mixer.paramsSchema.properties.level.maximum, 100);
  assert.equal(STD_PROPS.accent.enum.length, 7);
});

test('presets by exact name, null otherwise; unknown families throw PG_FAMILY from every entry point', () => {
  assert.deepEqual(pg.getPreset('mixer', 'Full'), { level: 100, label: 'Full' });
  assert.equal(pg.getPreset('mixer', 'full'), null);
  assert.equal(pg.getPreset('mixer', 'Nope'), null);
  pg.getPreset('mixer', 'Full').level = 1;
  assert.equal(pg.getPreset('mixer', 'Full').level, 100);
  for (const id of ['nope', 'Mixer', undefined, 'constructor']) {
    assert.throws(() => pg.getFamily(id), familyErr(id));
    assert.throws(() => pg.getPreset(id, 'Full'), familyErr(id));
    assert.throws(() => pg.buildInstance(id, {}), familyErr(id));
  }
});

test('domId: a usable id is kept, anything else becomes pg-family-hash of the params', () => {
  const params = { level: 3 };
  const derived = 'pg-mixer-' + idHash(JSON.stringify(params));
  const cases = [['w1', 'w1'], ['a_B-9', 'a_B-9'], ['Z', 'Z'], ['1abc', derived], ['has space', derived], ['', derived],
    [undefined, derived], [null, derived], [['w1'], derived], ['w.1', derived], ['wé', derived], ['-w', derived], ['_w', derived]];
  for (const [domId, want] of cases) {
    const inst = pg.buildInstance('mixer', params, domId);
    assert.equal(inst.domId, want, JSON.stringify(domId));
    assert.equal(inst.id, 'pg-' + idHash(want));
    // The serialiser applies the same rule to the wrapper id.
    assert.equal(SAFE_ID.test(String(domId)), SERIALISER_SAFE_ID.test(String(domId)), JSON.stringify(domId));
  }
  assert.equal(idHash('{}'), '31e');
  assert.equal(pg.buildInstance('mixer').domId, 'pg-mixer-31e');
  assert.equal(pg.buildInstance('mixer', null).domId, 'pg-mixer-31e');
  assert.notEqual(pg.buildInstance('mixer', { a: 1, b: 2 }).domId, pg.buildInstance('mixer', { b: 2, a: 1 }).domId);
  // The modulus keeps long texts within nine decimal digits.
  assert.ok(parseInt(idHash('x'.repeat(5000)), 36) < 1e9);
});

test('no frame and the default accent: html and CSS exactly as the family built them; the script wrapper', () => {
  const params = { level: 7, label: 'L' };
  const built = mixer.build(params, 'w1');
  const inst = pg.buildInstance('mixer', params, 'w1');
  assert.deepEqual(Object.keys(inst), ['id', 'type', 'domId', 'html', 'css', 'js']);
  assert.equal(inst.type, 'playground');
  assert.equal(inst.html, built.html);
  assert.equal(inst.css, built.css);
  assert.deepEqual(inst.js.split('\n'), [
    '(function(){',
    'var CONFIG={"domId":"w1","level":7,"label":"L"};',
    'var root=document.getElementById("w1");',
    'if(!root)return;',
    "var reduced=window.matchMedia&&window.matchMedia('(prefers-reduced-motion: reduce)').matches;",
    'var $=function(s){return root.querySelector(s);};',
    'var $$=function(s){return Array.prototype.slice.call(root.querySelectorAll(s));};',
    '',
    built.jsBody,
    '})();',
  ]);
  // A params key named domId wins inside CONFIG only.
  const other = pg.buildInstance('mixer', { domId: 'elsewhere' }, 'w2');
  assert.equal(other.domId, 'w2');
  assert.match(other.js, /^var CONFIG=\{"domId":"elsewhere"\};$/m);
  assert.match(other.js, /getElementById\("w2"\)/);
});

test('frame and accent together: frame CSS first, the accent line leading, family CSS recoloured', () => {
  const inst = pg.buildInstance('mixer', { label: 'x', title: 'Mix', maxHeight: 'medium', accent: 'custom', accentCustom: '#ff0000' }, 'w1');
  const lines = inst.css.split('\n');
  assert.equal(lines[0], '#w1{--cyan:#ff5959;--teal:#ff0000;--violet:#b30000;--acc:#ff0000;--accent:#ff0000}');
  assert.equal(lines[1], '#w1 .pg-frame-head{margin:0 0 .8rem}');
  assert.ok(lines.includes('#w1 .pg-mx-bar{height:8px;background:#ff5959;box-shadow:0 0 6px rgba(255, 89, 89,.5)}'));
  assert.ok(lines.includes('#w1 .pg-mx-bar.hot{background:#fbbf24}'), 'signal colours stay');
  assert.ok(lines.includes('#w1 .pg-frame-more:hover{border-color:var(--cyan,#ff5959)}'));
  assert.ok(lines.indexOf('#w1 .pg-frame-head{margin:0 0 .8rem}') < lines.findIndex((l) => l.includes('pg-mx-bar')));
  assert.match(inst.html, /^<div class="pg-frame"><div class="pg-frame-head"><div class="pg-frame-title">Mix<\/div><\/div><div class="pg-frame-clip"/);
  // A family with its own title still shows a non-empty one in the frame head.
  assert.match(pg.buildInstance('test-notes', { title: 'My list', items: ['a'] }, 'n1').html, /<div class="pg-frame-title">My list<\/div>/);
});

test('author text cannot leave the script: CONFIG escapes "<" and line separators and reads back the same', () => {
  const label = '</script><script>alert(1)</script>\u2028\u2029<!--';
  const inst = pg.buildInstance('mixer', { label }, 'w1');
  const configLine = inst.js.split('\n')[1];
  assert.doesNotMatch(configLine, /<|\u2028|\u2029/);
  assert.equal(new Function(configLine + 'return CONFIG;')().label, label);
  const block = { ...inst, id: 'b1', placement: 'standard', template: { familyId: 'mixer', params: { label } } };
  const out = serialiseBlock(block);
  assert.equal(out.match(/<\/script/g).length, 1, 'only the closing tag');
  assert.ok(out.includes('&lt;/script&gt;'), 'label escaped in markup');
});

test('builder errors and non-object params reach the caller', () => {
  assert.throws(() => pg.buildInstance('test-notes', {}), /notes need items/);
  for (const params of ['text', 7, [1, 2], true]) {
    assert.throws(() => pg.buildInstance('mixer', params), { code: 'PG_PARAMS', status: 400 }, JSON.stringify(params));
  }
});

test('a built widget is a valid playground block and serialises as wrapper, style and application/pg script', () => {
  const params = { level: 40, label: 'Level', caption: 'Source: us', accent: 'teal' };
  const inst = pg.buildInstance('mixer', params, 'w1');
  const block = { ...inst, id: 'b1', placement: 'wide', template: { familyId: 'mixer', params } };
  assert.equal(validateDoc({ version: 1, blocks: [block] }), true);
  const out = serialiseBlock(block);
  assert.ok(out.startsWith('<div class="playground breakout" id="w1">\n' + inst.html + '\n</div>'), out.slice(0, 120));
  assert.ok(out.includes('<style>\n' + inst.css + '\n</style>'));
  assert.ok(out.includes('<script type="application/pg">\n' + inst.js + '\n</script>'));
});

// Runs a built widget in a DOM whose clip reports the given heights; frames run when flush() is called.
function runWidget(inst, { scrollHeight = 0, clientHeight = 0, mount = true } = {}) {
  const dom = new JSDOM('<!doctype html><body></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  const frames = [];
  win.requestAnimationFrame = (f) => frames.push(f);
  if (mount) win.document.body.innerHTML = '<div class="playground" id="' + inst.domId + '">' + inst.html + '</div>';
  const clip = win.document.querySelector('[data-role="pg-clip"]');
  if (clip) {
    Object.defineProperty(clip, 'scrollHeight', { value: scrollHeight });
    Object.defineProperty(clip, 'clientHeight', { value: clientHeight });
  }
  win.eval(inst.js);
  return { win, doc: win.document, clip, more: win.document.querySelector('[data-role="pg-more"]'), flush: () => frames.splice(0).forEach((f) => f()) };
}

test('the clip opens by itself when the content fits within 24 px, else on the Show all button', () => {
  const inst = pg.buildInstance('mixer', { level: 9, maxHeight: 'medium' }, 'w1');
  assert.doesNotMatch(inst.html, /pg-frame-head/);
  for (const [scrollHeight, opens] of [[300, true], [424, true], [425, false]]) {
    const w = runWidget(inst, { scrollHeight, clientHeight: 400 });
    assert.equal(w.clip.classList.contains('is-open'), false, 'not before the frame');
    w.flush();
    assert.equal(w.clip.classList.contains('is-open'), opens, String(scrollHeight));
    assert.equal(w.more.style.display === 'none', opens);
    if (!opens) {
      w.more.click();
      assert.ok(w.clip.classList.contains('is-open'));
      assert.equal(w.more.style.display, 'none');
    }
    // The family body ran too, inside its own wrapper only.
    assert.equal(w.doc.querySelector('[data-role="val"]').textContent, '9');
    assert.ok([...w.doc.querySelectorAll('[data-role]')].every((el) => el.getAttribute('data-seen') === '1'));
  }
});

test('a family body that returns early cannot skip the frame; a missing wrapper does nothing', () => {
  const inst = pg.buildInstance('test-notes', { items: ['a'], maxHeight: 'short' }, 'n1');
  const w = runWidget(inst, { scrollHeight: 500, clientHeight: 240 });
  w.more.click();
  assert.ok(w.clip.classList.contains('is-open'));
  assert.doesNotMatch(w.doc.body.textContent, /reached/);
  assert.doesNotThrow(() => runWidget(inst, { mount: false }));
});

test('router rows 1-3 reach the library: catalogue, preset (decoded names), build with params defaulted', async () => {
  const named = { ...notes, id: 'notes-two', presets: [{ name: 'Two words/ünï', params: { items: ['x'] } }] };
  const playgrounds = makePlaygrounds({ families: [mixer, named] });
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), playgrounds });
  const api = (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });

  const list = await api('/playgrounds');
  assert.deepEqual(list.map((f) => f.id), ['mixer', 'notes-two']);
  assert.deepEqual(list[1].presets, [{ name: 'Two words/ünï' }]);

  assert.deepEqual(await api('/playgrounds/mixer/preset/Full'), { params: { level: 100, label: 'Full' } });
  assert.deepEqual(await api('/playgrounds/notes-two/preset/' + encodeURIComponent('Two words/ünï')), { params: { items: ['x'] } });
  assert.deepEqual(await api('/playgrounds/mixer/preset/full'), { params: null });
  await assert.rejects(api('/playgrounds/nope/preset/Full'), familyErr('nope'));

  const { block } = await api('/playgrounds/build', 'POST', { familyId: 'mixer', params: { level: 5 }, domId: 'w9' });
  assert.deepEqual(block, playgrounds.buildInstance('mixer', { level: 5 }, 'w9'));
  for (const params of [undefined, null, '']) {
    const { block: b } = await api('/playgrounds/build', 'POST', { familyId: 'mixer', params });
    assert.equal(b.domId, 'pg-mixer-31e', JSON.stringify(params));
  }
  await assert.rejects(api('/playgrounds/build', 'POST', { familyId: 'ghost' }), familyErr('ghost'));
  await assert.rejects(api('/playgrounds/build', 'POST', { familyId: 'test-notes' }), familyErr('test-notes'));
  await assert.rejects(api('/playgrounds/build', 'POST', { familyId: 'notes-two' }), /notes need items/);
});

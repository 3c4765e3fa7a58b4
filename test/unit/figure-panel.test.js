// The figure panel's rules in Node: catalogue grouping, animation choices, preset parameters,
// tap-to-label arithmetic and the label's clamp, the fields an insert or update writes, and the
// backdrop's image-type rule and resizing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as M from '../../app/ui/editor/figures/model.js';
import { readBaseImage } from '../../app/ui/editor/figures/backdrop.js';
import { listFamilies } from '../../src/lib/figures/registry.js';

test('catalogue: groups in the fixed order, "Other" and unlisted categories after, alphabetically', () => {
  const fams = [
    { id: 'a', category: 'Motion' }, { id: 'b', category: 'Zeta' }, { id: 'c' }, { id: 'd', category: 'Structure' },
    { id: 'e', category: 'Direction' }, { id: 'f', category: 'Beta' }, null, { name: 'no id' },
  ];
  assert.deepEqual(M.groupCatalogue(fams).map((g) => [g.category, g.families.map((f) => f.id)]),
    [['Structure', ['d']], ['Direction', ['e']], ['Motion', ['a']], ['Beta', ['f']], ['Other', ['c']], ['Zeta', ['b']]]);
  const real = M.groupCatalogue(listFamilies());
  assert.deepEqual(real.map((g) => g.category), M.FIG_CAT_ORDER.filter((c) => real.some((g) => g.category === c)));
  assert.equal(real.reduce((n, g) => n + g.families.length, 0), 23);
  assert.deepEqual(M.groupCatalogue(undefined), []);
});

test('animation chips: motion, static and raw figures, and a value the chips do not offer', () => {
  const motion = { category: 'Motion' };
  const still = { category: 'Structure' };
  assert.deepEqual(M.animChoices(motion), [['motion', 'Animate'], ['none', 'Static']]);
  assert.deepEqual(M.animChoices(still), [['draw', 'Draw in'], ['none', 'Static']]);
  assert.deepEqual(M.animChoices(null, true), [['draw', 'Animate'], ['none', 'Static']]);
  for (const [family, current, want] of [[motion, 'draw', 'motion'], [motion, 'none', 'none'], [still, 'motion', 'draw'], [still, undefined, 'draw'], [still, 'none', 'none']]) {
    assert.equal(M.offeredAnimation(family, current), want, family.category + ' ' + current);
  }
});

test('parameters: the named preset, else the first, over the schema defaults; Blank is the defaults', () => {
  const family = {
    paramsSchema: { type: 'object', properties: { title: { type: 'string', default: 'T' }, n: { type: 'number', default: 3 }, items: { type: 'array', default: ['x'] } } },
    presets: [{ name: 'One', params: { n: 1 } }, { name: 'Two', params: { n: 2, items: ['a', 'b'] } }],
  };
  assert.deepEqual(M.paramsFor(family, 'Two'), { params: { title: 'T', n: 2, items: ['a', 'b'] }, preset: 'Two' });
  assert.deepEqual(M.paramsFor(family), { params: { title: 'T', n: 1, items: ['x'] }, preset: 'One' });
  assert.deepEqual(M.paramsFor(family, 'Gone'), { params: { title: 'T', n: 1, items: ['x'] }, preset: 'One' });
  assert.deepEqual(M.paramsFor(family, M.BLANK), { params: { title: 'T', n: 3, items: ['x'] }, preset: 'Blank' });
  assert.deepEqual(M.paramsFor({ paramsSchema: family.paramsSchema }), { params: { title: 'T', n: 3, items: ['x'] }, preset: 'Blank' });
  // the preset's own lists are copies: editing the form never changes the catalogue
  const { params } = M.paramsFor(family, 'Two');
  params.items.push('c');
  assert.deepEqual(family.presets[1].params.items, ['a', 'b']);
  assert.deepEqual(M.editParams(family, { n: 9 }), { title: 'T', n: 9, items: ['x'] });
});

test('taps become view-box units: centred picture, offset origin, missing or bad viewBox, a box of no size', () => {
  const box = { left: 100, top: 50, width: 400, height: 400 };
  const cases = [
    // 400 × 300 drawn 400 wide in a 400 × 400 box: 50 px bands above and below
    ['<svg viewBox="0 0 400 300">', { x: 300, y: 250 }, { x: 200, y: 150 }],
    ['<svg viewBox="0,0,400,300">', { x: 100, y: 100 }, { x: 0, y: 0 }],
    ['<svg viewBox="-20 10 200 200">', { x: 300, y: 250 }, { x: 80, y: 110 }],
    ['<svg width="400" height="300">', { x: 130, y: 70 }, { x: 30, y: 20 }],
    ['<svg viewBox="0 0 0 10">', { x: 130, y: 70 }, { x: 30, y: 20 }],
    ['<svg viewBox="a b c d">', { x: 130, y: 70 }, { x: 30, y: 20 }],
  ];
  for (const [svg, at, want] of cases) assert.deepEqual(M.tapToView(at, box, svg + '</svg>'), want, svg);
  assert.equal(M.tapToView({ x: 1, y: 1 }, { left: 0, top: 0, width: 0, height: 10 }, '<svg viewBox="0 0 1 1"></svg>'), null);
});

test('a label: leader line and text before the last </svg>, escaped, staggered, held inside the figure', () => {
  const svg = '<svg viewBox="0 0 400 300"><g></g></svg>';
  const out = M.appendLabel(svg, { x: 398, y: 150 }, 'Heat & <light>', 0);
  // fs = max(8, round(0.045 × 300)) = 14; x is held at 400 − 14
  assert.equal(out, '<svg viewBox="0 0 400 300"><g></g><line x1="398" y1="150" x2="381.1" y2="137.8" stroke="var(--ink-dim)" stroke-width="1.4" stroke-linecap="round"/>'
    + '<text x="386" y="139.9" fill="var(--ink)" font-family="var(--font-display)" font-size="14" font-weight="600">Heat &amp; &lt;light&gt;</text></svg>');
  const vb = { x: 0, y: 0, w: 400, h: 300 };
  assert.deepEqual([0, 1, 2, 3].map((n) => M.labelPlacement(vb, { x: 100, y: 200 }, n).y), [185, 170, 155, 185]);
  // near the top the label is held one font size down; near the bottom half a size up
  assert.equal(M.labelPlacement(vb, { x: 100, y: 0 }, 2).y, 14);
  assert.equal(M.labelPlacement(vb, { x: 100, y: 400 }, 0).y, 293);
  assert.equal(M.labelPlacement({ x: 0, y: 0, w: 100, h: 100 }, { x: 0, y: 50 }).fs, 8);
  assert.equal(M.appendLabel('<svg viewBox="0 0 10 10">', { x: 1, y: 1 }, 'x', 0), null);
  // no viewBox: the rendered box stands in for it
  assert.match(M.appendLabel('<svg><path/></SVG>', { x: 10, y: 10 }, 'x', 0, { width: 200, height: 100 }), /<text x="22" y="10.8"[^>]*font-size="8"[^>]*>x<\/text><\/SVG>$/);
});

test('insert fields: trimmed texts, placement, family link only while not hand-edited, kind and backdrop', () => {
  const built = { svg: '<svg></svg>', animation: 'motion', kind: 'sticker' };
  const family = { id: 'pulse' };
  const params = { rate: 2, list: [1] };
  const fields = M.figureFields({ built, animate: 'none', family, params, caption: ' Cap ', alt: ' Alt ', placement: 'standard', base: { base64: 'data:image/png;base64,AA', alt: '' } });
  assert.deepEqual(fields, {
    svg: '<svg></svg>', animation: 'motion', alt: 'Alt', caption: 'Cap', placement: 'default', kind: 'sticker',
    figure: { familyId: 'pulse', params: { rate: 2, list: [1] } }, base: { base64: 'data:image/png;base64,AA', alt: 'Alt' },
  });
  params.list.push(2);
  assert.deepEqual(fields.figure.params.list, [1], 'the link holds a copy');
  const edited = M.figureFields({ built: { svg: 's' }, animate: 'draw', family, params, handEdited: true, placement: 'left' });
  assert.deepEqual(edited, { svg: 's', animation: 'draw', alt: '', caption: '', placement: 'left' });
  assert.equal(M.figureFields({ built: { svg: 's' } }).animation, 'none');
  // an update with a raw figure removes what the figure no longer has
  const block = { id: 'b1', type: 'figure', svg: 'old', figure: { familyId: 'x', params: {} }, kind: 'invent', base: { file: 'f.png' }, width: 80 };
  assert.deepEqual(M.applyFields(block, edited), { id: 'b1', type: 'figure', svg: 's', width: 80, animation: 'draw', alt: '', caption: '', placement: 'left' });
});

test('the card reads stored blocks: texts, defaults, "standard"; backdrop sources', () => {
  assert.deepEqual(M.normaliseFigure({ svg: 3, placement: 'standard' }), { svg: '', alt: '', caption: '', animation: 'none', placement: 'default' });
  assert.deepEqual(M.normaliseFigure({ svg: 's', alt: 'a', caption: 'c', animation: 'draw', placement: 'wide' }).placement, 'wide');
  assert.equal(M.baseSrcOf({ base: { base64: 'data:x', src: '/s', file: 'f' } }, 'p'), 'data:x');
  assert.equal(M.baseSrcOf({ base: { src: '/s', file: 'f' } }, 'p'), '/s');
  assert.equal(M.baseSrcOf({ base: { file: 'figure-base-2.png' } }, 'my-post'), '/images/posts/my-post/figure-base-2.png');
  assert.equal(M.baseSrcOf({}, 'p'), '');
  assert.equal(M.labelDescription({ family: { id: 'cycle', name: 'Cycle' }, caption: ' Water ' }), 'Cycle — Water');
  assert.equal(M.labelDescription({ family: { id: 'cycle' }, caption: '' }), 'cycle');
  assert.equal(M.labelDescription({ lastGen: { mode: 'vectorise' }, notes: ' A heart ' }), 'A heart');
  assert.equal(M.tweakDescription({ mode: 'invent', description: 'a kiln' }, 'bluer'), 'a kiln. bluer');
  assert.equal(M.tweakDescription({ mode: 'vectorise', image: 'x' }, 'bluer'), 'bluer');
});

test('preview documents: no script can run, the backdrop is escaped and under the figure', () => {
  const doc = M.figureSrcdoc('<svg viewBox="0 0 4 3"></svg>', 'data:image/png;base64,"><script>');
  assert.match(doc, /^<!doctype html><html><head><meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; img-src data: blob:; font-src data:">/);
  assert.match(doc, /<figure class="has-base"><img src="data:image\/png;base64,&quot;&gt;&lt;script&gt;" alt=""><svg/);
  assert.match(doc, /--ink:#f4f7fd;--ink-dim:#c0c9da;--ink-faint:#9aa7c4;--teal:#2dd4bf;--cyan:#22d3ee;--violet:#818cf8;--pink:#f472b6;--amber:#fbbf24;--font-display:"Space Grotesk"/);
  assert.match(M.figureSrcdoc('<svg></svg>', ''), /<body><figure><svg><\/svg><\/figure><\/body>/);
  assert.equal(M.aspectOf('<svg viewBox="0 0 400 300">'), 4 / 3);
  assert.equal(M.aspectOf('<svg width="200px" height="100">'), 2);
  assert.equal(M.previewHeight(600, 2), Math.ceil(520 / 2 + 25.6) + 2);
});

// A file as the page gets it: a Blob with a name and a claimed type.
const fileOf = (bytes, type = '', name = 'f') => Object.assign(new Blob([Uint8Array.from(bytes)], { type }), { name });
const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13];
const SAMPLES = {
  png: [PNG, 'image/png'],
  jpeg: [[0xff, 0xd8, 0xff, 0xe0, 0, 16], 'image/jpeg'],
  gif: [ascii('GIF89a\x01\x00'), 'image/gif'],
  webp: [[...ascii('RIFF'), 0, 0, 0, 0, ...ascii('WEBPVP8 ')], 'image/webp'],
  avif: [[0, 0, 0, 28, ...ascii('ftypavif')], 'image/avif'],
  heic: [[0, 0, 0, 24, ...ascii('ftypheic')], 'image/heic'],
  svg: [ascii('<svg xmlns="http://www.w3.org/2000/svg"></svg>'), ''],
  bmp: [ascii('BM6\x00\x00\x00'), ''],
  tiff: [[0x49, 0x49, 0x2a, 0], ''],
};

test('backdrop image types by their bytes', () => {
  for (const [name, [bytes, want]] of Object.entries(SAMPLES)) assert.equal(M.sniffImageType(Uint8Array.from(bytes)), want, name);
  assert.deepEqual(Object.keys(SAMPLES).filter((k) => M.isBaseType(M.sniffImageType(Uint8Array.from(SAMPLES[k][0])))), ['png', 'jpeg', 'gif', 'webp', 'avif']);
});

test('backdrop intake: other types refused, whatever they claim; the 2560 px rule; the bytes named for what they are', async () => {
  const encoded = [];
  const resizer = (w, h) => async () => ({
    MAX_EDGE: 2560, QUALITY: 0.82,
    decodeImage: async () => ({ width: w, height: h, close() { this.closed = true; } }),
    encodeSource: async (source, opts) => { encoded.push(opts); return { base64: 'SMALLER', width: 2560, height: Math.round(h * 2560 / w) }; },
  });
  class FileReader {
    readAsDataURL(blob) { blob.arrayBuffer().then((b) => { this.result = 'data:' + (blob.type || 'application/octet-stream') + ';base64,' + Buffer.from(b).toString('base64'); this.onload(); }); }
  }
  const win = { FileReader };
  for (const name of ['heic', 'svg', 'bmp', 'tiff']) {
    await assert.rejects(readBaseImage(fileOf(SAMPLES[name][0], 'image/png', 'x.png'), { win, loadResize: resizer(10, 10) }), { message: M.BASE_REFUSED }, name);
  }
  assert.equal(encoded.length, 0);
  const small = await readBaseImage(fileOf(PNG, 'image/jpeg'), { win, loadResize: resizer(2560, 1000) });
  assert.deepEqual(small, { base64: 'data:image/png;base64,' + Buffer.from(PNG).toString('base64'), width: 2560, height: 1000 });
  const big = await readBaseImage(fileOf(SAMPLES.jpeg[0], 'image/jpeg'), { win, loadResize: resizer(4000, 3000) });
  assert.deepEqual(big, { base64: 'data:image/jpeg;base64,SMALLER', width: 2560, height: 1920 });
  assert.deepEqual(encoded, [{ maxEdge: 2560, quality: 0.82, format: 'jpeg', win }]);
  const fail = async () => ({ MAX_EDGE: 2560, decodeImage: async () => { throw new Error('Couldn’t read that image.'); } });
  await assert.rejects(readBaseImage(fileOf(PNG, 'image/png'), { win, loadResize: fail }), { message: 'Couldn’t read that image.' });
});

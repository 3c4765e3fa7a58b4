// The crop box's maths, the image pickers' filters and counts, and the video rules (codec sniffing,
// poster time and size, embed snippet, where inserts go), as tables.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MIN_BOX, cropClamp, cropMeta, dragRect, fitAspect, formatBytes, outputOf, toSource } from '../../app/ui/lib/crop.js';
import { filterGroups, filterIllus, illusCount, illusLibrary, noImagesText, styleChips, themeOptions } from '../../app/ui/lib/mediaLib.js';
import {
  camAfterBlock, codecWarning, embedSnippet, hasHevcTag, insertIndex, libraryNote, posterSize, posterStem, posterTime, sniffRanges,
} from '../../app/ui/lib/video.js';
import { clampCrop, outputSize } from '../../src/lib/media/resize.js';

const disp = { w: 400, h: 300 };

test('cropClamp: sizes, ratios and the box kept on the image', () => {
  for (const [rect, aspect, want] of [
    [{ x: 0, y: 0, w: 10, h: 5 }, 'free', { x: 0, y: 0, w: MIN_BOX, h: MIN_BOX }],
    [{ x: -20, y: -5, w: 900, h: 900 }, 'free', { x: 0, y: 0, w: 400, h: 300 }],
    [{ x: 390, y: 290, w: 50, h: 50 }, 'free', { x: 350, y: 250, w: 50, h: 50 }],
    [{ x: 0, y: 0, w: 400, h: 300 }, 1, { x: 0, y: 0, w: 300, h: 300 }],
    [{ x: 0, y: 0, w: 400, h: 100 }, 1.7778, { x: 0, y: 0, w: 400, h: 400 / 1.7778 }],
    [{ x: 0, y: 0, w: 300, h: 10 }, 0.5625, { x: 0, y: 0, w: 300 * 0.5625, h: 300 }],
    [{ x: 100, y: 0, w: 200, h: 10 }, 1.5, { x: 100, y: 0, w: 200, h: 200 / 1.5 }],
  ]) assert.deepEqual(cropClamp(rect, disp, aspect), want, JSON.stringify([rect, aspect]));
});

test('drags by handle: past the edge stops at the edge, never under 24 px', () => {
  const start = { x: 100, y: 100, w: 100, h: 100 };
  for (const [handle, dx, dy, want] of [
    ['se', 500, 500, { x: 100, y: 100, w: 300, h: 200 }],
    ['nw', -500, -500, { x: 0, y: 0, w: 200, h: 200 }],
    ['nw', 500, 500, { x: 176, y: 176, w: 24, h: 24 }],
    ['ne', 30, -30, { x: 100, y: 70, w: 130, h: 130 }],
    ['sw', -30, 30, { x: 70, y: 100, w: 130, h: 130 }],
    ['move', 1000, -1000, { x: 300, y: 0, w: 100, h: 100 }],
    ['se', -500, -500, { x: 100, y: 100, w: 24, h: 24 }],
  ]) assert.deepEqual(dragRect(start, handle, dx, dy, disp), want, handle + ' ' + dx + ',' + dy);
  const r = dragRect(start, 'se', 80, 0, disp, 1);
  assert.deepEqual([r.w, r.h], [180, 180], 'a fixed ratio follows the width');
});

test('ratios re-fit the box; output sizes and estimates', () => {
  const wide = fitAspect({ x: 0, y: 0, w: 400, h: 225 }, disp, 0.5625);
  assert.ok(wide.h <= 300 && wide.w <= 400 && wide.x >= 0 && wide.x + wide.w <= 400, 'switching 16:9 to 9:16 stays inside');
  assert.ok(Math.abs(wide.w / wide.h - 0.5625) < 1e-9);
  // a 4000 × 3000 photo shown at 400 × 300, cropped 1:1 over its full height
  const src = { w: 4000, h: 3000 };
  const box = cropClamp({ x: 0, y: 0, w: 400, h: 300 }, disp, 1);
  const crop = toSource(box, disp, src);
  assert.deepEqual(crop, { x: 0, y: 0, w: 3000, h: 3000 });
  assert.deepEqual(outputOf(crop), { w: 2560, h: 2560, downscaled: true });
  const meta = cropMeta(src, crop, 'jpeg');
  assert.equal(meta.source + meta.output + meta.estimate, 'Source 4000×3000. Output 2560×2560 · ~2.6 MB');
  assert.equal(meta.downscaled, true);
  assert.equal(cropMeta({ w: 100, h: 50 }, { x: 0, y: 0, w: 100, h: 50 }, 'png').estimate, ' · ~8 KB');
  for (const [n, want] of [[1023, '1023 B'], [1024, '1 KB'], [1048575, '1024 KB'], [1048576, '1.0 MB'], [2621440, '2.5 MB']]) assert.equal(formatBytes(n), want);
  assert.deepEqual(outputOf({ w: 1200, h: 800 }), { w: 1200, h: 800, downscaled: false });
  assert.deepEqual(outputSize(6000, 4000), { width: 2560, height: 1707, scaled: true });
  assert.deepEqual(outputSize(0.4, 0.2), { width: 1, height: 1, scaled: false });
  assert.deepEqual(clampCrop({ x: -5, y: 10.4, w: 5000, h: 0.2 }, 100, 50), { x: 0, y: 0, w: 100, h: 50 }, 'under a pixel: the whole image');
  assert.deepEqual(clampCrop({ x: 90.6, y: -3, w: 40, h: 20 }, 100, 50), { x: 91, y: 0, w: 9, h: 20 });
});

test('media groups filter by post and file name; illustrations by style, theme and text, hidden ones never counted', () => {
  const groups = [{ slug: 'alps', images: [{ file: 'a.jpg' }, { file: 'lake.png' }] }, { slug: 'rome', images: [{ file: 'alps-view.jpg' }] }];
  assert.deepEqual(filterGroups(groups, ' ROME ').map((g) => g.slug), ['rome']);
  assert.deepEqual(filterGroups(groups, 'alps').map((g) => [g.slug, g.images.length]), [['alps', 2], ['rome', 1]]);
  assert.deepEqual(filterGroups(groups, 'zzz'), []);
  assert.equal(noImagesText('zzz'), 'No images match “zzz”.');
  assert.equal(noImagesText(''), 'No committed post images yet. Publish a post with images and they’ll appear here for reuse.');

  const lib = illusLibrary({
    baseUrl: 'https://media.vellumry.app/',
    assets: [
      { id: 'a', style: 'Watercolour', theme: 'Anatomy', description: 'A heart', tags: ['organ'] },
      { id: 'b', style: 'Ink', theme: 'Birds', description: 'A robin', tags: ['garden'] },
      { id: 'c', style: 'Watercolour', theme: 'Birds', description: 'A heron', tags: ['water'] },
      { id: 'd', style: 'Ink', theme: 'Anatomy', description: 'Secret', hidden: true },
      { id: 'e', style: 'Lino', theme: 'Zoo', description: 'Gone', hidden: true },
    ],
  });
  assert.deepEqual(styleChips(lib).map((c) => c.label), ['All · 3', 'Watercolour · 2', 'Ink · 1']);
  assert.deepEqual(themeOptions(lib, 'Ink').map((o) => o.label), ['All themes · 1', 'Birds · 1']);
  assert.deepEqual(themeOptions(lib, '').map((o) => o.label), ['All themes · 3', 'Anatomy · 1', 'Birds · 2']);
  assert.deepEqual(filterIllus(lib, { style: 'Ink', theme: 'Anatomy' }), { theme: '', list: [lib.assets[1]] }, 'a theme the style lacks falls back to all');
  assert.deepEqual(filterIllus(lib, { q: 'WATER' }).list.map((a) => a.id), ['c'], 'tags are searched');
  assert.deepEqual(filterIllus(lib, { theme: 'Birds', q: 'heron' }).list.map((a) => a.id), ['c']);
  assert.equal(illusCount(1), '1 illustration');
  assert.equal(illusCount(0), '0 illustrations');
});

test('video rules: sniffing the head and tail, poster time and size, the embed, where inserts go', async () => {
  assert.deepEqual(sniffRanges(1000), [[0, 1000]]);
  assert.deepEqual(sniffRanges(300 * 1024), [[0, 256 * 1024], [256 * 1024, 300 * 1024]]);
  assert.deepEqual(sniffRanges(10 * 1024 * 1024), [[0, 256 * 1024], [10 * 1024 * 1024 - 512 * 1024, 10 * 1024 * 1024]]);
  for (const code of ['hvc1', 'hev1', 'hvcC']) assert.equal(hasHevcTag(Buffer.from('xx' + code + 'yy')), true, code);
  assert.equal(hasHevcTag(Buffer.from('avc1 hvc')), false);
  const mid = Buffer.alloc(2 * 1024 * 1024);
  mid.write('hvc1', 1024 * 1024);
  const file = (bytes, name, type = '') => new File([bytes], name, { type });
  assert.equal(await codecWarning(file(mid, 'a.mp4', 'video/mp4')), '', 'the middle of a large file is not read');
  const tail = Buffer.alloc(2 * 1024 * 1024);
  tail.write('hvcC', tail.length - 100);
  assert.equal(await codecWarning(file(tail, 'IMG.MOV', 'video/quicktime')), 'hevc', 'HEVC wins over .mov');
  assert.equal(await codecWarning(file(Buffer.alloc(10), 'clip.MOV')), 'mov');
  assert.equal(await codecWarning(file(Buffer.alloc(10), 'clip', 'video/quicktime')), 'mov');
  assert.equal(await codecWarning(file(Buffer.alloc(10), 'clip.mp4', 'video/mp4')), '');

  for (const [d, want] of [[3, 0.5], [0.6, 0.3], [NaN, 0.5], [Infinity, 0.5], [0, 0.5]]) assert.equal(posterTime(d), want, String(d));
  assert.deepEqual(posterSize(1920, 1080), { width: 1280, height: 720 });
  assert.deepEqual(posterSize(320, 180), { width: 320, height: 180 });
  assert.deepEqual(posterSize(0, 0), { width: 1280, height: 720 });
  for (const [name, want] of [['My Clip (final).mov', 'My-Clip-final-'], ['.mov', '.mov'], ['a/b/üñí.mp4', '-'], ['', 'video'], ['x_y.z.mp4', 'x_y.z']]) assert.equal(posterStem(name), want, name);

  assert.equal(embedSnippet({ src: 'https://m.example/a "b".mp4', poster: 'https://m.example/p.jpg', title: 'Say "hi"' }),
    '<video src="https://m.example/a &quot;b&quot;.mp4" poster="https://m.example/p.jpg" controls playsinline preload="metadata" title="Say &quot;hi&quot;" style="width:100%"></video>');
  assert.equal(embedSnippet({ src: 'https://m/a.mp4' }), '<video src="https://m/a.mp4" controls playsinline preload="metadata" style="width:100%"></video>');
  assert.equal(libraryNote(1).startsWith('1 video —'), true);
  assert.equal(libraryNote(2).startsWith('2 videos —'), true);

  const blocks = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
  assert.equal(insertIndex(blocks, 'a'), 1);
  assert.equal(insertIndex(blocks, 'gone'), 3, 'a stale selection inserts at the end');
  assert.equal(insertIndex(blocks, null), 3);
  assert.equal(camAfterBlock([], 'a'), null);
  assert.equal(camAfterBlock(blocks, null), blocks[2]);
  assert.equal(camAfterBlock(blocks, 'b'), blocks[1]);
  assert.equal(camAfterBlock(blocks, 'gone'), blocks[2]);
});

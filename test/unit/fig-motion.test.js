import { test } from 'node:test';
import assert from 'node:assert/strict';
import { contractFaults, FAMILIES, FAMILY_ORDER, listFamilies, build as buildById } from '../../src/lib/figures/registry.js';
import { sanitise } from '../../src/lib/figures/svg.js';
import pulse from '../../src/lib/figures/pulse.js';
import rotate from '../../src/lib/figures/rotate.js';
import oscillate from '../../src/lib/figures/oscillate.js';
import flow from '../../src/lib/figures/flow.js';
import wave from '../../src/lib/figures/wave.js';
import fill from '../../src/lib/figures/fill.js';
import morph from '../../src/lib/figures/morph.js';
import stages from '../../src/lib/figures/stages.js';

const MOTION = [pulse, rotate, oscillate, flow, wave, fill, morph, stages];
const ROOT = (w, h) => '<svg viewBox="0 0 ' + w + ' ' + h + '" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';
const STOP = '@media (prefers-reduced-motion: reduce) { * { animation:none !important; animation-play-state:paused !important } }';
const styleOf = (svg) => /<style>([\s\S]*?)<\/style>/.exec(svg)?.[1] ?? null;
// What a still figure writes: nothing, or one rule posing its subject.
const STILL = {
  pulse: null, rotate: null, oscillate: null, wave: null, stages: null,
  flow: '.fig-flow { stroke-dasharray:10 8 }',
  fill: '.fig-fill { transform-origin:bottom; transform-box:fill-box; opacity:0.5; transform:scaleY(0.8) }',
  morph: '.fig-morph { transform-box:fill-box; transform-origin:center; transform:translate(-36px,-28px) rotate(-22deg) }',
};

test('the registry holds all 23 families, the eight motion ones last and in order', () => {
  assert.equal(listFamilies().length, 23);
  assert.deepEqual(listFamilies().slice(15).map((m) => m.id), FAMILY_ORDER.slice(15));
  assert.deepEqual(FAMILIES.slice(15), MOTION);
  for (const f of MOTION) assert.equal(f.meta.category, 'Motion');
});

test('every motion family keeps the figure contract for every preset and animation choice', () => {
  for (const family of MOTION) {
    const { id } = family.meta;
    assert.deepEqual(contractFaults(family), [], id);
    for (const preset of family.meta.presets) {
      for (const animate of [undefined, 'motion', 'draw', 'anything', 'none']) {
        const built = family.build(preset.params, animate === undefined ? undefined : { animate });
        const where = id + ' / ' + preset.name + ' / ' + animate;
        assert.equal(built.supportsDraw, false, where);
        assert.equal(built.motion, id, where);
        assert.equal(sanitise(built.svg), built.svg, where + ' comes out of the sanitiser unchanged');
        assert.ok(!built.svg.includes('fig-stroke'), where + ' draws nothing in');
        const css = styleOf(built.svg);
        if (animate === 'none') {
          assert.ok(!css || !css.includes('@keyframes'), where + ' still');
        } else {
          const frames = id === 'stages' ? 'stages-in' : id;
          assert.ok(css.startsWith('@keyframes ' + frames + ' { '), where + ' keyframes');
          assert.ok(css.includes(STOP), where + ' stops under reduced motion');
          assert.match(css, /animation:\S+ [\d.]+s /, where + ' runs its animation');
        }
      }
    }
    assert.equal(styleOf(family.build({}, { animate: 'none' }).svg), STILL[id], id + ' still pose');
    assert.equal(buildById(id, null).motion, id);
  }
});

test('pulse and rotate: exact output', () => {
  assert.equal(pulse.build({ shape: 'heart', rate: 1, amplitude: 1.2 }).svg, ROOT(240, 240)
    + '<style>@keyframes pulse { 0%,100% { transform:scale(1) }\n50% { transform:scale(1.2) } }\n' + STOP + '\n'
    + '.fig-pulse { transform-origin:center; transform-box:fill-box; animation:pulse 1s ease-in-out infinite }</style>'
    + '<g class="fig-pulse"><path d="M120 156 C 92 132 72 116 72 96 C 72 80 84 70 98 70 C 109 70 116 77 120 84 C 124 77 131 70 142 70 C 156 70 168 80 168 96 C 168 116 148 132 120 156 Z" fill="none" stroke="var(--teal)" stroke-width="3"/></g></svg>');
  assert.equal(pulse.build({ shape: 'star' }, { animate: 'none' }).svg, ROOT(240, 240)
    + '<g class="fig-pulse"><circle cx="120" cy="120" r="46" fill="none" stroke="var(--cyan)" stroke-width="3"/></g></svg>');
  assert.equal(rotate.build({ object: 'arrow', speed: 3 }, { animate: 'none' }).svg, ROOT(240, 240)
    + '<g class="fig-spin"><circle cx="120" cy="120" r="8" fill="none" stroke="var(--teal)" stroke-width="3"/>'
    + '<line x1="120" y1="120" x2="174" y2="120" stroke="var(--cyan)" stroke-width="3"/>'
    + '<polyline points="164,112 174,120 164,128" fill="none" stroke="var(--cyan)" stroke-width="3"/></g></svg>');
  assert.match(rotate.build({ dir: 'ccw' }).svg, /@keyframes rotate \{ to \{ transform:rotate\(-360deg\) \} \}/);
  assert.match(rotate.build({ speed: 6 }).svg, /transform:rotate\(360deg\)[\s\S]*animation:rotate 6s linear infinite/);
  const gear = rotate.build({ object: 'wheel' }).svg;
  assert.equal(gear.match(/<line /g).length, 12, 'an unknown object is the gear');
  assert.match(gear, /<line x1="156" y1="120" x2="172" y2="120"/);
  const ring = rotate.build({ object: 'ring' }).svg;
  assert.equal(ring.match(/<line [^>]*stroke="var\(--teal\)"/g).length, 8);
  assert.match(ring, /<line x1="149.7" y1="149.7" x2="156.77" y2="156.77"/, 'ring ticks are rounded');
});

test('oscillate, flow and wave: pivots, paths and half-waves', () => {
  const down = oscillate.build({ pivot: [120, 60] }).svg;
  assert.match(down, /<g class="fig-swing"><line x1="120" y1="60" x2="120" y2="170" [^>]*stroke-width="4"\/><circle cx="120" cy="170" r="12"/);
  assert.match(down, /\.fig-swing \{ transform-box:view-box; transform-origin:120px 60px; animation:oscillate 2s ease-in-out infinite \}/);
  assert.match(down, /0%,100% \{ transform:rotate\(-25deg\) \}\n50% \{ transform:rotate\(25deg\) \}/);
  assert.match(down, /<\/g><circle cx="120" cy="60" r="5" fill="none" stroke="var\(--teal\)"/, 'the pivot dot stays outside the swinging group');
  for (const pivot of [[1], 'x', [120, 190, 3], undefined]) {
    assert.match(oscillate.build({ pivot }).svg, /<line x1="120" y1="190" x2="120" y2="80"/, String(pivot));
  }
  assert.match(oscillate.build({ pivot: ['a', 200] }).svg, /<line x1="120" y1="200" x2="120" y2="90"/, 'each coordinate falls back alone');

  const curve = 'M20 90 C 110 30, 250 150, 340 90';
  assert.equal((flow.build({ path: '   ' }).svg.match(new RegExp('d="' + curve + '"', 'g')) || []).length, 2);
  const straight = flow.build({ path: 'M20 90 L 340 90', speed: 0.7 }).svg;
  assert.match(straight, /<path d="M20 90 L 340 90" fill="none" stroke="var\(--ink-dim\)" stroke-width="1.5"\/><path d="M20 90 L 340 90" fill="none" stroke="var\(--cyan\)" stroke-width="3" class="fig-flow"\/><circle cx="90" cy="64" r="4"[^>]*\/><circle cx="270" cy="116" r="4"/);
  assert.match(straight, /@keyframes flow \{ to \{ stroke-dashoffset:-18 \} \}[\s\S]*\.fig-flow \{ stroke-dasharray:10 8; animation:flow 0.7s linear infinite \}/);

  const d = /<path d="([^"]+)"/.exec(wave.build({ wavelength: 60 }).svg)[1];
  assert.ok(d.startsWith('M-60 90 C -43.5 60, -46.5 60, -30 90 C -13.5 120, -16.5 120, 0 90'), d);
  assert.ok(d.endsWith(', 420 90'), 'half-waves run to x 420');
  assert.match(wave.build({ wavelength: 60 }).svg, /transform:translateX\(-60px\)/);
});

test('fill, morph and stages: levels, poses and the stepped reveal', () => {
  const full = fill.build({ to: 1.4, from: 'x', container: 'bar' }).svg;
  assert.match(full, /0%,100% \{ transform:scaleY\(0\) \}\n50% \{ transform:scaleY\(1\) \}/);
  assert.match(full, /<g><rect x="60" y="32" width="80" height="196" rx="10" fill="none" stroke="var\(--ink\)" stroke-width="3"\/><rect x="56" y="40" width="88" height="180" fill="var\(--cyan\)" stroke="var\(--teal\)" stroke-width="0" class="fig-fill"\/><\/g>/);
  assert.match(fill.build({}).svg, /<path d="M58 36 L142 36" fill="none" stroke="var\(--ink-dim\)" stroke-width="2"\/>/, 'the beaker by default');

  const m = morph.build({ from: { dx: 10 }, labelA: 'Crooked', labelB: 'Level' }).svg;
  assert.match(m, /0%,40% \{ transform:translate\(10px,-28px\) rotate\(-22deg\) \}\n60%,100% \{ transform:translate\(0px,0px\) rotate\(0deg\) \}/);
  assert.match(m, /<text x="170" y="56" [^>]*text-anchor="middle" fill="var\(--ink-dim\)">Crooked<\/text><text x="160" y="152" [^>]*>Level<\/text>/);
  assert.match(m, /<g class="fig-morph"><rect x="132" y="92" width="56" height="36" rx="4" fill="none" stroke="var\(--teal\)" stroke-width="3"\/><path d="M160 92 L160 128"/);

  const three = stages.build({ stages: [{ label: 'a' }, null, { label: 'c' }], period: 2 }).svg;
  assert.match(three, /^<svg viewBox="0 0 490 150"/);
  assert.match(three, /@keyframes stages-in \{ 0% \{ opacity:0.18 \}\n30.0000%,33.3333% \{ opacity:1 \}\n33.3343%,100% \{ opacity:0.18 \} \}/);
  assert.match(three, /\.fig-stage \{ animation:stages-in 6s steps\(1,end\) infinite \}\n\.fig-stage-0 \{ animation-delay:0.0000s \}\n\.fig-stage-1 \{ animation-delay:2.0000s \}\n\.fig-stage-2 \{ animation-delay:4.0000s \}/);
  assert.equal(three.match(/<text [^>]*\/>/g).length, 1, 'an empty entry is a stage with an empty label');
  assert.equal(three.match(/<line /g).length, 2, 'no connector after the last stage');
  assert.match(stages.build({ loop: false }).svg, /steps\(1,end\) 1 \}/);
  assert.match(stages.build({ loop: 0 }).svg, /steps\(1,end\) infinite \}/, 'only false stops the loop');
  const still = stages.build({ stages: 'x' }, { animate: 'none' }).svg;
  assert.equal(styleOf(still), null);
  assert.equal(still.match(/<g class="fig-stage">/g).length, 4, 'the four default stages, all lit');
});

test('reduced motion: every motion stops; the stages then show whole and the fill rests at its peak', () => {
  for (const family of MOTION) assert.ok(styleOf(family.build({}, {}).svg).includes(STOP), family.meta.id);
  assert.ok(styleOf(stages.build({}).svg).endsWith('@media (prefers-reduced-motion: reduce) { .fig-stage { opacity:1 } }'));
  assert.ok(styleOf(fill.build({ to: 0.6 }).svg).endsWith('@media (prefers-reduced-motion: reduce) { .fig-fill { transform:scaleY(0.6) } }'));
});

// Values that must never reach the style element as written.
const HOSTILE = [
  '1s; } </style><script>alert(1)</script><style>',
  '2}*{animation:none',
  '3px) } .x { opacity:0',
  NaN, Infinity, -Infinity, null, true, [2], { v: 2 },
];

test('motion parameters are coerced: finite numbers in range, so text never reaches the CSS', () => {
  for (const family of MOTION) {
    const { id, paramsSchema } = family.meta;
    for (const [key, node] of Object.entries(paramsSchema.properties)) {
      if (node.type !== 'number') continue;
      // A fill level that is not a number is empty; every other parameter takes its default.
      const fallback = family.build({ [key]: id === 'fill' && key !== 'period' ? 0 : node.default }).svg;
      for (const bad of HOSTILE) {
        assert.equal(family.build({ [key]: bad }).svg, fallback, id + '.' + key + ' = ' + String(bad));
      }
      assert.equal(family.build({ [key]: node.maximum * 1000 + 1 }).svg, family.build({ [key]: node.maximum }).svg, id + '.' + key + ' above range');
      if (key === 'wavelength') continue;
      assert.equal(family.build({ [key]: node.minimum - 1000 }).svg, family.build({ [key]: node.minimum }).svg, id + '.' + key + ' below range');
    }
    const css = styleOf(family.build(Object.fromEntries(Object.keys(paramsSchema.properties).map((k) => [k, HOSTILE[0]]))).svg) ?? '';
    assert.ok(!/script|alert|<|>/.test(css), id + ' style: ' + css);
  }
  const pose = { dx: '1px) } * {', dy: NaN, rotate: 1e9 };
  assert.match(styleOf(morph.build({ from: pose }).svg), /0%,40% \{ transform:translate\(-36px,-28px\) rotate\(360deg\) \}/);
  assert.equal(oscillate.build({ pivot: ['10px;}', 1e6] }).svg, oscillate.build({ pivot: [120, 240] }).svg);
  assert.equal(flow.build({ path: 'M0 0" onload="x' }).svg, flow.build({}).svg, 'a path that is not path data is the default curve');
});

test('wave: a zero, negative or missing wavelength is the default, and a tiny one still ends', () => {
  const plain = wave.build({}).svg;
  for (const wavelength of [0, -5, -Infinity, 'long', null]) assert.equal(wave.build({ wavelength }).svg, plain, String(wavelength));
  const tiny = wave.build({ wavelength: 0.0001 }).svg;
  assert.equal(tiny, wave.build({ wavelength: 10 }).svg, 'held at the smallest wavelength');
  assert.ok(tiny.length < 20000);
});

import test from 'node:test';
import assert from 'node:assert/strict';
import family, { DEFAULT_BACKDROP } from '../../../src/lib/playgrounds/hotspots.js';
import { sanitise } from '../../../src/lib/figures/svg.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const spots = [{ x: 10, y: 20, label: 'A', note: 'note a' }, { x: 30, y: 40, label: 'B' }, { x: 'left', label: '' }];

function hs(params, opts) {
  const w = mountPage('hotspots', params, opts);
  const groups = () => [...w.role('markers').querySelectorAll('g')];
  const tally = () => w.text('explored') + ' of ' + w.text('total');
  const drawn = () => w.inst.html.match(/<g data-role="backdrop">([\s\S]*?)<\/g><g data-role="markers">/)[1];
  const states = () => groups().map((g) => (g.classList.contains('active') ? 'A' : g.classList.contains('seen') ? 's' : '-')).join('');
  return { ...w, groups, tally, states, drawn };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  for (const preset of family.presets) {
    const w = hs(preset.params);
    assert.equal(w.groups().length, preset.params.spots.length, preset.name);
    assert.equal(w.tally(), '0 of ' + preset.params.spots.length);
  }
  // The flower drawing is written so that the sanitiser leaves it as it is.
  const flower = family.presets[1].params.svg;
  assert.equal(sanitise(flower), flower);
  assert.equal(hs(family.presets[1].params).drawn(), flower);
});

test('tapping: one active spot, seen spots keep their mark, a second tap does not count again', () => {
  const w = hs({ spots });
  assert.deepEqual([w.text('label'), w.text('note'), w.tally()], ['Tap a marker', 'Each point reveals a short note here.', '0 of 3']);
  w.groups()[0].dispatchEvent(new w.win.MouseEvent('click', { bubbles: true }));
  assert.deepEqual([w.text('label'), w.text('note'), w.tally(), w.states()], ['A', 'note a', '1 of 3', 'A--']);
  w.groups()[0].dispatchEvent(new w.win.MouseEvent('click', { bubbles: true }));
  assert.equal(w.tally(), '1 of 3');
  const enter = w.key(w.groups()[1], 'Enter');
  assert.equal(enter.defaultPrevented, true);
  assert.deepEqual([w.text('label'), w.text('note'), w.tally(), w.states()], ['B', '', '2 of 3', 'sA-']);
  w.key(w.groups()[2], ' ');
  assert.deepEqual([w.text('label'), w.tally(), w.states()], ['Point 3', '3 of 3', 'ssA']);
  assert.equal(w.key(w.groups()[0], 'a').defaultPrevented, false);
  assert.equal(w.states(), 'ssA');
});

test('spots: focusable buttons named by label or number, placed at x and y; no coordinates sits at the origin', () => {
  const w = hs({ spots });
  const g = w.groups();
  assert.deepEqual(g.map((x) => [x.getAttribute('role'), x.getAttribute('tabindex'), x.getAttribute('aria-label')]),
    [['button', '0', 'A'], ['button', '0', 'B'], ['button', '0', 'Point 3']]);
  assert.deepEqual(g.map((x) => x.getAttribute('transform')), ['translate(10 20)', 'translate(30 40)', 'translate(0 0)']);
  assert.deepEqual([...g[0].children].map((c) => [c.getAttribute('class'), c.getAttribute('r')]), [['pg-hs-pulse', '10'], ['pg-hs-dot', '9']]);
  // Running the script again on the same wrapper draws the markers once.
  w.again();
  assert.equal(w.groups().length, 3);
  assert.equal(hs({ spots: Array.from({ length: 15 }, (_, i) => ({ x: i, y: i, label: 'p' + i })) }).groups().length, 12);
  const none = hs({ spots: [] });
  assert.equal(none.tally(), '0 of 0');
  assert.equal(none.drawn(), DEFAULT_BACKDROP);
  assert.deepEqual([...none.role('backdrop').children].map((c) => c.tagName), ['rect', 'circle', 'line', 'line']);
});

test('the backdrop: default when absent, empty for an empty string, the author\'s markup only after the sanitiser', () => {
  assert.equal(hs({ spots }).drawn(), DEFAULT_BACKDROP);
  assert.equal(hs({ spots, svg: null }).drawn(), DEFAULT_BACKDROP);
  assert.equal(hs({ spots, svg: '' }).drawn(), '');
  const hostile = [
    ['<script>alert(1)</script><rect width="5" height="5"></rect>', 'script'],
    ['<rect onload="alert(1)" width="5"></rect>', '[onload]'],
    ['<a href="javascript:alert(1)"><text>go</text></a>', 'a[href]'],
    ['<a xlink:href="jav&#x61;script:alert(1)"><text>go</text></a>', 'a[*|href]'],
    ['<foreignObject><div onclick="alert(1)">x</div></foreignObject>', 'foreignObject, div'],
    ['<rect><animate attributeName="href" to="javascript:alert(1)"/><set attributeName="onclick" to="alert(1)"/></rect>', 'animate, set'],
    ['<iframe srcdoc="&lt;script&gt;alert(1)&lt;/script&gt;"></iframe>', 'iframe'],
    ['<image href="https://example.com/tracker.png" width="9" height="9"/>', 'image[href]'],
    ['<meta http-equiv="refresh" content="0;url=https://example.com">', 'meta'],
  ];
  for (const [svg, gone] of hostile) {
    const w = hs({ spots, svg });
    const html = w.role('backdrop').innerHTML;
    assert.equal(w.role('backdrop').querySelector(gone), null, svg);
    assert.equal(w.root.querySelector('script, iframe, meta, foreignObject, [onload], [onclick]'), null, svg);
    assert.doesNotMatch(html, /javascript|alert|example\.com/, svg);
    assert.equal(w.inst.html.includes(svg), false, svg);
  }
  // Ordinary drawing passes unchanged; the view box is escaped, and empty gives the default.
  const ok = '<circle cx="5" cy="5" r="4" fill="#fbbf24"></circle><use href="#x"></use>';
  assert.equal(hs({ spots, svg: ok }).drawn(), ok);
  assert.equal(hs({ spots, viewBox: '0 0 10 10" onload="x' }).role('svg').getAttribute('viewBox'), '0 0 10 10" onload="x');
  assert.equal(hs({ spots, viewBox: '' }).role('svg').getAttribute('viewBox'), '0 0 400 300');
});

test('the pulse keyframes carry the id, stop once seen, and a media rule stops them for reduced motion', () => {
  const css = family.build({ spots }, 'diagram-2').css;
  assert.match(css, /@keyframes pg-hs-pulse-diagram-2\{/);
  assert.match(css, /#diagram-2 \.pg-hs-pulse\{[^}]*animation:pg-hs-pulse-diagram-2 2s/);
  assert.match(css, /#diagram-2 \.pg-hs-spot\.seen \.pg-hs-pulse\{animation:none/);
  assert.match(css, /@media \(prefers-reduced-motion: reduce\)\{\n#diagram-2 \.pg-hs-pulse\{animation:none\}\n\}/);
  assert.notEqual(family.build({ spots }, 'other').css.match(/@keyframes (\S+)\{/)[1], 'pg-hs-pulse-diagram-2');
});

import test from 'node:test';
import assert from 'node:assert/strict';
import { applyAccent, hexToRgb, rgbToHex, RAMPS } from '../../src/lib/playgrounds/accent.js';
import { frameWrap, frameParams, CLIP_HEIGHTS } from '../../src/lib/playgrounds/frame.js';
import { esc } from '../../src/lib/playgrounds/esc.js';

const CSS = '#w .a{color:#22D3EE;border-color:#2dd4bf;fill:#818CF8}\n#w .b{background:rgba(34,211,238,.2);box-shadow:0 0 2px rgba(45 , 212,191,1)}';
const accentLine = (css) => css.split('\n')[0];

test('default, empty and unknown accents leave the CSS exactly as written', () => {
  for (const accent of ['default', '', undefined, null, 'purple', 'constructor', '__proto__']) {
    assert.equal(applyAccent(CSS, accent, '', 'w'), CSS, String(accent));
  }
});

test('each named accent swaps the three source colours, hex in any case and channel triples', () => {
  for (const [accent, ramp] of Object.entries(RAMPS)) {
    const out = applyAccent(CSS, accent, '', 'w');
    assert.equal(accentLine(out), `#w{--cyan:${ramp.cyan};--teal:${ramp.teal};--violet:${ramp.violet};--acc:${ramp.teal};--accent:${ramp.teal}}`);
    const body = out.split('\n').slice(1).join('\n');
    assert.ok(body.includes('color:' + ramp.cyan) && body.includes('border-color:' + ramp.teal) && body.includes('fill:' + ramp.violet), accent);
    assert.ok(body.includes('rgba(' + hexToRgb(ramp.cyan).join(', ') + ',.2)'), accent);
    assert.ok(body.includes('rgba(' + hexToRgb(ramp.teal).join(', ') + ',1)'), accent);
    assert.doesNotMatch(body, /#22D3EE|#818CF8|34,211,238/, accent);
  }
  // One pass: under "cyan" the teal source becomes #22d3ee and is not replaced a second time.
  assert.match(applyAccent(CSS, 'cyan', '', 'w'), /border-color:#22d3ee;.*rgba\(34, 211, 238,1\)/s);
});

test('amber: upper-case hex, an rgba triple with its alpha kept, near-miss triples untouched', () => {
  const css = '#w .x{color:#22D3EE;background:rgba(34,211,238,.35);outline-color:rgba(34,211,239,.5)}\n#w .y{--n:1234,211,238;--m:7,34,211,238}';
  const out = applyAccent(css, 'amber', '', 'w').split('\n');
  assert.equal(out[1], '#w .x{color:#fcd34d;background:rgba(252, 211, 77,.35);outline-color:rgba(34,211,239,.5)}');
  // A longer number is not a channel; a triple right after another number still is.
  assert.equal(out[2], '#w .y{--n:1234,211,238;--m:7,252, 211, 77}');
});

test('custom accent: shades of the custom colour, three-digit forms, unusable colours change nothing', () => {
  assert.equal(accentLine(applyAccent(CSS, 'custom', '#ff0000', 'w')),
    '#w{--cyan:#ff5959;--teal:#ff0000;--violet:#b30000;--acc:#ff0000;--accent:#ff0000}');
  assert.match(accentLine(applyAccent(CSS, 'custom', ' #ABC ', 'w')), /--teal:#aabbcc;/);
  assert.match(accentLine(applyAccent(CSS, 'custom', '00ff00', 'w')), /--teal:#00ff00;/);
  for (const bad of ['red', '#abcd', '#ggg000', '', undefined, 42]) assert.equal(applyAccent(CSS, 'custom', bad, 'w'), CSS, String(bad));
});

test('colour helpers: hex parsing and half-up, clamped hex writing', () => {
  const cases = [['#abc', [170, 187, 204]], ['FFF', [255, 255, 255]], ['#12345', null], ['#1234567', null], [null, null]];
  for (const [hex, rgb] of cases) assert.deepEqual(hexToRgb(hex), rgb, String(hex));
  assert.equal(rgbToHex([178.5, -4, 300]), '#b300ff');
  assert.equal(rgbToHex([0.49, 15, 16]), '#000f10');
});

test('frame params: missing and empty values take their defaults; values become text', () => {
  assert.deepEqual(frameParams({}), { title: '', subtitle: '', caption: '', accent: 'default', accentCustom: '', maxHeight: 'auto' });
  assert.deepEqual(frameParams({ title: null, subtitle: 3, accent: '', maxHeight: '', accentCustom: null }),
    { title: '', subtitle: '3', caption: '', accent: 'default', accentCustom: '', maxHeight: 'auto' });
  assert.deepEqual(frameParams(null), frameParams({}));
});

test('no heading, caption or cap: the html unchanged, no CSS, no script', () => {
  for (const maxHeight of ['auto', 'huge', '', undefined]) {
    assert.deepEqual(frameWrap({ html: '<div class="pg-stage"></div>', domId: 'w', title: '', subtitle: '', caption: '', maxHeight }),
      { html: '<div class="pg-stage"></div>', css: '', js: '' });
  }
});

test('frame markup: head, body, clip with its button, caption, in that order and escaped', () => {
  const html = '<div class="pg-stage">x</div>';
  const full = frameWrap({ html, domId: 'w', title: 'A <b> & "q"', subtitle: "it's", caption: 'c<', maxHeight: 'tall' });
  assert.equal(full.html, '<div class="pg-frame"><div class="pg-frame-head"><div class="pg-frame-title">A &lt;b&gt; &amp; &quot;q&quot;</div>'
    + "<div class=\"pg-frame-sub\">it's</div></div><div class=\"pg-frame-clip\" data-role=\"pg-clip\"><div class=\"pg-frame-body\">" + html
    + '</div></div><button type="button" class="pg-frame-more" data-role="pg-more">Show all ▾</button><div class="pg-frame-cap">c&lt;</div></div>');
  const subOnly = frameWrap({ html, domId: 'w', title: '', subtitle: 'S', caption: '', maxHeight: 'auto' });
  assert.equal(subOnly.html, '<div class="pg-frame"><div class="pg-frame-head"><div class="pg-frame-sub">S</div></div><div class="pg-frame-body">' + html + '</div></div>');
  assert.equal(subOnly.js, '');
  assert.doesNotMatch(subOnly.css, /pg-frame-clip|pg-frame-more/);
});

test('frame CSS: every rule scoped to the widget; the cap height per setting; clip rules only when clipping', () => {
  for (const [maxHeight, px] of Object.entries(CLIP_HEIGHTS)) {
    const { css, js, html } = frameWrap({ html: '<p></p>', domId: 'w-2', title: '', subtitle: '', caption: '', maxHeight });
    const lines = css.split('\n');
    assert.ok(lines.every((l) => l.startsWith('#w-2 ')), maxHeight);
    assert.ok(lines.includes(`#w-2 .pg-frame-clip{max-height:${px}px;overflow:hidden;position:relative}`), maxHeight);
    assert.ok(lines.includes('#w-2 .pg-frame-clip.is-open{max-height:none}'));
    assert.match(css, /pg-frame-clip:not\(\.is-open\)::after\{[^}]*height:56px;pointer-events:none;[^}]*var\(--pg-bg,#0d1322\)/);
    assert.match(css, /\.pg-frame-more:hover\{border-color:var\(--cyan,#22d3ee\)\}/);
    assert.doesNotMatch(html, /pg-frame-head|pg-frame-cap/);
    assert.match(js, /data-role="pg-clip"/);
  }
  const capOnly = frameWrap({ html: '<p></p>', domId: 'w', title: '', subtitle: '', caption: 'c', maxHeight: 'auto' });
  assert.ok(capOnly.css.includes('#w .pg-frame-title{font-weight:650;font-size:1.12rem;line-height:1.25;font-family:var(--font-display,system-ui);color:#fff;letter-spacing:-.01em}'));
  assert.ok(capOnly.css.includes('#w .pg-frame-cap{margin-top:.85rem;font-size:.8rem;color:var(--ink-faint,#717d99);line-height:1.5}'));
});

test('esc: the four markup characters, apostrophes kept, null and undefined empty', () => {
  assert.equal(esc('<a href="x">&\'</a>'), '&lt;a href=&quot;x&quot;&gt;&amp;\'&lt;/a&gt;');
  assert.equal(esc(null) + esc(undefined), '');
  assert.equal(esc(0), '0');
});

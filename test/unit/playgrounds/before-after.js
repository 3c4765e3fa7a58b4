import test, { after } from 'node:test';
import assert from 'node:assert/strict';
import createDOMPurify from 'dompurify';
import { JSDOM } from 'jsdom';
import family from '../../../src/lib/playgrounds/before-after.js';
import { usePurify } from '../../../src/lib/sanitise.js';
import { mount, checkContract } from '../../support/widget-dom.js';

// The engine builds widgets in the page, where DOMPurify has a DOM; here it gets jsdom's.
usePurify(createDOMPurify(new JSDOM('').window));
after(() => usePurify(null));

// Everything in the built frame that could run script or load a document.
function hazards(root) {
  const out = [];
  for (const el of root.querySelectorAll('*')) {
    if (['script', 'iframe', 'object', 'embed', 'style', 'foreignObject', 'use', 'animate', 'set', 'form'].includes(el.localName)) out.push(el.localName);
    for (const a of el.attributes) {
      if (/^on/i.test(a.name)) out.push(el.localName + '@' + a.name);
      if (/^(href|xlink:href|src|action|srcdoc)$/i.test(a.name) && /^\s*(javascript|data:text)/i.test(a.value)) out.push(el.localName + '@' + a.name);
      if (a.name === 'srcdoc') out.push('srcdoc');
    }
  }
  return out;
}

const HOSTILE = [
  '<img src=x onerror="window.hit=1">',
  '<script>window.hit=1</script>',
  '<svg onload="window.hit=1"><circle r="4"/><script>window.hit=1</script></svg>',
  '<svg><foreignObject><iframe srcdoc="&lt;script&gt;parent.hit=1&lt;/script&gt;"></iframe></foreignObject></svg>',
  '<a href="javascript:window.hit=1">x</a><a href="jav&#x09;ascript:alert(1)">y</a>',
  '<svg><a xlink:href="javascript:alert(1)"><text>t</text></a><animate attributeName="href" to="javascript:alert(1)"/><use href="data:image/svg+xml,x"/></svg>',
  '<style>body{display:none}</style><form action="javascript:alert(1)"><button formaction="javascript:alert(1)">b</button></form>',
  '<iframe src="https://example.com"></iframe><object data="x.swf"></object>',
];

test('the family keeps the contract over its presets and Blank; with nothing given both sides are plain panels', () => {
  checkContract(family, ['Solid vs hollow', 'Before / after']);
  const w = mount('before-after', {});
  const panels = w.q('frame').querySelectorAll('.pg-bw-content > svg');
  assert.deepEqual([...panels].map((s) => [s.getAttribute('aria-label'), s.querySelector('rect').getAttribute('fill')]), [['After', '#0f2d2a'], ['Before', '#1e293b']]);
  assert.deepEqual([...w.q('frame').querySelectorAll('.pg-bw-label')].map((l) => l.textContent), ['After', 'Before']);
});

test('author markup passes the sanitiser: script, handlers, script links and documents never reach the page', () => {
  for (const markup of HOSTILE) {
    const w = mount('before-after', { beforeHtml: markup, afterHtml: markup });
    assert.deepEqual(hazards(w.q('frame')), [], markup);
    assert.equal(w.win.hit, undefined, markup);
  }
  // What is harmless stays: the presets' SVG panels and plain HTML.
  const w = mount('before-after', family.presets[0].params);
  assert.deepEqual([...w.q('frame').querySelectorAll('circle')].map((c) => c.getAttribute('r')), ['62', '50', '62']);
  assert.equal(w.q('frame').querySelector('svg text').textContent, 'Tube: 35% material, 58% stiffness');
  const html = mount('before-after', { beforeHtml: '<p class="x"><b>Bold</b> text</p>' });
  assert.equal(html.q('beforeinner').querySelector('.pg-bw-content').innerHTML, '<p class="x"><b>Bold</b> text</p>');
  // Markup that cleans to nothing leaves the plain panel.
  assert.equal(mount('before-after', { afterHtml: '<script>x()</script>' }).root.querySelector('.pg-bw-after svg rect').getAttribute('fill'), '#0f2d2a');
});

// The text rules keep style elements (they run no script), so only what runs script is counted.
test('without a DOM the sanitiser\'s text rules still strip what runs script (and the SVG with it)', () => {
  usePurify(null);
  try {
    for (const markup of HOSTILE) {
      assert.deepEqual(hazards(mount('before-after', { beforeHtml: markup }).q('frame')).filter((h) => h !== 'style'), [], markup);
    }
  } finally {
    usePurify(createDOMPurify(new JSDOM('').window));
  }
});

test('an image overrides the markup on its side, escaped, with the side label as its text; the other side keeps markup', () => {
  const w = mount('before-after', { beforeImg: '/a.jpg?x="1"&y=<2>', beforeHtml: '<p>ignored</p>', afterHtml: '<p>after</p>', beforeLabel: '', afterLabel: 'New' });
  const img = w.q('beforeinner').querySelector('img');
  assert.deepEqual([img.getAttribute('src'), img.getAttribute('alt')], ['/a.jpg?x="1"&y=<2>', 'Before']);
  assert.equal(w.q('beforeinner').textContent.includes('ignored'), false);
  assert.equal(w.root.querySelector('.pg-bw-after p').textContent, 'after');
  assert.equal(w.root.querySelector('.pg-bw-after .pg-bw-label').textContent, 'New');
});

test('dragging sets the wipe from the pointer, pinned at the edges; the range and a resize set it too', () => {
  const w = mount('before-after', {});
  const frame = w.q('frame');
  let width = 400;
  // A frame at x 100 with a 1 px border: its inner box starts at 101.
  frame.getBoundingClientRect = () => ({ left: 100, width: width + 2, top: 0, height: 250, right: 102 + width, bottom: 250 });
  Object.defineProperty(frame, 'clientWidth', { get: () => width });
  Object.defineProperty(frame, 'clientLeft', { get: () => 1 });
  const state = () => [w.q('before').style.width, w.q('handle').style.left, w.text('pctval'), w.q('wipe').value, frame.style.getPropertyValue('--pg-bw-w')];
  const fire = (target, type, x) => {
    const ev = new w.win.MouseEvent(type, { clientX: x, bubbles: true, cancelable: true });
    target.dispatchEvent(ev);
    return ev;
  };
  assert.deepEqual(state().slice(0, 4), ['50%', '50%', '50%', '50']);
  assert.equal(fire(frame, 'pointerdown', 201).defaultPrevented, true);
  assert.deepEqual(state(), ['25%', '25%', '25%', '25', '400px']);
  fire(w.win, 'pointermove', 342);
  assert.deepEqual(state().slice(0, 4), ['60.25%', '60.25%', '60%', '60.25']);
  fire(w.win, 'pointermove', 900);
  assert.deepEqual(state().slice(0, 3), ['100%', '100%', '100%']);
  fire(w.win, 'pointermove', -50);
  assert.equal(w.text('pctval'), '0%');
  fire(w.win, 'pointerup', 0);
  fire(w.win, 'pointermove', 300);
  assert.equal(w.text('pctval'), '0%');
  // Touch: the press is not passive and its default is prevented.
  const touch = new w.win.Event('touchstart', { bubbles: true, cancelable: true });
  Object.defineProperty(touch, 'touches', { value: [{ clientX: 401 }] });
  frame.dispatchEvent(touch);
  assert.deepEqual([touch.defaultPrevented, w.text('pctval')], [true, '75%']);
  fire(w.win, 'touchend', 0);
  w.input(w.q('wipe'), 30);
  assert.equal(w.q('before').style.width, '30%');
  width = 600;
  w.win.dispatchEvent(new w.win.Event('resize'));
  assert.deepEqual(state(), ['30%', '30%', '30%', '30', '600px']);
  // A frame with no width sets 50.
  width = 0;
  fire(frame, 'pointerdown', 10);
  assert.equal(w.text('pctval'), '50%');
});

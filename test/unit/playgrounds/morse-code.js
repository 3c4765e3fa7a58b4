import test from 'node:test';
import assert from 'node:assert/strict';
import family, { MORSE } from '../../../src/lib/playgrounds/morse-code.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

// The International Morse table, written out here on its own.
const TABLE = 'A .- B -... C -.-. D -.. E . F ..-. G --. H .... I .. J .--- K -.- L .-.. M -- N -. O --- P .--. Q --.- R .-. S ... '
  + 'T - U ..- V ...- W .-- X -..- Y -.-- Z --.. 0 ----- 1 .---- 2 ..--- 3 ...-- 4 ....- 5 ..... 6 -.... 7 --... 8 ---.. 9 ----.';

function morse(params, opts) {
  const w = mountPage('morse-code', params, { clock: true, ...opts });
  const say = (s) => w.type(w.role('input'), s);
  // The lamp sampled every 100 ms from now for `ms`: 1 lit, 0 dark.
  const trace = (ms) => {
    let s = '';
    for (let t = 0; t < ms; t += 100) {
      w.clock.tick(t ? 100 : 50);
      s += w.role('lamp').classList.contains('on') ? '1' : '0';
    }
    return s;
  };
  return { ...w, say, trace };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'language' });
  const w = morse(family.presets[1].params);
  assert.equal(w.role('input').getAttribute('placeholder'), 'Try SOS');
  assert.equal(w.text('out'), '…');
});

test('the table: 26 letters and 10 digits, every code distinct; digits run dots then dashes or dashes then dots', () => {
  const want = Object.fromEntries(TABLE.split(' ').reduce((pairs, v, i, all) => (i % 2 ? pairs : [...pairs, [v, all[i + 1]]]), []));
  assert.deepEqual({ ...MORSE }, want);
  assert.equal(new Set(Object.values(MORSE)).size, 36);
  for (let d = 0; d <= 9; d++) {
    const dots = d <= 5 ? d : 0;
    const code = d <= 5 ? '.'.repeat(dots) + '-'.repeat(5 - dots) : '-'.repeat(d - 5) + '.'.repeat(10 - d);
    assert.equal(MORSE[d], d === 0 ? '-----' : code, String(d));
  }
  assert.ok(Object.keys(MORSE).filter((k) => /[A-Z]/.test(k)).every((k) => MORSE[k].length <= 4));
});

test('encoding follows every keystroke: dots and minus-sign dashes, one space between letters, a slash between words', () => {
  const w = morse({ placeholder: '' });
  assert.equal(w.role('input').getAttribute('placeholder'), 'Type a message…');
  const cases = [
    ['SOS', '··· −−− ···'],
    ['sos', '··· −−− ···'],
    ['HI, YOU', '···· ··  /  −·−− −−− ··−'],
    ['0', '−−−−−'],
    ['  a—b!?c  ', '·−  /  −···  /  −·−·'],
    ['café 9', '−·−· ·− ··−·  /  −−−−·'],
    ['?!', '…'],
    ['', '…'],
  ];
  for (const [typed, want] of cases) {
    w.say(typed);
    assert.equal(w.text('out'), want, typed);
  }
  assert.ok(w.role('out').querySelector('.pg-mc-empty'));
});

test('flashing SOS: dots of one unit, dashes of three, gaps of one and three; the button waits for the end', () => {
  const w = morse({ placeholder: 'x' });
  w.say('SOS');
  w.role('go').click();
  assert.equal(w.role('go').disabled, true);
  assert.equal(w.trace(5400), '110011001100000011111100111111001111110000001100110011');
  w.clock.tick(249);
  assert.equal(w.role('go').disabled, true);
  w.clock.tick(1);
  assert.deepEqual([w.role('go').disabled, w.role('lamp').classList.contains('on'), w.clock.pending()], [false, false, 0]);
});

test('flashing: seven units between words; the input is read again at each press; nothing to flash does nothing', () => {
  const w = morse({ placeholder: 'x' });
  w.say('E E');
  w.role('go').click();
  assert.equal(w.trace(1800), '110000000000000011');
  // While disabled the button takes no press; once enabled it flashes the new text from the start.
  w.say('T');
  w.role('go').click();
  w.clock.tick(250);
  assert.equal(w.role('go').disabled, false);
  w.role('go').click();
  assert.equal(w.trace(700), '1111110');
  w.clock.tick(250);
  assert.equal(w.role('go').disabled, false);
  w.say('...');
  w.role('go').click();
  assert.deepEqual([w.role('go').disabled, w.clock.pending()], [false, 0]);
  // Taken off the page mid-flash: everything stops.
  w.say('SOS');
  w.role('go').click();
  w.root.remove();
  w.clock.tick(6000);
  assert.equal(w.clock.pending(), 0);
});

test('reduced motion keeps the text encoding and hides the lamp and its button', () => {
  const w = morse({ placeholder: 'x' }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-mc-reduce'));
  assert.match(w.inst.css, /#w1\.pg-mc-reduce \.pg-mc-go,#w1\.pg-mc-reduce \.pg-mc-lamp\{display:none\}/);
  w.say('ok');
  assert.equal(w.text('out'), '−−− −·−');
  w.role('go').click();
  assert.equal(w.clock.pending(), 0);
});

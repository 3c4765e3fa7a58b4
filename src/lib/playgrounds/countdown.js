// Countdown: days, hours, minutes and seconds to a date, ticking every second in the reader's browser.
import { esc } from './esc.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { objectOf, str, nonBlankOr, rules, titleHtml, titleRule, PAD_JS } from './helpers.js';

const DONE = 'It’s here.';

const paramsSchema = objectOf(['target'], {
  title: { type: 'string', title: 'Optional label above the countdown', 'x-inline': true },
  target: { type: 'string', title: 'Target date or date-time (e.g. 2030-01-01 or 2030-01-01T09:00)' },
  doneText: { type: 'string', title: 'Text shown once the date arrives', default: DONE },
});

const presets = [
  { name: 'Countdown to 2030', params: { title: 'Countdown to 2030', target: '2030-01-01', doneText: 'Welcome to the 2030s.' } },
  { name: 'New Year', params: { title: 'Until New Year’s Day 2027', target: '2027-01-01', doneText: 'Happy New Year!' } },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'cd'),
    r('.pg-cd-grid', 'display:grid;grid-template-columns:repeat(4,1fr);gap:.6rem;text-align:center'),
    r('.pg-cd-grid[hidden]', 'display:none'),
    r('.pg-cd-cell', 'border:1px solid var(--line,#23304a);border-radius:12px;padding:.6rem .3rem;background:rgba(140,160,200,.05)'),
    r('.pg-cd-num', 'display:block;font-size:clamp(1.6rem,7vw,2.6rem);font-weight:700;line-height:1.1;font-variant-numeric:tabular-nums;color:#22d3ee'),
    r('.pg-cd-lab', 'display:block;margin-top:.2rem;font-size:.72rem;letter-spacing:.06em;text-transform:uppercase;color:var(--ink-faint,#717d99)'),
    r('.pg-cd-done', 'margin-top:.6rem;font-size:1.3rem;font-weight:700;color:#2dd4bf'),
  ].join('\n');
}

// A date-only target is the reader's own midnight; anything else goes to the platform's parser.
const SCRIPT = [
  LIFECYCLE_SCRIPT,
  PAD_JS,
  "var stage=$('[data-target]'),grid=$('[data-role=\"grid\"]'),done=$('[data-role=\"done\"]');",
  'if(!stage||!grid||!done)return;',
  "var cells={days:$('[data-role=\"days\"]'),hours:$('[data-role=\"hours\"]'),mins:$('[data-role=\"mins\"]'),secs:$('[data-role=\"secs\"]')};",
  'function parseTarget(s){',
  'var m=/^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$/.exec(s);',
  'if(!m)return Date.parse(s);',
  'var y=Number(m[1]),mo=Number(m[2])-1,d=Number(m[3]),t=new Date(2000,0,1);',
  't.setFullYear(y,mo,d);t.setHours(0,0,0,0);',
  'return t.getFullYear()===y&&t.getMonth()===mo&&t.getDate()===d?t.getTime():NaN;}',
  "var at=parseTarget(stage.getAttribute('data-target')||''),timer=null;",
  "if(isNaN(at)){done.textContent='Set a target date';done.hidden=false;return;}",
  'function finish(){grid.hidden=true;done.textContent=stage.getAttribute(\'data-done\')||\'\';done.hidden=false;',
  'if(timer){life.cancel(timer);timer=null;}}',
  'function tick(){var diff=at-new Date().getTime();',
  'if(diff<=0){finish();return false;}',
  'var s=Math.floor(diff/1000);',
  'cells.days.textContent=String(Math.floor(s/86400));cells.hours.textContent=pad2(Math.floor(s/3600)%24);',
  'cells.mins.textContent=pad2(Math.floor(s/60)%60);cells.secs.textContent=pad2(s%60);return true;}',
  'if(tick())timer=life.every(tick,1000);',
].join('\n');

const cell = (role, label) => '<div class="pg-cd-cell"><b class="pg-readout pg-cd-num" data-role="' + role + '">–</b>'
  + '<span class="pg-cd-lab">' + label + '</span></div>';

function build(params, id) {
  const p = params || {};
  const target = typeof p.target === 'number' ? String(p.target) : str(p.target);
  const html = '<div class="pg-stage" data-target="' + esc(target) + '" data-done="' + esc(nonBlankOr(p.doneText, DONE)) + '">'
    + titleHtml('cd', p.title)
    + '<div class="pg-cd-grid" data-role="grid">'
    + cell('days', 'Days') + cell('hours', 'Hours') + cell('mins', 'Minutes') + cell('secs', 'Seconds')
    + '</div>'
    + '<div class="pg-cd-done" data-role="done" aria-live="polite" hidden></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'countdown',
  name: 'Countdown',
  category: 'data',
  description: 'A live countdown to a future date, ticking down days, hours, minutes and seconds.',
  paramsSchema,
  presets,
  build,
});

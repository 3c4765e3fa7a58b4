// Timeline: drag along the years; the nearest event is shown and its dot marked.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { str, list, isRecord, asText, toNum, objectOf, listOf, TEXT, rules, rootRule, textDiv } from './helpers.js';

// Events with a finite year (rounded), sorted by year (stable), the first twelve of that order.
export function timelineEvents(events) {
  return list(events)
    .filter((e) => isRecord(e) && !Number.isNaN(toNum(e.year)))
    .map((e) => ({ year: Math.round(toNum(e.year)), label: asText(e.label), note: asText(e.note) }))
    .map((e, i) => ({ e, i }))
    .sort((a, b) => a.e.year - b.e.year || a.i - b.i)
    .map(({ e }) => e)
    .slice(0, 12);
}

const paramsSchema = objectOf(['events'], {
  title: TEXT,
  caption: TEXT,
  events: listOf(objectOf(['year', 'label'], { year: { type: 'number' }, label: TEXT, note: TEXT }), 2, 12),
});

const ev = (year, label, note) => ({ year, label, note });

const presets = [
  {
    name: 'A short history of flight',
    params: {
      title: 'A short history of flight',
      caption: 'Drag the slider or tap a dot.',
      events: [
        ev(1783, 'First crewed balloon flight', 'Pilâtre de Rozier and the Marquis d\'Arlandes cross Paris in a Montgolfier hot-air balloon.'),
        ev(1853, 'Cayley\'s glider carries a man', 'George Cayley\'s coachman is flown across a valley at Brompton Dale in Yorkshire.'),
        ev(1903, 'The Wright Flyer', 'At Kitty Hawk, Orville Wright makes the first powered, controlled aeroplane flight: 12 seconds, 37 metres.'),
        ev(1927, 'Lindbergh crosses the Atlantic alone', 'Charles Lindbergh flies non-stop from New York to Paris in 33½ hours.'),
        ev(1947, 'Faster than sound', 'Chuck Yeager breaks the sound barrier in the Bell X-1.'),
        ev(1969, 'Concorde and the jumbo jet fly', 'Concorde and the Boeing 747 both make their first flights.'),
      ],
    },
  },
  {
    name: 'The personal computer',
    params: {
      title: 'The personal computer',
      caption: 'Years are of the machine\'s launch.',
      events: [
        ev(1975, 'Altair 8800', 'A build-it-yourself kit sold by mail order; it inspired the founding of Microsoft.'),
        ev(1977, 'Apple II, PET and TRS-80', 'The first ready-made home computers go on sale in the same year.'),
        ev(1981, 'IBM PC', 'Its open design becomes the standard that most later PCs copy.'),
        ev(1984, 'Apple Macintosh', 'A mouse and a graphical desktop reach a mass market.'),
        ev(1995, 'Windows 95', 'The Start button and the taskbar arrive.'),
        ev(2007, 'iPhone', 'A computer in the pocket, run by touch.'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-tl-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-tl-track', 'position:relative;height:64px;margin:0 10px'),
    r('.pg-tl-axis', 'position:absolute;left:0;right:0;top:31px;height:2px;opacity:.65;background:linear-gradient(90deg,#2dd4bf,#22d3ee,#818cf8)'),
    r('.pg-tl-marker', 'position:absolute;top:32px;left:0;width:16px;height:16px;margin:-8px 0 0 -8px;border-radius:50%;background:#fbbf24;'
      + 'box-shadow:0 0 0 6px rgba(251,191,36,.2);transition:left .25s ease;pointer-events:none'),
    r('.pg-tl-dot', 'position:absolute;top:32px;width:13px;height:13px;min-height:0;margin:-6.5px 0 0 -6.5px;padding:0;border-radius:50%;'
      + 'background:#22d3ee;border:2px solid #0b1220;cursor:pointer'),
    r('.pg-tl-dot:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-tl-dot span', 'position:absolute;bottom:15px;left:50%;transform:translateX(-50%);font-size:.68rem;color:var(--ink-faint,#717d99);white-space:nowrap'),
    r('.pg-tl-dot.active', 'background:#818cf8'),
    r('.pg-tl-dot.active span', 'color:#818cf8'),
    r('.pg-tl-field', 'display:flex;flex-direction:column;gap:.3rem;margin-top:.4rem'),
    r('.pg-tl-field input', 'width:100%;accent-color:#22d3ee'),
    r('.pg-readout', 'min-height:2.6rem;margin-top:.7rem;color:var(--ink,#e9eef8)'),
    r('.pg-tl-year', 'color:#fbbf24;font-weight:700'),
    r('.pg-tl-label', 'font-weight:600'),
    r('.pg-tl-note', 'display:block;color:var(--ink-dim,#cdd6e6);font-size:.9rem;margin-top:.2rem'),
    r('.pg-tl-caption', 'font-size:.8rem;color:var(--ink-dim,#9fb3c8);margin-top:.6rem'),
    rootRule(id, 'pg-tl-reduce', '.pg-tl-marker', 'transition:none'),
  ].join('\n');
}

function script(events, min, span) {
  return [
    'var EVENTS=' + scriptJson(events) + ',MIN=' + min + ',SPAN=' + span + ';',
    'var marker=$(\'[data-role="marker"]\'),yearOut=$(\'[data-role="yearout"]\'),slider=$(\'[data-role="slider"]\'),out=$(\'[data-role="readout"]\'),',
    'dots=$$(\'[data-role="dot"]\');',
    'if(!EVENTS.length||!marker||!yearOut||!slider||!out)return;',
    "if(reduced)root.classList.add('pg-tl-reduce');",
    'function el(tag,cls,text){var e=document.createElement(tag);e.className=cls;e.textContent=text;return e;}',
    'function show(y){',
    "marker.style.left=((y-MIN)/SPAN*100)+'%';yearOut.textContent=String(y);",
    'var best=0;for(var i=1;i<EVENTS.length;i++)if(Math.abs(EVENTS[i].year-y)<Math.abs(EVENTS[best].year-y))best=i;',
    "var e=EVENTS[best];out.innerHTML='';out.appendChild(el('span','pg-tl-year',String(e.year)));out.appendChild(document.createTextNode(' '));",
    "out.appendChild(el('span','pg-tl-label',e.label));if(e.note)out.appendChild(el('span','pg-tl-note',e.note));",
    "dots.forEach(function(d){d.classList[Number(d.getAttribute('data-i'))===best?'add':'remove']('active');});",
    '}',
    "slider.addEventListener('input',function(){show(Number(slider.value));});",
    "dots.forEach(function(d){d.addEventListener('click',function(){slider.value=d.getAttribute('data-year');show(Number(slider.value));});});",
    'show(MIN);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const events = timelineEvents(p.events);
  const min = events.length ? events[0].year : 0;
  const max = events.length ? events[events.length - 1].year : 0;
  const span = max - min || 1;
  const pos = (y) => Number((((y - min) / span) * 100).toFixed(3));
  const html = '<div class="pg-stage">'
    + textDiv('pg-tl-title', str(p.title))
    + '<div class="pg-tl-track"><div class="pg-tl-axis"></div>'
    + events.map((e, i) => '<button type="button" class="pg-tl-dot" data-role="dot" data-i="' + i + '" data-year="' + e.year + '" style="left:' + pos(e.year) + '%"'
      + ' aria-label="' + esc(e.year + ': ' + e.label) + '"><span aria-hidden="true">' + e.year + '</span></button>').join('')
    + '<div class="pg-tl-marker" data-role="marker"></div></div>'
    + '<div class="pg-controls"><label class="pg-field pg-tl-field"><span><b>Year</b> <span data-role="yearout">' + min + '</span></span>'
    + '<input type="range" data-role="slider" min="' + min + '" max="' + max + '" step="1" value="' + min + '" aria-label="Year"></label></div>'
    + '<div class="pg-readout" data-role="readout" aria-live="polite"></div>'
    + textDiv('pg-tl-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(events, min, span) };
}

export default Object.freeze({
  id: 'timeline-scrubber',
  name: 'Timeline',
  category: 'history',
  description: 'Drag along a timeline to land on each moment in turn.',
  paramsSchema,
  presets,
  build,
});

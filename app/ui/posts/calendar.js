// The Posts page's calendar: a Monday-first month grid (wide) or an agenda (narrow), the day panel and the month picker.
import * as PC from '../../../src/core/postCalendar.js';
import * as PL from '../../../src/core/postList.js';

export const CAL_CSS = `
.cal-head{display:flex;align-items:center;gap:6px;flex-wrap:wrap;position:relative}
.cal-head .btn.sm{min-width:40px}
#calMonthBtn{font:700 17px var(--font-display);min-width:170px}
.cal-legend{display:flex;gap:12px;margin-left:auto;font-size:13px;color:var(--mut)}
.cal-dot{display:inline-block;width:9px;height:9px;border-radius:50%;flex:none}
.cal-dot.live{background:#34d399}.cal-dot.draft{background:#fbbf24}.cal-dot.scheduled{background:#818cf8}
.cal-legend span{display:inline-flex;align-items:center;gap:5px}
.cal-picker{position:absolute;top:100%;left:40px;z-index:5;margin-top:6px;padding:10px;width:240px;display:flex;flex-direction:column;gap:8px}
.cal-picker-y{display:flex;align-items:center;justify-content:space-between;font:700 15px var(--font-display)}
.cal-picker-m{display:grid;grid-template-columns:repeat(3,1fr);gap:6px}
.cal-picker-m button{min-height:36px;border-radius:10px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);cursor:pointer;font:600 13px var(--font-display)}
.cal-picker-m button[aria-pressed=true]{background:var(--grad-pub);border-color:transparent;color:var(--on-grad)}
.cal-grid{display:none;grid-template-columns:repeat(7,minmax(0,1fr));gap:4px;margin-top:10px}
.cal-wd{font:700 11px var(--font-display);letter-spacing:.06em;text-transform:uppercase;color:var(--mut);text-align:center;padding:4px 0}
.cal-cell{position:relative;min-height:96px;padding:6px;border:1.5px solid var(--line);border-radius:10px;background:var(--surface);display:flex;flex-direction:column;gap:3px;cursor:pointer;min-width:0}
.cal-cell.out{background:transparent;border-style:dashed}
.cal-cell.out .cal-num{color:var(--mut)}
.cal-sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
.cal-cell.today{border-color:var(--acc)}
.cal-cell.selected{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 14%,var(--surface))}
.cal-cell:focus-visible,.cal-aday:focus-visible{outline:2px solid var(--acc);outline-offset:2px}
.cal-num{font:700 13px var(--font-display);color:var(--ink)}
.cal-chip{display:flex;align-items:center;gap:5px;width:100%;min-width:0;border:0;background:var(--surface-2);border-radius:6px;padding:2px 5px;font-size:12px;color:var(--ink);cursor:pointer;text-align:left}
.cal-chip span.t{overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.cal-more{font-size:12px;color:var(--mut)}
.cal-agenda{display:flex;flex-direction:column;gap:10px;margin-top:10px}
.cal-aday{padding:10px 12px;border:1.5px solid var(--line);border-radius:12px;background:var(--surface);cursor:pointer}
.cal-aday.selected{border-color:var(--acc);background:color-mix(in srgb,var(--acc) 14%,var(--surface))}
.cal-aday h3{margin:0 0 6px;font:700 14px var(--font-display)}
.cal-arow{display:flex;align-items:center;gap:8px;width:100%;min-height:40px;border:0;background:none;color:var(--ink);font-size:14px;cursor:pointer;text-align:left;padding:4px 0}
.cal-arow .t{flex:1;min-width:0;overflow-wrap:anywhere}
.cal-arow .n{color:var(--mut);font-size:13px}
.cal-panel{margin-top:12px}
.cal-panel h3{margin:0;font:700 16px var(--font-display)}
@media (min-width:560px){.cal-grid{display:grid}.cal-agenda{display:none}}
`;

export function makeCalendar(ctx, posts, editorFn) {
  const { doc, win, esc, toast } = ctx;
  const C = win.__studioCalendar || PC;
  const $ = (id) => doc.getElementById(id);
  const ls = win.localStorage;
  const cal = { view: PL.readView(ls), ym: C.monthOf(new Date()), selectedISO: null, pickerYear: null, pickerOpen: false };
  const wrap = $('postsCalWrap');

  wrap.innerHTML = '<div class="cal-head">'
    + '<button type="button" class="btn sm ghost" id="calPrev" aria-label="Previous month">‹</button>'
    + '<button type="button" class="btn sm ghost" id="calMonthBtn" aria-haspopup="dialog" aria-expanded="false" aria-controls="calPicker"></button>'
    + '<button type="button" class="btn sm ghost" id="calNext" aria-label="Next month">›</button>'
    + '<button type="button" class="btn sm ghost" id="calToday">Today</button>'
    + '<div class="cal-legend" aria-label="Legend"><span><i class="cal-dot live"></i>Live</span><span><i class="cal-dot scheduled"></i>Scheduled</span><span><i class="cal-dot draft"></i>Draft</span></div>'
    + '<div class="cal-picker card" id="calPicker" role="dialog" aria-label="Pick a month" hidden></div>'
    + '</div><div class="cal-grid" id="calGrid" role="grid" aria-label="Month"></div><div class="cal-agenda" id="calAgenda"></div>'
    + '<div class="cal-panel card" id="calDayPanel" hidden></div>';

  const name = (p) => PL.rowTitle(p);
  const statusOf = (p) => PC.classifyPost(p);
  const dot = (p) => '<i class="cal-dot ' + statusOf(p) + '" aria-hidden="true"></i>';
  const active = () => cal.view === 'calendar';

  function agendaRow(p) {
    return '<button type="button" class="cal-arow" data-open="' + esc(p.slug) + '">' + dot(p)
      + '<span class="t">' + esc(name(p)) + '</span><span class="n">' + esc(C.agendaNote(p)) + '</span></button>';
  }

  function renderGrid(byDay, today) {
    const cells = C.buildMonthGrid(cal.ym.year, cal.ym.month, today);
    const head = '<div class="cal-wd" role="columnheader">' + C.WEEKDAYS.join('</div><div class="cal-wd" role="columnheader">') + '</div>';
    const body = cells.map((c) => {
      const list = C.postsForDay(byDay, c.iso);
      const chips = C.cellChips(list);
      const cls = ['cal-cell', c.inMonth ? '' : 'out', c.isToday ? 'today' : '', cal.selectedISO === c.iso ? 'selected' : ''].filter(Boolean).join(' ');
      return '<div class="' + cls + '" role="gridcell" tabindex="0" data-day="' + c.iso + '"'
        + ' aria-selected="' + (cal.selectedISO === c.iso) + '"' + (c.isToday ? ' aria-current="date"' : '') + '>'
        + '<span class="cal-num" aria-hidden="true">' + c.day + '</span><span class="cal-sr">' + esc(C.cellLabel(c.iso, list.length)) + '</span>'
        + chips.shown.map((p) => '<button type="button" class="cal-chip" data-open="' + esc(p.slug) + '" title="' + esc(C.chipTooltip(p)) + '">' + dot(p)
          + '<span class="t">' + esc(name(p)) + '</span></button>').join('')
        + (chips.more ? '<span class="cal-more">' + esc(chips.more) + '</span>' : '') + '</div>';
    });
    // rows of seven for the grid role
    const rows = [];
    for (let i = 0; i < body.length; i += 7) rows.push('<div role="row" style="display:contents">' + body.slice(i, i + 7).join('') + '</div>');
    $('calGrid').innerHTML = '<div role="row" style="display:contents">' + head + '</div>' + rows.join('');
  }

  function renderAgenda(byDay, today) {
    const days = C.agendaForMonth(byDay, cal.ym.year, cal.ym.month);
    if (!days.length) {
      $('calAgenda').innerHTML = '<div class="empty-state"><p>No posts this month</p><p>Nothing scheduled or published in this month. Use ‹ and › to look at another one.</p></div>';
      return;
    }
    const fmt = new Intl.DateTimeFormat(undefined, { weekday: 'short', day: 'numeric', month: 'short' });
    $('calAgenda').innerHTML = days.map((d) => {
      const [y, m, dd] = d.iso.split('-').map(Number);
      const label = fmt.format(new Date(y, m - 1, dd, 12)) + (d.iso === today ? ' · Today' : '');
      return '<section class="cal-aday' + (cal.selectedISO === d.iso ? ' selected' : '') + '" data-day="' + d.iso + '" tabindex="0" aria-label="' + esc(label) + '">'
        + '<h3>' + esc(label) + '</h3>' + d.posts.map(agendaRow).join('') + '</section>';
    }).join('');
  }

  function renderPanel(byDay) {
    const panel = $('calDayPanel');
    if (!cal.selectedISO) {
      panel.hidden = true;
      panel.innerHTML = '';
      return;
    }
    const list = C.postsForDay(byDay, cal.selectedISO);
    const h = C.dayPanelHeading(cal.selectedISO, list.length);
    panel.hidden = false;
    panel.innerHTML = '<h3>' + esc(h.heading) + '</h3>' + (h.count ? '<p class="sub">' + esc(h.count) + '</p>' : '')
      + (list.length ? list.map(agendaRow).join('') : '<p class="sub">No posts yet —</p>')
      + '<button type="button" class="btn sm" id="calNewOnDay"><svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg> New post on this day</button>';
  }

  function renderPicker() {
    const p = $('calPicker');
    const btn = $('calMonthBtn');
    btn.setAttribute('aria-expanded', String(cal.pickerOpen));
    p.hidden = !cal.pickerOpen;
    if (!cal.pickerOpen) return;
    const arrows = C.pickerArrows(cal.pickerYear);
    p.innerHTML = '<div class="cal-picker-y"><button type="button" class="btn sm ghost" data-py="-1" aria-label="Previous year"' + (arrows.prevDisabled ? ' disabled' : '') + '>‹</button>'
      + '<span aria-live="polite">' + cal.pickerYear + '</span>'
      + '<button type="button" class="btn sm ghost" data-py="1" aria-label="Next year"' + (arrows.nextDisabled ? ' disabled' : '') + '>›</button></div>'
      + '<div class="cal-picker-m">' + C.MONTHS_SHORT.map((m, i) => '<button type="button" data-pm="' + i + '" aria-pressed="'
        + (cal.pickerYear === cal.ym.year && i === cal.ym.month) + '">' + m + '</button>').join('') + '</div>';
  }

  function renderPostCalendar() {
    if (!active()) return;
    $('calMonthBtn').textContent = C.monthLabel(cal.ym);
    if (cal.pickerOpen) renderPicker();
    const byDay = C.bucketPostsByDay(posts());
    const today = C.toISODate(new Date());
    renderGrid(byDay, today);
    renderAgenda(byDay, today);
    renderPanel(byDay);
  }

  function setPostsView(view) {
    cal.view = PL.saveView(ls, view);
    $('postsListWrap').hidden = active();
    wrap.hidden = !active();
    for (const b of $('postViewToggle').querySelectorAll('button')) {
      const on = b.dataset.view === cal.view;
      b.classList.toggle('on', on);
      b.setAttribute('aria-pressed', String(on));
    }
    if (active()) renderPostCalendar();
    else setPicker(false);
  }

  function setPicker(open) {
    cal.pickerOpen = open;
    if (open) cal.pickerYear = cal.ym.year;
    renderPicker();
  }

  function goMonth(ym) {
    cal.ym = ym;
    cal.selectedISO = null;
    cal.pickerOpen = false;
    renderPicker();
    renderPostCalendar();
  }

  function selectDay(iso) {
    cal.selectedISO = C.toggleDay(cal.selectedISO, iso);
    renderPostCalendar();
    doc.querySelector('#postsCalWrap [data-day="' + iso + '"]:not([hidden])')?.focus?.();
  }

  async function newPostOnDay(iso) {
    const start = await editorFn('startNewPost');
    if (!start) return;
    await start();
    const at = C.noonPublishAt(iso, new Date());
    if (!at) return;
    if (win.meta) win.meta.publishAt = at;
    // the schedule panel needs a title first: it opens when one is there, and offers this noon
    if (String(win.meta?.title || '').trim()) win.openSchedule?.();
    toast('New post — pick a title, then confirm the schedule for this day.');
  }

  wrap.addEventListener('click', (e) => {
    const open = e.target.closest('[data-open]');
    if (open) {
      editorFn('openBlockEditor').then((fn) => fn?.(open.dataset.open));
      return;
    }
    if (e.target.closest('#calNewOnDay')) {
      newPostOnDay(cal.selectedISO);
      return;
    }
    const py = e.target.closest('[data-py]');
    if (py) {
      cal.pickerYear = C.pickerStep(cal.pickerYear, Number(py.dataset.py));
      renderPicker();
      return;
    }
    const pm = e.target.closest('[data-pm]');
    if (pm) {
      goMonth(C.setMonthYear(cal.pickerYear, Number(pm.dataset.pm)));
      $('calMonthBtn').focus();
      return;
    }
    const day = e.target.closest('[data-day]');
    if (day) selectDay(day.dataset.day);
  });
  wrap.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && cal.pickerOpen) {
      e.stopPropagation();
      setPicker(false);
      $('calMonthBtn').focus();
      return;
    }
    if ((e.key === 'Enter' || e.key === ' ') && e.target.matches('[data-day]')) {
      e.preventDefault();
      selectDay(e.target.dataset.day);
    }
  });
  doc.addEventListener('click', (e) => {
    if (cal.pickerOpen && !e.target.closest('#calPicker, #calMonthBtn')) setPicker(false);
  });
  $('calMonthBtn').addEventListener('click', () => setPicker(!cal.pickerOpen));
  $('calPrev').addEventListener('click', () => goMonth(C.prevMonth(cal.ym)));
  $('calNext').addEventListener('click', () => goMonth(C.nextMonth(cal.ym)));
  $('calToday').addEventListener('click', () => goMonth(C.monthOf(new Date())));
  $('postViewToggle').addEventListener('click', (e) => {
    const b = e.target.closest('[data-view]');
    if (b) setPostsView(b.dataset.view);
  });

  setPostsView(cal.view);
  return { cal, renderPostCalendar, setPostsView, newPostOnDay };
}

// Dataset explorer: search, filter by category, sort and chart a small inline dataset.
import { gridProps, gridOf, tableHtml, tableRules, searchRules, TABLE_JS } from './table.js';
import { objectOf, rules, toNum } from './helpers.js';

const MAX_COLS = 8;
const MAX_ROWS = 100;
const MAX_BARS = 30;

// Label, category and value columns inside the grid's columns: text falls back to the default,
// and a category or value column outside the columns counts as none (-1).
export function columnsOf(p, width) {
  const idx = (v, d) => (Number.isInteger(toNum(v)) ? toNum(v) : d);
  const inside = (i) => (i >= 0 && i < width ? i : -1);
  const value = inside(idx(p.valueColumn, 2));
  return {
    label: Math.max(0, Math.min(width - 1, idx(p.labelColumn, 0))),
    category: inside(idx(p.categoryColumn, 1)),
    value,
    view: p.initialView === 'bars' && value >= 0 ? 'bars' : 'table',
  };
}

const paramsSchema = objectOf(['columns', 'rows'], {
  ...gridProps('Column names', MAX_COLS, 'Rows (one value per column)', MAX_ROWS, { minItems: 2, maxItems: MAX_COLS }),
  labelColumn: { type: 'integer', title: 'Label column number (0-based)', default: 0, minimum: 0, maximum: 7 },
  categoryColumn: { type: 'integer', title: 'Category filter column (-1 for none)', default: 1, minimum: -1, maximum: 7 },
  valueColumn: { type: 'integer', title: 'Numeric chart column (-1 for table only)', default: 2, minimum: -1, maximum: 7 },
  initialView: { type: 'string', title: 'Initial view', enum: ['table', 'bars'], default: 'table', 'x-control': 'segmented' },
});

const presets = [
  {
    name: 'City weekend comparison',
    params: {
      title: 'Six cities for a weekend away',
      subtitle: 'Direct flights from London',
      columns: ['City', 'Region', 'Flight from London (hours)', 'Currency', 'Known for'],
      rows: [
        ['Paris', 'Western Europe', '1.3', 'Euro', 'The Louvre and pavement cafés'],
        ['Amsterdam', 'Western Europe', '1.3', 'Euro', 'Canals and the Rijksmuseum'],
        ['Barcelona', 'Southern Europe', '2.2', 'Euro', 'Gaudí’s buildings and the beach'],
        ['Lisbon', 'Southern Europe', '2.7', 'Euro', 'Hillside trams and custard tarts'],
        ['Copenhagen', 'Northern Europe', '1.8', 'Danish krone', 'Tivoli Gardens and cycling'],
        ['Stockholm', 'Northern Europe', '2.4', 'Swedish krona', 'Gamla Stan and the Vasa Museum'],
      ],
      labelColumn: 0, categoryColumn: 1, valueColumn: 2, initialView: 'table',
      caption: 'Typical scheduled flight times; allow for getting to and from the airports.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-de-tools', 'display:grid;grid-template-columns:1fr auto auto;gap:.5rem;align-items:center;margin:0 0 .6rem'),
    searchRules(r, '.pg-de-search'),
    r('.pg-de-cat', 'min-height:44px;font-size:16px;padding:.4rem .6rem;border-radius:10px;border:1px solid var(--line,#23304a);'
      + 'background:var(--pg-bg,#0d1322);color:var(--ink,#e9eef8)'),
    r('.pg-de-cat[hidden],.pg-de-view[hidden],[data-role="tableview"][hidden],[data-role="bars"][hidden]', 'display:none'),
    r('.pg-de-views', 'display:flex;border:1px solid var(--line,#23304a);border-radius:999px;overflow:hidden'),
    r('.pg-de-view', 'all:unset;cursor:pointer;min-height:44px;padding:0 .9rem;font-size:.85rem;font-weight:600;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-de-view.is-on', 'background:rgba(34,211,238,.14);color:#22d3ee'),
    r('.pg-de-view:focus-visible', 'outline:2px solid #22d3ee;outline-offset:-2px'),
    ...tableRules(r, 'de'),
    r('.pg-de-bars', 'display:grid;gap:.45rem'),
    r('.pg-de-bar', 'display:grid;grid-template-columns:minmax(6rem,28%) 1fr auto;gap:.6rem;align-items:center;font-size:.85rem'),
    r('.pg-de-name', 'overflow:hidden;text-overflow:ellipsis;white-space:nowrap;color:var(--ink,#e9eef8)'),
    r('.pg-de-track', 'height:14px;border-radius:999px;background:rgba(140,160,200,.12);overflow:hidden'),
    r('.pg-de-fill', 'display:block;height:100%;border-radius:999px;background:linear-gradient(90deg,#2dd4bf,#22d3ee)'),
    r('.pg-de-val', 'font-variant-numeric:tabular-nums;color:var(--ink-dim,#9fb3c8)'),
    r('.pg-de-count', 'margin-top:.5rem;font-size:.8rem'),
    '@media (max-width:620px){',
    r('.pg-de-tools', 'grid-template-columns:1fr 1fr'),
    r('.pg-de-search', 'grid-column:1 / -1'),
    r('.pg-de-bar', 'grid-template-columns:1fr auto'),
    r('.pg-de-track', 'grid-column:1 / -1;grid-row:2'),
    '}',
  ].join('\n');
}

function script(c) {
  return [
    TABLE_JS,
    'var LABEL=' + c.label + ',CAT=' + c.category + ',VAL=' + c.value + ",VIEW='" + c.view + "';",
    "var tbody=$('[data-role=\"body\"]'),count=$('[data-role=\"count\"]'),search=$('[data-role=\"search\"]'),cat=$('[data-role=\"category\"]');",
    "var tableView=$('[data-role=\"tableview\"]'),bars=$('[data-role=\"bars\"]'),views=$$('[data-view]'),ths=$$('[data-role=\"th\"]');",
    'if(!tbody||!count||!tableView||!bars)return;',
    'var G=gridFrom(CONFIG.columns,CONFIG.rows,' + MAX_COLS + ',' + MAX_ROWS + ');',
    "var state={col:-1,dir:1},view=VIEW,query='',pick='';",
    'if(cat){if(CAT<0)cat.hidden=true;else{var seen={},opts=[];',
    "G.rows.forEach(function(r){var v=r[CAT];if(v!==''&&!Object.prototype.hasOwnProperty.call(seen,v)){seen[v]=1;opts.push(v);}});",
    "opts.sort(textCmp).forEach(function(v){var o=document.createElement('option');o.value=v;o.textContent=v;cat.appendChild(o);});}}",
    "views.forEach(function(b){if(b.getAttribute('data-view')==='bars'&&VAL<0)b.hidden=true;});",
    'function num(c){var n=parseFloat(c);return isFinite(n)?n:NaN;}',
    'function cmp(a,b){var x=num(a[state.col]),y=num(b[state.col]);return isNaN(x)||isNaN(y)?textCmp(a[state.col],b[state.col]):x-y;}',
    'function paintBars(rows){var max=0,h=\'\';rows.forEach(function(r){var v=num(r[VAL]);if(v>max)max=v;});',
    'rows.slice(0,' + MAX_BARS + ').forEach(function(r){var v=num(r[VAL]),w=max>0&&v>0?Math.min(100,v/max*100):0,',
    "name=r[LABEL]||'Row',raw=r[VAL]||'0';",
    "h+='<div class=\"pg-de-bar\" role=\"img\" aria-label=\"'+escHtml(name+': '+raw)+'\"><span class=\"pg-de-name\">'+escHtml(name)+'</span>'",
    "+'<span class=\"pg-de-track\"><span class=\"pg-de-fill\" style=\"width:'+(Math.round(w*10)/10)+'%\"></span></span>'",
    "+'<span class=\"pg-de-val\">'+escHtml(raw)+'</span></div>';});bars.innerHTML=h;}",
    'function paint(){',
    'var shown=G.rows.filter(function(r){return (!pick||r[CAT]===pick)&&matches(r,query);});',
    'if(state.col>=0)shown=sortBy(shown,cmp,state.dir);',
    "tableView.hidden=view!=='table';bars.hidden=view!=='bars';",
    "if(view==='bars')paintBars(shown);else paintBody(tbody,shown);",
    "views.forEach(function(b){var on=b.getAttribute('data-view')===view;b.classList.toggle('is-on',on);b.setAttribute('aria-pressed',on?'true':'false');});",
    "count.textContent=shown.length+' of '+G.rows.length+' rows'+(view==='bars'&&shown.length>" + MAX_BARS + "?' · first " + MAX_BARS + " charted':'');}",
    'sortHeads(ths,state,paint);',
    "if(search)search.addEventListener('input',function(){query=search.value;paint();});",
    "if(cat)cat.addEventListener('change',function(){pick=CAT<0?'':cat.value;paint();});",
    "views.forEach(function(b){b.addEventListener('click',function(){var v=b.getAttribute('data-view');if(v==='bars'&&VAL<0)return;view=v;paint();});});",
    'paint();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const { cols, rows } = gridOf(p.columns, p.rows, MAX_COLS, MAX_ROWS);
  const c = columnsOf(p, cols.length);
  const viewButton = (v, label) => '<button type="button" class="pg-de-view' + (c.view === v ? ' is-on' : '') + '" data-view="' + v + '"'
    + ' aria-pressed="' + (c.view === v) + '"' + (v === 'bars' && c.value < 0 ? ' hidden' : '') + '>' + label + '</button>';
  const html = '<div class="pg-stage">'
    + '<div class="pg-de-tools">'
    + '<input type="search" class="pg-de-search" data-role="search" placeholder="Search rows…" aria-label="Search dataset">'
    + '<select class="pg-de-cat" data-role="category" aria-label="Filter category"' + (c.category < 0 ? ' hidden' : '') + '>'
    + '<option value="">All categories</option></select>'
    + '<div class="pg-de-views" role="group" aria-label="Dataset view">' + viewButton('table', 'Table') + viewButton('bars', 'Bars') + '</div>'
    + '</div>'
    + '<div data-role="tableview">' + tableHtml('de', cols, rows) + '</div>'
    + '<div class="pg-de-bars" data-role="bars" hidden></div>'
    + '<div class="pg-readout pg-de-count" data-role="count" aria-live="polite">' + rows.length + ' of ' + rows.length + ' rows</div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(c) };
}

export default Object.freeze({
  id: 'dataset-explorer',
  name: 'Dataset explorer',
  category: 'data',
  description: 'Search, filter, sort and chart a small inline dataset. For comparisons, ranked lists and evidence-led posts.',
  paramsSchema,
  presets,
  build,
});

// Sortable table: click a heading to sort (numbers numerically), type to filter the rows live.
import { gridProps, gridOf, tableHtml, tableRules, searchRules, TABLE_JS } from './table.js';
import { objectOf, rules } from './helpers.js';

const MAX_COLS = 6;
const MAX_ROWS = 30;

const paramsSchema = objectOf(['columns', 'rows'], {
  ...gridProps('Column headings', MAX_COLS, 'Rows (one cell per column)', MAX_ROWS),
  filterable: { type: 'boolean', title: 'Show a filter box above the table', default: true },
});

const presets = [
  {
    name: 'Coffee brewing methods',
    params: {
      title: 'Four ways to brew coffee',
      columns: ['Method', 'Grind', 'Brew time (min)', 'Water (°C)'],
      rows: [
        ['Espresso', 'Fine', '0.5', '93'],
        ['French press', 'Coarse', '4', '94'],
        ['Pour-over', 'Medium-fine', '3', '94'],
        ['Cold brew', 'Coarse', '720', '20'],
      ],
      filterable: true,
      caption: 'Typical starting points; cold brew steeps for 12 hours or more at room temperature.',
    },
  },
  {
    name: 'Comparison grid',
    params: {
      title: 'Three planets side by side',
      columns: ['Planet', 'Diameter (km)', 'Day length (hours)', 'Distance from the Sun (AU)'],
      rows: [
        ['Earth', '12742', '24', '1.00'],
        ['Mars', '6779', '24.6', '1.52'],
        ['Jupiter', '139820', '9.9', '5.20'],
      ],
      filterable: false,
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    searchRules(r, '.pg-st-filter'),
    r('.pg-st-filter', 'margin:0 0 .6rem'),
    ...tableRules(r, 'st'),
    r('.pg-st-count', 'margin-top:.5rem;font-size:.8rem'),
  ].join('\n');
}

const SCRIPT = [
  TABLE_JS,
  "var tbody=$('[data-role=\"body\"]'),count=$('[data-role=\"count\"]'),filter=$('[data-role=\"filter\"]'),ths=$$('[data-role=\"th\"]');",
  'if(!tbody||!count)return;',
  'var G=gridFrom(CONFIG.columns,CONFIG.rows,' + MAX_COLS + ',' + MAX_ROWS + ');',
  'if(!G.rows.length)return;',
  "var state={col:-1,dir:1},query='';",
  // A column is numeric when every cell is empty or starts with a number.
  'function numeric(col){for(var i=0;i<G.rows.length;i++){var c=G.rows[i][col];if(c.replace(/\\s+/g,\'\')!==\'\'&&!/^\\s*[-+]?(\\d|\\.\\d)/.test(c))return false;}return true;}',
  'function numOf(c){var n=parseFloat(c);return isFinite(n)?n:0;}',
  'function paint(){',
  'var shown=G.rows.filter(function(r){return matches(r,query);});',
  'if(state.col>=0){var col=state.col,num=numeric(col);',
  'shown=sortBy(shown,function(a,b){return num?numOf(a[col])-numOf(b[col]):textCmp(a[col],b[col]);},state.dir);}',
  'paintBody(tbody,shown);',
  "count.textContent=query?shown.length+' of '+G.rows.length+' rows':G.rows.length+' rows';}",
  'sortHeads(ths,state,paint);',
  "if(filter)filter.addEventListener('input',function(){query=filter.value;paint();});",
  'paint();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const { cols, rows } = gridOf(p.columns, p.rows, MAX_COLS, MAX_ROWS);
  const html = '<div class="pg-stage">'
    + (p.filterable !== false ? '<input type="search" class="pg-st-filter" data-role="filter" placeholder="Filter rows…" aria-label="Filter rows">' : '')
    + tableHtml('st', cols, rows)
    + '<div class="pg-readout pg-st-count" data-role="count" aria-live="polite">' + rows.length + ' rows</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'sortable-table',
  name: 'Sortable table',
  category: 'data',
  description: 'A table the reader can sort by any column (numbers sort numerically) and filter live — for evidence and comparison tables.',
  paramsSchema,
  presets,
  build,
});

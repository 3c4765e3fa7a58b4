// The sortable table shared by the sortable-table and dataset-explorer families: the cleaned grid,
// its static markup and styles, and the ES5 helpers that filter, sort and repaint it.
import { esc } from './esc.js';
import { list, cellText } from './helpers.js';

// The schema properties of a grid: headings, then rows of cells as text.
export function gridProps(colsTitle, maxCols, rowsTitle, maxRows, rowBounds = {}) {
  return {
    columns: { type: 'array', title: colsTitle, minItems: 2, maxItems: maxCols, items: { type: 'string' } },
    rows: { type: 'array', title: rowsTitle, minItems: 1, maxItems: maxRows, items: { type: 'array', ...rowBounds, items: { type: 'string' } } },
  };
}

// Headings and rows as text, at most maxCols columns and maxRows rows, each row cut or padded to the headings.
export function gridOf(columns, rows, maxCols, maxRows) {
  const cols = list(columns).slice(0, maxCols).map(cellText);
  const body = list(rows).filter(Array.isArray).slice(0, maxRows)
    .map((r) => cols.map((_, i) => cellText(r[i])));
  return { cols, rows: body };
}

export function tableHtml(code, cols, rows) {
  const head = cols.map((c, i) => '<th scope="col" aria-sort="none" data-role="th" data-idx="' + i + '">'
    + '<button type="button" class="pg-' + code + '-sort">' + esc(c) + '<span class="pg-' + code + '-arrow" aria-hidden="true"></span></button></th>').join('');
  const body = rows.map((r) => '<tr>' + r.map((c) => '<td>' + esc(c) + '</td>').join('') + '</tr>').join('');
  return '<div class="pg-' + code + '-scroll"><table class="pg-' + code + '-table"><thead><tr>' + head + '</tr></thead>'
    + '<tbody data-role="body">' + body + '</tbody></table></div>';
}

export function tableRules(r, code) {
  const c = '.pg-' + code;
  return [
    r(c + '-scroll', 'overflow-x:auto;-webkit-overflow-scrolling:touch;border:1px solid var(--line,#23304a);border-radius:10px'),
    r(c + '-table', 'width:100%;border-collapse:collapse;font-size:.88rem;color:var(--ink,#e9eef8)'),
    r(c + '-table th', 'position:sticky;top:0;z-index:1;background:var(--pg-bg,#0d1322);border-bottom:1px solid var(--line,#23304a);padding:0;text-align:left'),
    r(c + '-sort', 'all:unset;box-sizing:border-box;display:flex;gap:.3rem;align-items:center;width:100%;min-height:40px;padding:.45rem .6rem;'
      + 'font-weight:650;color:var(--ink,#e9eef8);cursor:pointer;white-space:nowrap'),
    r(c + '-sort:focus-visible', 'outline:2px solid #22d3ee;outline-offset:-2px'),
    r(c + '-arrow', 'color:#22d3ee;font-size:.75em'),
    r(c + '-table td', 'padding:.45rem .6rem;border-bottom:1px solid rgba(140,160,200,.12);vertical-align:top'),
    r(c + '-table tbody tr:last-child td', 'border-bottom:0'),
  ];
}

// The search box both families draw above their table.
export const searchRules = (r, sel) => r(sel, 'box-sizing:border-box;width:100%;min-height:44px;font-size:16px;padding:.5rem .75rem;border-radius:10px;'
  + 'border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8)');

// ES5: clean the grid from CONFIG, escape, repaint the body, keep the header state, sort stably.
export const TABLE_JS = [
  "function cellOf(v){return v===null||v===undefined?'':String(v);}",
  'function gridFrom(cols,rows,maxC,maxR){cols=(Array.isArray(cols)?cols:[]).slice(0,maxC).map(cellOf);var out=[];',
  'rows=Array.isArray(rows)?rows:[];for(var i=0;i<rows.length&&out.length<maxR;i++){if(!Array.isArray(rows[i]))continue;var r=[];',
  'for(var j=0;j<cols.length;j++)r.push(cellOf(rows[i][j]));out.push(r);}return {cols:cols,rows:out};}',
  "function escHtml(s){return String(s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/\"/g,'&quot;');}",
  "function paintBody(tbody,rows){var h='';for(var i=0;i<rows.length;i++){h+='<tr>';for(var j=0;j<rows[i].length;j++)h+='<td>'+escHtml(rows[i][j])+'</td>';h+='</tr>';}tbody.innerHTML=h;}",
  'function matches(row,q){return !q||row.join(\' \').toLowerCase().indexOf(q.toLowerCase())>=0;}',
  "function textCmp(a,b){return a<b?-1:a>b?1:0;}",
  'function sortBy(rows,cmp,dir){var d=rows.map(function(r,i){return {r:r,i:i};});',
  'd.sort(function(a,b){return cmp(a.r,b.r)*dir||a.i-b.i;});return d.map(function(x){return x.r;});}',
  // Header buttons: a click sorts by that column, again reverses it; onChange repaints.
  'function sortHeads(ths,state,onChange){',
  'function mark(){ths.forEach(function(th){var i=Number(th.getAttribute(\'data-idx\')),on=i===state.col,a=th.querySelector(\'[aria-hidden]\');',
  "th.setAttribute('aria-sort',on?(state.dir>0?'ascending':'descending'):'none');if(a)a.textContent=on?(state.dir>0?'▲':'▼'):'';});}",
  "ths.forEach(function(th){var b=th.querySelector('button')||th;b.addEventListener('click',function(){",
  "var i=Number(th.getAttribute('data-idx'));if(state.col===i)state.dir=-state.dir;else{state.col=i;state.dir=1;}mark();onChange();});});",
  'mark();}',
].join('\n');

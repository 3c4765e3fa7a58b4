// Reorderable lists shared by the priority list and the algorithm builder: the row's move buttons and
// the browser-side wiring for buttons, arrow keys and drag and drop.
import { esc } from './esc.js';

// The ▲ and ▼ pair of one row.
export function moveButtons(label, cls) {
  const b = (role, glyph, dir) => '<button type="button" class="' + cls + '" data-role="' + role + '" aria-label="'
    + esc('Move ' + label + ' ' + dir) + '">' + glyph + '</button>';
  return b('up', '▲', 'up') + b('down', '▼', 'down');
}

// ES5. reorderable(list, sel, changed) wires every row matching sel inside list; changed(kind) runs
// after each move ("move" from a button or key, "drag" while dragging, "drop" when a drag ends).
// relabel(rows) disables the outer buttons and names each row by its position.
export const REORDER_SCRIPT = [
  'function relabel(rs){rs.forEach(function(row,i){',
  "var up=row.querySelector('[data-role=\"up\"]'),down=row.querySelector('[data-role=\"down\"]');",
  'if(up)up.disabled=i===0;if(down)down.disabled=i===rs.length-1;',
  "row.setAttribute('aria-label',(row.getAttribute('data-label')||'')+', position '+(i+1)+' of '+rs.length+'. Use arrow keys to move.');",
  '});}',
  'function reorderable(list,sel,changed){',
  'var dragged=null,over=null;',
  'function rows(){return Array.prototype.slice.call(list.querySelectorAll(sel));}',
  'function move(row,d){var rs=rows(),i=rs.indexOf(row),j=i+d;if(i<0||j<0||j>=rs.length)return;',
  "if(d<0)list.insertBefore(row,rs[j]);else list.insertBefore(rs[j],row);changed('move');}",
  "function unmark(){rows().forEach(function(r){r.classList.remove('is-drag');r.classList.remove('is-over');});}",
  "function end(){if(!dragged)return;dragged=null;over=null;unmark();changed('drop');}",
  'rows().forEach(function(row){',
  "var up=row.querySelector('[data-role=\"up\"]'),down=row.querySelector('[data-role=\"down\"]');",
  "if(up)up.addEventListener('click',function(){move(row,-1);row.focus();});",
  "if(down)down.addEventListener('click',function(){move(row,1);row.focus();});",
  "row.addEventListener('keydown',function(e){if(e.target!==row)return;",
  "var d=e.key==='ArrowUp'||e.key==='Up'?-1:e.key==='ArrowDown'||e.key==='Down'?1:0;",
  'if(!d)return;e.preventDefault();move(row,d);row.focus();});',
  "row.addEventListener('dragstart',function(e){dragged=row;over=null;row.classList.add('is-drag');",
  "if(e.dataTransfer){e.dataTransfer.effectAllowed='move';try{e.dataTransfer.setData('text/plain',row.getAttribute('data-label')||'');}catch(x){}}});",
  // Moving only when the pointer enters another row keeps the dragged row from flipping back and forth.
  "row.addEventListener('dragover',function(e){if(!dragged)return;e.preventDefault();if(row===dragged||row===over)return;",
  "if(over)over.classList.remove('is-over');over=row;row.classList.add('is-over');",
  'var rs=rows();if(rs.indexOf(dragged)<rs.indexOf(row))list.insertBefore(dragged,row.nextSibling);else list.insertBefore(dragged,row);',
  "changed('drag');});",
  "row.addEventListener('drop',function(e){e.preventDefault();end();});",
  "row.addEventListener('dragend',end);",
  '});',
  'return rows;',
  '}',
].join('\n');

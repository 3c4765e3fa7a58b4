// One highlight in a list of options: the pointer moving over a row highlights it, as the arrow keys do.

// Calls onRow(index) when the pointer really moves onto another option of the list (a list scrolled
// under a still pointer does not count).
export function followPointer(list, onRow) {
  let last = null;
  list.addEventListener('mousemove', (e) => {
    if (last && last.x === e.clientX && last.y === e.clientY) return;
    last = { x: e.clientX, y: e.clientY };
    const row = e.target.closest?.('[role="option"]');
    const index = row && list.contains(row) ? Number(row.dataset.index) : NaN;
    if (Number.isInteger(index)) onRow(index);
  });
}

// Moves the highlight to the option at index without redrawing the list; the owner (the field that
// drives the list) names it as its active option.
export function markActive(list, index, owner) {
  let id = null;
  for (const row of list.querySelectorAll('[role="option"]')) {
    const on = Number(row.dataset.index) === index;
    row.classList.toggle('on', on);
    row.setAttribute('aria-selected', String(on));
    if (on) id = row.id;
  }
  if (id) owner?.setAttribute('aria-activedescendant', id);
}

// Scrolls the list itself so the row shows; unlike scrollIntoView it never moves the page behind it.
export function revealRow(list, row) {
  if (!row) return;
  const top = row.offsetTop - list.clientTop;
  const bottom = top + row.offsetHeight;
  if (top < list.scrollTop) list.scrollTop = top;
  else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
}

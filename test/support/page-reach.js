// What the author's pointer meets on a control: the element at its centre and near its four corners (inset so
// that a round button's corners still fall inside it), as the page hit-tests them.

export const CONTROLS = 'button,a[href],input:not([type=hidden]),select,textarea,summary,[role=button],[role=menuitem],[role=tab]';

// For every element matching `selector` that shows on screen: its name, whether it lies within the viewport, and
// each point where something else answers, with that something named. `cover` (a selector) limits the report
// to points where an element inside it answers in place of the control, which answers once the cover is hidden.
export function reach(page, selector, { cover = null } = {}) {
  return page.evaluate(([sel, coverSel]) => {
    const name = (el) => {
      if (!el) return 'nothing';
      const label = (el.getAttribute('aria-label') || el.textContent || el.getAttribute('placeholder') || '').trim().replace(/\s+/g, ' ').slice(0, 40);
      return el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') + (label ? ' "' + label + '"' : '');
    };
    const shown = (el) => {
      const r = el.getBoundingClientRect();
      const cs = getComputedStyle(el);
      return r.width > 0 && r.height > 0 && cs.visibility !== 'hidden' && !el.closest('[hidden],[inert],[aria-hidden=true]');
    };
    const out = [];
    for (const el of document.querySelectorAll(sel)) {
      if (!shown(el) || (coverSel && el.closest(coverSel))) continue;
      const r = el.getBoundingClientRect();
      const inView = r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
      const d = Math.min(r.width, r.height) * 0.18 + 1;
      const points = [[r.left + r.width / 2, r.top + r.height / 2], [r.left + d, r.top + d], [r.right - d, r.top + d], [r.left + d, r.bottom - d], [r.right - d, r.bottom - d]];
      const misses = [];
      for (const [x, y] of points) {
        if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) continue;
        const hit = document.elementFromPoint(x, y);
        if (hit && (el.contains(hit) || (el.labels && [...el.labels].some((l) => l.contains(hit))))) continue;
        if (coverSel) {
          // answered by the cover, and by the control once the cover is out of the way
          if (!hit?.closest(coverSel)) continue;
          const covers = [...document.querySelectorAll(coverSel)];
          const kept = covers.map((c) => c.style.visibility);
          covers.forEach((c) => { c.style.visibility = 'hidden'; });
          const under = document.elementFromPoint(x, y);
          covers.forEach((c, i) => { c.style.visibility = kept[i]; });
          if (!under || !el.contains(under)) continue;
        }
        misses.push(Math.round(x) + ',' + Math.round(y) + ' → ' + name(hit));
      }
      out.push({ control: name(el), inView, misses });
    }
    return out;
  }, [selector, cover]);
}

// The controls under `selector` that something inside `cover` answers for, at any of their points.
export async function coveredBy(page, selector, cover) {
  return (await reach(page, selector, { cover })).filter((c) => c.misses.length);
}

// One control, which must show whole in the viewport and answer at all of its points itself.
export async function ownsItsPoints(page, selector) {
  const found = await reach(page, selector);
  if (found.length !== 1) return [selector + ': ' + found.length + ' shown'];
  const [c] = found;
  return c.inView ? c.misses.map((m) => c.control + ' at ' + m) : [c.control + ' is not wholly in view'];
}

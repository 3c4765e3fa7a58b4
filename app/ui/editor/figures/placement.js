// The Standard / Wide / Left / Right tiles writing `target.placement` (a block or a state record).
const PLACES = [['standard', 'Standard'], ['wide', 'Wide'], ['left', 'Left'], ['right', 'Right']];

export function buildPlacementGrid(target, onChange, doc = globalThis.document) {
  if (!PLACES.some(([v]) => v === target.placement)) target.placement = 'standard';
  const row = doc.createElement('div');
  row.className = 'place-tiles';
  row.setAttribute('role', 'group');
  row.setAttribute('aria-label', 'Placement');
  const mark = () => {
    for (const b of row.children) {
      const on = b.dataset.value === target.placement;
      b.classList.toggle('on', on);
      b.setAttribute('aria-pressed', String(on));
    }
  };
  for (const [value, name] of PLACES) {
    const b = doc.createElement('button');
    b.type = 'button';
    b.className = 'be-pl';
    b.dataset.value = value;
    const pic = doc.createElement('span');
    pic.className = 'pt-pic pt-' + value;
    pic.setAttribute('aria-hidden', 'true');
    pic.append(doc.createElement('i'), doc.createElement('b'), doc.createElement('i'));
    b.append(pic, doc.createTextNode(name));
    b.addEventListener('click', () => {
      target.placement = value;
      mark();
      onChange?.(value);
    });
    row.append(b);
  }
  mark();
  return row;
}

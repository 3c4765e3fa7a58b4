// The placement tiles (Standard, Wide, Left, Right) that write `target.placement`, and the height
// row (auto, short, medium, tall) that writes `b.heightCap`. `target` may be a block or any state
// record; the tiles are styled by the editor's `.place-tiles` rules.

export const PLACEMENT_TILES = Object.freeze([['standard', 'Standard'], ['wide', 'Wide'], ['left', 'Left'], ['right', 'Right']]);
export const HEIGHT_CAPS = Object.freeze(['auto', 'short', 'medium', 'tall']);

function pressedRow(doc, cls, label, items, current, onPick) {
  const row = doc.createElement('div');
  row.className = cls;
  row.setAttribute('role', 'group');
  row.setAttribute('aria-label', label);
  const buttons = items.map(([value, text, decorate]) => {
    const b = doc.createElement('button');
    b.type = 'button';
    b.dataset.value = value;
    decorate?.(b);
    b.append(text);
    b.addEventListener('click', () => {
      for (const x of buttons) mark(x, x === b);
      onPick(value);
    });
    return b;
  });
  const mark = (b, on) => { b.classList.toggle('on', on); b.setAttribute('aria-pressed', String(on)); };
  for (const b of buttons) mark(b, b.dataset.value === current);
  row.append(...buttons);
  return row;
}

// A small diagram of the placement: text lines above and below, the block between them.
function diagram(doc, value) {
  return (b) => {
    const pic = doc.createElement('span');
    pic.className = 'pt-pic pt-' + value;
    pic.setAttribute('aria-hidden', 'true');
    pic.append(doc.createElement('i'), doc.createElement('b'), doc.createElement('i'));
    b.classList.add('be-pl');
    b.append(pic);
  };
}

export function buildPlacementGrid(target, onChange, doc = globalThis.document) {
  if (!target.placement) target.placement = 'standard';
  const items = PLACEMENT_TILES.map(([value, name]) => [value, name, diagram(doc, value)]);
  return pressedRow(doc, 'place-tiles be-pl-grid', 'Placement', items, target.placement, (value) => {
    target.placement = value;
    onChange?.(value);
  });
}

// "auto" deletes the cap, so a block without one stays byte-identical when written out.
export function buildHeightRow(b, label = 'Height', onChange, doc = globalThis.document) {
  const current = HEIGHT_CAPS.includes(b.heightCap) ? b.heightCap : 'auto';
  const wrap = doc.createElement('div');
  wrap.className = 'be-field';
  const head = doc.createElement('span');
  head.className = 'label';
  head.textContent = label;
  wrap.append(head, pressedRow(doc, 'seg be-height', label, HEIGHT_CAPS.map((v) => [v, v]), current, (v) => {
    if (v === 'auto') delete b.heightCap;
    else b.heightCap = v;
    onChange?.(v);
  }));
  return wrap;
}

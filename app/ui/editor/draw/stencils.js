// The stencil palette of the Draw step: the built-in stencils and the author's saved shapes, armed
// with a tap and placed with the next tap on the canvas as one undoable drop.
import { placeShape, dropOnFrame, shapePolylines, stencilSizePx, STENCIL_SIZES, DEFAULT_STENCIL_SIZE } from '../../../../src/lib/figures/stencils/place.js';
import { stencilThumbSvg } from '../../../../src/lib/figures/stencils/thumb.js';

const messageOf = (err) => String(err?.message || err || 'Something went wrong');

export function makeStencils(ed, { S, $, note, redraw, autosave, syncAids, sync }) {
  const { doc } = ed;
  let catalogue = null;
  let catalogueError = '';
  let shapes = null;
  let armed = null;
  let size = DEFAULT_STENCIL_SIZE;
  const panel = () => $('figStencilPanel');
  const isOpen = () => panel() && !panel().hidden;

  function syncButton() {
    const b = $('figDrawStencils');
    if (b) b.setAttribute('aria-pressed', String(!!(isOpen() || armed)));
  }
  function syncSaveShapeBtn() {
    const b = $('figDrawSaveShape');
    if (b && b.getAttribute('aria-busy') !== 'true') b.disabled = !S.frames[S.frame]?.strokes?.length;
  }

  const el = (tag, props = {}, ...kids) => {
    const n = doc.createElement(tag);
    for (const [k, v] of Object.entries(props)) {
      if (k === 'text') n.textContent = v;
      else if (k === 'class') n.className = v;
      else n.setAttribute(k, v);
    }
    n.append(...kids);
    return n;
  };
  function cell(kind, shape) {
    const name = kind === 'shape' ? shape.name || 'Shape' : shape.name;
    const b = el('button', { type: 'button', class: 'fd-st-cell', title: name, 'data-kind': kind, 'data-id': shape.id, 'aria-pressed': String(armed?.kind === kind && armed.shape.id === shape.id) });
    const thumb = doc.createElement('span');
    thumb.setAttribute('aria-hidden', 'true');
    thumb.innerHTML = stencilThumbSvg(shape);
    b.append(thumb, el('span', { text: name }));
    if (kind !== 'shape') return b;
    const del = el('button', { type: 'button', class: 'fd-st-del', title: 'Delete this saved shape', 'aria-label': 'Delete ' + name, 'data-del': shape.id, text: '✕' });
    return el('div', { class: 'fd-st-wrap' }, b, del);
  }
  function render() {
    const p = panel();
    if (!p) return;
    const head = el('div', { class: 'fd-st-head' }, el('h4', { text: 'Stencils' }));
    const seg = el('div', { class: 'fd-seg', role: 'group', 'aria-label': 'Size' }, el('span', { class: 'fd-seg-l', 'aria-hidden': 'true', text: 'Size' }));
    for (const s of STENCIL_SIZES) seg.append(el('button', { type: 'button', 'data-size': s.id, 'aria-pressed': String(s.id === size), text: s.label }));
    head.append(seg, el('button', { type: 'button', class: 'fd-b', 'data-close': '1', title: 'Close the stencil palette', 'aria-label': 'Close the stencil palette', text: '✕' }));
    const body = [head];
    if (catalogue === null) {
      body.push(el('p', { class: 'fd-st-hint', text: 'Loading stencils…' }));
    } else {
      if (catalogueError) body.push(el('p', { class: 'fd-st-hint', text: 'Could not load stencils: ' + catalogueError }));
      else if (!catalogue.length) body.push(el('p', { class: 'fd-st-hint', text: 'No stencils available.' }));
      const cats = [...new Set(catalogue.map((s) => s.category || 'Other'))];
      for (const c of cats) {
        const grid = el('div', { class: 'fd-st-grid' }, ...catalogue.filter((s) => (s.category || 'Other') === c).map((s) => cell('stencil', s)));
        body.push(el('div', { class: 'fd-st-group' }, el('h5', { text: c }), grid));
      }
      const mine = shapes || [];
      const grid = mine.length
        ? el('div', { class: 'fd-st-grid' }, ...mine.map((s) => cell('shape', s)))
        : el('p', { class: 'fd-st-hint', text: 'Save a drawing as a shape to reuse it.' });
      body.push(el('div', { class: 'fd-st-group' }, el('h5', { text: 'My shapes' }), grid));
    }
    p.replaceChildren(...body);
  }
  async function loadShapes() {
    try {
      const res = await ed.api('/figures/shapes');
      shapes = Array.isArray(res?.shapes) ? res.shapes : [];
    } catch {
      shapes = [];
    }
  }
  async function openPanel() {
    const p = panel();
    p.hidden = false;
    syncButton();
    render();
    const jobs = [];
    if (catalogue === null) {
      jobs.push(ed.api('/figures/stencils').then((res) => { catalogue = Array.isArray(res?.stencils) ? res.stencils : []; catalogueError = ''; },
        (err) => { catalogue = []; catalogueError = messageOf(err); }));
    }
    if (shapes === null) jobs.push(loadShapes());
    await Promise.all(jobs);
    if (isOpen()) render();
  }
  function close() {
    if (panel()) panel().hidden = true;
    exitPlace();
    syncButton();
  }
  const toggle = () => (isOpen() ? close() : openPanel());

  // While armed, Escape leaves place mode before it would close the sheet.
  function exitPlace() {
    const was = armed;
    armed = null;
    if (was && panel()) ed.layers?.remove(panel());
    $('figDrawSurface')?.classList.remove('placing');
    for (const c of panel()?.querySelectorAll('.fd-st-cell') || []) c.setAttribute('aria-pressed', 'false');
    syncButton();
    if (was) syncAids();
  }
  function arm(kind, id) {
    const list = kind === 'shape' ? shapes || [] : catalogue || [];
    const shape = list.find((s) => s.id === id);
    if (!shape) return;
    if (armed && armed.kind === kind && armed.shape.id === id) { exitPlace(); return; }
    if (!armed) ed.layers?.open(panel(), exitPlace);
    armed = { kind, shape };
    for (const c of panel().querySelectorAll('.fd-st-cell')) c.setAttribute('aria-pressed', String(c.dataset.kind === kind && c.dataset.id === id));
    $('figDrawSurface').classList.add('placing');
    syncButton();
    const name = kind === 'shape' ? shape.name || 'shape' : shape.name;
    note('Tap on the canvas to place “' + name + '”. Tap it again or press Esc to cancel.');
  }
  function placeAt(x, y) {
    const { shape, kind } = armed;
    const name = kind === 'shape' ? shape.name || 'shape' : shape.name;
    const strokes = placeShape(shape, x, y, { px: stencilSizePx(size), width: S.width });
    exitPlace();
    const n = dropOnFrame(S.frames[S.frame], strokes);
    if (n) { autosave(); redraw(); sync(); note('Placed “' + name + '”. Undo removes it in one step.'); }
  }

  async function saveCurrent() {
    const strokes = shapePolylines(S.frames[S.frame]?.strokes);
    if (!strokes.length) { ed.toast?.('Draw something first'); return; }
    const answer = await ed.zundPrompt?.({ title: 'Name this shape', value: 'My shape', okText: 'Save' });
    const name = typeof answer === 'string' ? answer.trim() : '';
    if (!name) return;
    const btn = $('figDrawSaveShape');
    btn.disabled = true;
    btn.setAttribute('aria-busy', 'true');
    try {
      await ed.api('/figures/shapes', { method: 'POST', body: { name, viewBox: [S.size.w, S.size.h], strokes } });
      shapes = null;
      ed.toast?.('Saved “' + name + '” to My shapes');
      if (isOpen()) { await loadShapes(); render(); }
    } catch (err) {
      ed.toast?.('Could not save shape: ' + messageOf(err));
    } finally {
      btn.removeAttribute('aria-busy');
      syncSaveShapeBtn();
    }
  }
  async function remove(id) {
    if (armed?.kind === 'shape' && armed.shape.id === id) exitPlace();
    try {
      await ed.api('/figures/shapes/' + encodeURIComponent(id), { method: 'DELETE' });
      shapes = (shapes || []).filter((s) => s.id !== id);
      render();
      ed.toast?.('Shape deleted');
    } catch (err) {
      ed.toast?.('Could not delete shape: ' + messageOf(err));
    }
  }

  function onPanelClick(e) {
    const del = e.target.closest('[data-del]');
    if (del) { remove(del.dataset.del); return; }
    if (e.target.closest('[data-close]')) { close(); return; }
    const sz = e.target.closest('[data-size]');
    if (sz) { size = sz.dataset.size; for (const b of sz.parentElement.querySelectorAll('[data-size]')) b.setAttribute('aria-pressed', String(b === sz)); return; }
    const c = e.target.closest('.fd-st-cell');
    if (c) arm(c.dataset.kind, c.dataset.id);
  }
  let wiredPanel = null;
  function wirePanel() {
    const p = panel();
    if (p && wiredPanel !== p) { p.addEventListener('click', onPanelClick); wiredPanel = p; }
  }

  return {
    toggle: () => { wirePanel(); return toggle(); }, close, exitPlace, placeAt, saveCurrent, syncSaveShapeBtn,
    placing: () => !!armed,
  };
}

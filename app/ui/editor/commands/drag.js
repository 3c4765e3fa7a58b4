// Reordering by the card's type tag: pointer drags (mouse, pen, touch) and the arrow keys.
import { CARDS } from '../dom.js';
import { dropIndex, dropTarget } from '../model.js';

const START_PX = 6;
const EDGE_PX = 60;
const SCROLL_STEP = 8;

export function installDrag(ed) {
  const { doc, win, h } = ed;
  let drag = null;

  const listEl = () => doc.getElementById('blockList');
  const cards = () => [...(listEl()?.querySelectorAll(CARDS) || [])];

  // Each card's middle; a card in a run wholly above or below the pointer and the window takes its
  // run's edge instead, so runs the browser skips are not laid out on every frame.
  function midsOf(d) {
    const runs = new Map();
    const above = Math.min(0, d.lastY);
    const below = Math.max(win.innerHeight, d.lastY);
    return d.cards.map((c, i) => {
      if (i === d.start) return Infinity;
      let run = runs.get(c.parentElement);
      if (!run) runs.set(c.parentElement, run = c.parentElement.getBoundingClientRect());
      if (run.bottom < above) return run.bottom;
      if (run.top > below) return run.top;
      return c.getBoundingClientRect().top + c.offsetHeight / 2;
    });
  }

  function update() {
    const d = drag;
    const scrollY = win.scrollY;
    d.card.style.transform = 'translateY(' + (d.lastY + scrollY - d.startPageY) + 'px)';
    const mids = midsOf(d);
    // the dragged card is moved by its transform; the others keep their places
    d.drop = dropIndex(mids, d.start, d.lastY);
    if (dropTarget(d.start, d.drop) < 0) {
      d.line.hidden = true;
      return;
    }
    const list = listEl().getBoundingClientRect();
    const ref = d.cards[d.drop] || d.cards[d.cards.length - 1];
    const box = ref.getBoundingClientRect();
    const y = d.cards[d.drop] ? box.top : box.bottom;
    d.line.style.top = (y - list.top - 1) + 'px';
    d.line.hidden = false;
  }

  function frame() {
    if (!drag || !drag.active) return;
    const y = drag.lastY;
    if (y < EDGE_PX) win.scrollBy(0, -SCROLL_STEP);
    else if (y > win.innerHeight - EDGE_PX) win.scrollBy(0, SCROLL_STEP);
    update();
    drag.raf = win.requestAnimationFrame(frame);
  }

  function swallowNextClick() {
    const swallow = (e) => { e.preventDefault(); e.stopPropagation(); done(); };
    const done = () => { doc.removeEventListener('click', swallow, true); clearTimeout(t); };
    const t = win.setTimeout(done, 400);
    doc.addEventListener('click', swallow, true);
  }

  function cleanUp() {
    const d = drag;
    drag = null;
    if (!d) return;
    win.cancelAnimationFrame(d.raf);
    d.grip.removeEventListener('pointermove', onMove);
    d.grip.removeEventListener('pointerup', onUp);
    d.grip.removeEventListener('pointercancel', onCancel);
    try { d.grip.releasePointerCapture(d.pointerId); } catch {}
    d.card.classList.remove('dragging');
    d.card.style.transform = '';
    d.line?.remove();
    doc.body.classList.remove('block-dragging');
  }

  function onMove(e) {
    const d = drag;
    if (!d || e.pointerId !== d.pointerId) return;
    d.lastY = e.clientY;
    if (!d.active) {
      if (Math.abs(e.clientY - d.startY) < START_PX) return;
      d.active = true;
      d.card.classList.add('dragging');
      doc.body.classList.add('block-dragging');
      d.line = h('div', { class: 'dragline', hidden: true, 'aria-hidden': 'true' });
      listEl().append(d.line);
      d.raf = win.requestAnimationFrame(frame);
    }
    e.preventDefault();
    update();
  }

  function onUp(e) {
    const d = drag;
    if (!d || e.pointerId !== d.pointerId) return;
    const active = d.active;
    const target = active ? dropTarget(d.start, d.drop) : -1;
    if (active) {
      e.preventDefault();
      swallowNextClick();
    }
    cleanUp();
    if (target < 0) return;
    const blocks = ed.state.doc.blocks;
    const from = blocks.findIndex((b) => b && b.id === d.id);
    if (from < 0) return;
    ed.pushHistory();
    const [moved] = blocks.splice(from, 1);
    blocks.splice(target, 0, moved);
    ed.renderBlocks();
    ed.markDirty();
    win.requestAnimationFrame(() => ed.cardOf(d.id)?.scrollIntoView?.({ block: 'nearest' }));
  }

  function onCancel(e) {
    if (!drag || e.pointerId !== drag.pointerId) return;
    if (drag.active) swallowNextClick();
    cleanUp();
  }

  function wireGrip(grip, card, id) {
    grip.addEventListener('pointerdown', (e) => {
      // the primary button only (a pointer without buttons reports none)
      if (drag || e.button > 0) return;
      const all = cards();
      drag = {
        id, card, grip, cards: all, start: all.indexOf(card), pointerId: e.pointerId,
        startY: e.clientY, startPageY: e.clientY + win.scrollY, lastY: e.clientY, active: false, drop: all.indexOf(card), line: null, raf: 0,
      };
      try { grip.setPointerCapture(e.pointerId); } catch {}
      grip.addEventListener('pointermove', onMove);
      grip.addEventListener('pointerup', onUp);
      grip.addEventListener('pointercancel', onCancel);
    });
    // touch scrolling stays with the page until a drag starts; a started drag owns the gesture
    grip.addEventListener('touchmove', (e) => { if (drag?.active) e.preventDefault(); }, { passive: false });
    grip.addEventListener('keydown', (e) => {
      if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && !e.altKey && !e.ctrlKey && !e.metaKey) {
        e.preventDefault();
        ed.moveBlock(id, e.key === 'ArrowUp' ? -1 : 1, { focus: true });
      } else if ((e.key === 'Delete' || e.key === 'Backspace') && !e.altKey && !e.ctrlKey && !e.metaKey) {
        e.preventDefault();
        ed.deleteBlock(id, { focus: true });
      }
    });
  }

  ed.wireGrip = wireGrip;
  ed.dragging = () => !!drag?.active;
}

// The figure block's card in the canvas: caption, alt text and placement, "◆ Edit fields" for a
// template-built figure, and a preview in a frame with an empty sandbox (nothing in it runs).
import { committedRef } from '../blocks/committedImages.js';
import { baseSrcOf, figureSrcdoc, gridPlacement, normaliseFigure, previewHeight, aspectOf, storedPlacement } from './model.js';
import { buildPlacementGrid } from '../../lib/placementGrid.js';

export const CARD_STYLE_ID = 'figCardStyle';
const CARD_FRAME_MAX = 440;
export const CARD_CSS = `
.be-figure-card{display:grid;gap:4px}
.be-fig-bar{display:flex;flex-wrap:wrap;gap:8px;align-items:center;margin-top:8px}
.be-fig-frame{display:block;width:100%;max-width:${CARD_FRAME_MAX}px;border:0;border-radius:12px;background:#04060c;margin:8px auto 0}
.be-fig-note{margin:6px 0 0;font-size:12.5px;color:var(--mut)}
`;

export function makeFigureCard(ed, { openForEdit }) {
  const { h, doc } = ed;
  const dirty = () => ed.markDirty();

  function preview(block) {
    const box = h('div', { class: 'be-fig-preview', hidden: true });
    const toggle = h('button', { type: 'button', class: 'be-chipbtn', 'aria-expanded': 'false', text: '▸ Preview' });
    toggle.addEventListener('click', () => {
      const open = box.hidden;
      box.hidden = !open;
      toggle.textContent = open ? '▾ Hide preview' : '▸ Preview';
      toggle.setAttribute('aria-expanded', String(open));
      toggle.classList.toggle('on', open);
      if (!open) { box.replaceChildren(); return; }
      if (!block.svg.trim()) { box.replaceChildren(h('p', { class: 'be-fig-note', text: 'No figure yet.' })); return; }
      const frame = h('iframe', { class: 'be-fig-frame', sandbox: '', title: 'Figure preview', tabindex: '-1' });
      const base = baseSrcOf(block, ed.state.slug);
      const committed = !block.base?.base64 && committedRef({ src: base });
      frame.srcdoc = figureSrcdoc(block.svg, committed ? '' : base);
      // a committed backdrop: the frame has no origin of its own, so it gets the image as data
      if (committed) {
        ed.committedImages?.resolve({ src: base })?.then((r) => {
          if (r && frame.isConnected) frame.srcdoc = figureSrcdoc(block.svg, r.dataUrl || r.url);
        }, () => {});
      }
      box.replaceChildren(frame, h('p', { class: 'be-fig-note', text: 'Preview — approximate; the site applies the full styling on publish.' }));
      frame.style.height = previewHeight(Math.min(box.clientWidth || 320, CARD_FRAME_MAX), aspectOf(block.svg)) + 'px';
    });
    return { toggle, box };
  }

  return function edFigure(block) {
    normaliseFigure(block);
    const E = ed.editors;
    const out = h('div', { class: 'be-figure-card' });
    if (!block.svg.trim()) {
      out.append(h('div', { class: 'be-empty' }, ed.icon('chart-dots'), h('b', { text: 'Empty figure' }),
        h('span', { class: 'sub', text: 'This block publishes nothing until it holds a drawing or diagram.' })));
    }
    if (block.figure?.familyId) {
      out.append(h('div', { class: 'be-fig-bar' }, h('button', {
        type: 'button', class: 'be-chipbtn', text: '◆ Edit fields', onclick: (e) => { e.stopPropagation(); openForEdit(block); },
      })), h('p', { class: 'be-fig-note', text: 'Built from a figure template — edit its fields, or just adjust caption / alt / placement below.' }));
    }
    out.append(
      E.field('Caption', E.textInput(block, 'caption', { placeholder: 'Optional caption shown under the figure' })),
      E.field('Alt text', E.textInput(block, 'alt', { placeholder: 'Describe the figure for screen readers' })),
    );
    const target = { placement: gridPlacement(block.placement) };
    out.append(h('div', { class: 'be-field' }, h('span', { class: 'label', text: 'Placement' }), buildPlacementGrid(target, () => {
      block.placement = storedPlacement(target.placement);
      dirty();
    }, doc)));
    const p = preview(block);
    out.append(h('div', { class: 'be-fig-bar' }, p.toggle), p.box);
    return out;
  };
}

// The crop-and-resize sheet the image editors call before an image is used.
import { MIN_BOX, RATIOS, cropClamp, cropMeta, dragRect, fitAspect, toSource } from '../../lib/crop.js';
import { makeBusy } from './busy.js';

export const loadResize = () => import('/resize.js');

export function installCropEditor(ed) {
  const { win, h, toast, surfaces } = ed;
  let session = null;
  const sheet = surfaces.sheet({ id: 'cropSheet', title: 'Crop & resize', onClose: () => finish(null) });
  sheet.el.classList.add('crop-sheet');
  sheet.scrim.classList.add('crop-scrim');

  function finish(result) {
    const s = session;
    if (!s) return;
    session = null;
    try { s.source?.close?.(); } catch {}
    if (s.ownUrl) win.URL.revokeObjectURL(s.ownUrl);
    s.resolve(result);
    if (sheet.isOpen) sheet.close();
  }

  function place(s) {
    const r = s.rect;
    Object.assign(s.box.style, { left: r.x + 'px', top: r.y + 'px', width: r.w + 'px', height: r.h + 'px' });
    const m = cropMeta({ w: s.width, h: s.height }, toSource(r, s.disp, { w: s.width, h: s.height }), s.format);
    s.meta.replaceChildren(m.source, h('b', { text: m.output }), m.estimate,
      ...(m.downscaled ? [h('span', { class: 'crop-dim', text: ' (downscaled to fit)' })] : []));
  }

  function measure(s) {
    const b = s.img.getBoundingClientRect();
    const stage = s.stage.getBoundingClientRect();
    s.disp = { w: Math.max(MIN_BOX, b.width), h: Math.max(MIN_BOX, b.height) };
    s.offset = { x: b.left - stage.left, y: b.top - stage.top };
    Object.assign(s.frame.style, { left: s.offset.x + 'px', top: s.offset.y + 'px', width: s.disp.w + 'px', height: s.disp.h + 'px' });
  }

  function setAspect(s, aspect, reset) {
    s.aspect = aspect;
    s.rect = reset ? { x: 0, y: 0, w: s.disp.w, h: s.disp.h } : fitAspect(s.rect, s.disp, aspect);
    for (const b of s.ratioRow.children) b.classList.toggle('on', b.dataset.aspect === String(aspect));
    for (const b of s.ratioRow.children) b.setAttribute('aria-pressed', String(b.dataset.aspect === String(aspect)));
    place(s);
  }

  function wireDrag(s) {
    let drag = null;
    s.stage.addEventListener('pointerdown', (e) => {
      const handle = e.target.closest('[data-handle]')?.dataset.handle || (e.target.closest('.crop-box') ? 'move' : null);
      if (!handle) return;
      e.preventDefault();
      drag = { id: e.pointerId, handle, x: e.clientX, y: e.clientY, start: { ...s.rect } };
      s.stage.setPointerCapture?.(e.pointerId);
    });
    s.stage.addEventListener('pointermove', (e) => {
      if (!drag || e.pointerId !== drag.id) return;
      s.rect = dragRect(drag.start, drag.handle, e.clientX - drag.x, e.clientY - drag.y, s.disp, s.aspect);
      place(s);
    });
    const end = (e) => { if (drag && e.pointerId === drag.id) drag = null; };
    s.stage.addEventListener('pointerup', end);
    s.stage.addEventListener('pointercancel', end);
  }

  // The encoding runs off the page's thread where it can; the button and a status line say it is under way.
  async function useImage(s, btn) {
    if (btn.disabled) return;
    const busy = makeBusy({ win, button: btn, status: s.work, setBusy: ed.setBusy });
    busy.start('Preparing the image — large photos take a few seconds…');
    btn.textContent = 'Preparing…';
    try {
      const { encodeOffThread, encodeSource } = await loadResize();
      const crop = toSource(s.rect, s.disp, { w: s.width, h: s.height });
      const opts = { format: s.format, crop, maxEdge: 2560, quality: 0.82 };
      const out = await (encodeOffThread || encodeSource)(s.source, opts);
      busy.end();
      if (session === s) finish(out);
    } catch (err) {
      busy.end();
      btn.textContent = 'Use image';
      toast('Crop error: ' + String(err?.message || err));
    }
  }

  async function openCropEditor(file, { format = 'jpeg' } = {}) {
    if (session) finish(null);
    return new Promise((resolve) => {
      const s = { file, format, resolve, aspect: 'free', rect: { x: 0, y: 0, w: 0, h: 0 } };
      session = s;
      sheet.body.replaceChildren(h('p', { class: 'sub', role: 'status', text: 'Loading…' }));
      sheet.open();
      (async () => {
        try {
          const { decodeImage } = await loadResize();
          s.source = await decodeImage(file);
        } catch (err) {
          if (session === s) {
            finish(null);
            toast(String(err?.message || 'Could not read that image'));
          }
          return;
        }
        if (session !== s) { s.source?.close?.(); return; }
        s.width = s.source.width;
        s.height = s.source.height;
        const given = file && file.previewUrl;
        if (!given) s.ownUrl = win.URL.createObjectURL(file);
        s.img = h('img', { class: 'crop-img', alt: 'Image to crop', draggable: 'false', src: given || s.ownUrl });
        s.box = h('div', { class: 'crop-box', role: 'group', 'aria-label': 'Crop area' },
          ...['nw', 'ne', 'sw', 'se'].map((k) => h('span', { class: 'crop-h crop-' + k, 'data-handle': k, 'aria-hidden': 'true' })));
        s.frame = h('div', { class: 'crop-frame' }, s.box);
        s.stage = h('div', { class: 'crop-stage' }, s.img, s.frame);
        s.meta = h('p', { class: 'sub crop-meta', role: 'status' });
        s.ratioRow = h('div', { class: 'chips crop-ratios', role: 'group', 'aria-label': 'Aspect ratio' },
          RATIOS.map(([v, label]) => h('button', { type: 'button', class: 'chip', 'data-aspect': String(v), text: label, onclick: () => setAspect(s, v, false) })),
          h('button', { type: 'button', class: 'chip', text: 'Reset', onclick: () => setAspect(s, 'free', true) }));
        const use = h('button', { type: 'button', class: 'btn crop-use', text: 'Use image' });
        use.addEventListener('click', () => useImage(s, use));
        s.work = h('p', { class: 'sub crop-work', role: 'status', hidden: true });
        sheet.body.replaceChildren(s.stage, s.meta, s.ratioRow, h('div', { class: 'crop-acts' }, s.work, use));
        wireDrag(s);
        const start = () => win.requestAnimationFrame(() => {
          if (session !== s) return;
          measure(s);
          setAspect(s, 'free', true);
        });
        if (s.img.complete && s.img.naturalWidth) start();
        else s.img.addEventListener('load', start, { once: true });
      })();
    });
  }

  Object.assign(ed, { openCropEditor, closeCropEditor: () => finish(null), cropClamp });
  return { openCropEditor, closeCropEditor: () => finish(null) };
}

export const CROP_CSS = `
.crop-sheet{z-index:1100}
.crop-scrim{z-index:1099}
.crop-stage{position:relative;display:flex;justify-content:center;align-items:center;background:var(--bg-1);border-radius:12px;overflow:hidden;
  padding:14px;touch-action:none;user-select:none;-webkit-user-select:none}
.crop-img{display:block;max-width:100%;max-height:min(46vh,460px);object-fit:contain;pointer-events:none}
.crop-frame{position:absolute;pointer-events:none}
.crop-box{position:absolute;border:2px solid #fff;box-shadow:0 0 0 9999px rgba(0,0,0,.45);outline:1px solid rgba(0,0,0,.5);cursor:move;pointer-events:auto;touch-action:none}
.crop-h{position:absolute;width:22px;height:22px;background:#fff;border:2px solid var(--acc,#2563eb);border-radius:50%;pointer-events:auto;touch-action:none}
.crop-nw{left:-11px;top:-11px;cursor:nwse-resize}.crop-ne{right:-11px;top:-11px;cursor:nesw-resize}
.crop-sw{left:-11px;bottom:-11px;cursor:nesw-resize}.crop-se{right:-11px;bottom:-11px;cursor:nwse-resize}
.crop-meta{margin:10px 0 6px}
.crop-dim{color:var(--mut)}
.crop-ratios{display:flex;flex-wrap:wrap;gap:6px}
.crop-ratios .chip{min-height:36px;padding:6px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);cursor:pointer;font:inherit}
.crop-ratios .chip.on{border-color:var(--ink);background:var(--ink);color:var(--bg)}
.crop-acts{display:flex;flex-wrap:wrap;justify-content:flex-end;align-items:center;gap:8px 12px;margin-top:12px}
.crop-work{margin:0;flex:1 1 200px}
.crop-use[aria-busy=true]{cursor:progress;opacity:.8}
.crop-acts .btn{width:auto;min-width:180px}
@media (max-width:560px){.crop-acts .btn{width:100%}}
`;

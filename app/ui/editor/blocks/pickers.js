// "Reuse an image" (images already committed to the site repository, no re-upload) and the
// illustration library, each filling an image block or inserting a new one.
import { filterGroups, filterIllus, illusCount, illusLibrary, noImagesText, styleChips, themeOptions } from '../../lib/mediaLib.js';

export const MANIFEST_URL = '/app/illustrations-manifest.json';
const BATCH = 80;

export function installPickers(ed) {
  const { win, h, toast, api, surfaces } = ed;
  const media = surfaces.sheet({ id: 'mediaPicker', title: 'Reuse an image' });
  const illus = surfaces.sheet({ id: 'illusPicker', title: 'Illustrations' });
  media.el.classList.add('wide-sheet');
  illus.el.classList.add('wide-sheet');
  let groups = null;
  let siteOrigin = null;
  let manifest = null;
  const filters = { style: '', theme: '', q: '' };

  const blocks = () => ed.state.doc.blocks;
  const closeOthers = (...names) => { for (const fn of names) { try { (ed[fn] || win[fn])?.(); } catch {} } };

  // ctx: a block id, {target}, {blockId}, {insertAt}, a bare index, or {mode: 'cover'}
  function contextOf(ctx) {
    if (typeof ctx === 'string') return { target: blocks().find((b) => b.id === ctx) || null };
    if (typeof ctx === 'number' || ctx == null) return { insertAt: ctx ?? null };
    if (ctx.blockId) return { target: blocks().find((b) => b.id === ctx.blockId) || null };
    return ctx;
  }

  function placeImage(ctx, fields) {
    if (ctx.target) {
      const b = ctx.target;
      delete b.base64;
      delete b.src;
      if (!('file' in fields)) delete b.file;
      Object.assign(b, fields);
      if (!b.placement) b.placement = 'standard';
      ed.markDirty();
      ed.rerenderBlock(b);
      return;
    }
    ed.pushHistory();
    const block = { id: ed.mkId(), type: 'image', placement: 'standard', alt: '', caption: '', ...fields };
    const list = blocks();
    const at = ctx.insertAt;
    list.splice(at == null || at < 0 || at > list.length ? list.length : at, 0, block);
    ed.markDirty();
    ed.selectBlock(block.id);
  }

  // ---- reuse an image ----

  async function origin() {
    if (siteOrigin != null) return siteOrigin;
    try {
      const cfg = await (win.ensureSiteCfg ? win.ensureSiteCfg() : api('/settings/site').then((r) => r?.data || {}));
      const raw = String(cfg?.url || '').trim();
      siteOrigin = raw ? new URL(/^https?:\/\//i.test(raw) ? raw : 'https://' + raw).origin : '';
    } catch {
      siteOrigin = '';
    }
    return siteOrigin;
  }

  async function fetchMediaGroups(force) {
    if (groups && !force) return groups;
    const r = await api('/media/images');
    groups = Array.isArray(r?.groups) ? r.groups : [];
    return groups;
  }

  async function copyPath(path) {
    try {
      await win.navigator.clipboard.writeText(path);
      toast('Path copied');
    } catch {
      toast('Copy failed');
    }
  }

  function renderMediaGroups(container, list, { onPick, copyOnly = false, filter = '', site = siteOrigin || '' } = {}) {
    const shown = filterGroups(list, filter);
    if (!shown.length) {
      container.replaceChildren(h('p', { class: 'sub mp-empty', text: noImagesText(filter) }));
      return;
    }
    container.replaceChildren(...shown.map((g) => h('section', { class: 'mp-group' },
      h('h3', { class: 'mp-h', text: g.slug + ' · ' + g.images.length }),
      h('div', { class: 'mp-grid' }, g.images.map((im) => {
        const pick = async () => {
          if (!copyOnly) return onPick?.(im);
          try {
            await win.navigator.clipboard.writeText(im.url);
            toast('Path copied');
          } catch {
            toast(im.url);
          }
          return undefined;
        };
        return h('div', { class: 'mp-tile', title: im.url },
          h('button', { type: 'button', class: 'mp-pick', 'aria-label': 'Use ' + im.file + ' from ' + g.slug, onclick: pick },
            site ? h('img', { src: site + im.url, alt: '', loading: 'lazy', decoding: 'async' }) : h('span', { class: 'mp-ph', 'aria-hidden': 'true', text: '🖼' }),
            h('span', { class: 'mp-file', text: im.file })),
          h('button', { type: 'button', class: 'mp-copy', title: 'Copy path', 'aria-label': 'Copy path of ' + im.file, onclick: () => copyPath(im.url) }, ed.icon('copy')));
      })))));
  }

  function mediaInsertReference(ctx, im) {
    placeImage(ctx, { url: im.url, file: im.file });
    media.close();
    toast('Image reused (no re-upload)');
  }

  async function openMediaPicker(raw) {
    const ctx = contextOf(raw);
    closeOthers('closePicker', 'closeCropEditor', 'closeInteractiveLibrary', 'closeFigureLibrary');
    illus.close();
    media.setTitle('Reuse an image');
    const search = h('input', { type: 'search', class: 'mp-search', placeholder: 'Search by post or file name…', 'aria-label': 'Search images' });
    const list = h('div', { class: 'mp-list' }, h('p', { class: 'sub', role: 'status', text: 'Loading images…' }));
    media.body.replaceChildren(search, list);
    media.open();
    media.body.scrollTop = 0;
    let got;
    try {
      [got] = await Promise.all([fetchMediaGroups(false), origin()]);
    } catch (err) {
      list.replaceChildren(h('p', { class: 'msg err', role: 'alert', text: String(err?.message || 'Could not load the media library.') }));
      return;
    }
    const draw = () => renderMediaGroups(list, got, { onPick: (im) => mediaInsertReference(ctx, im), filter: search.value });
    search.addEventListener('input', draw);
    draw();
  }

  // ---- illustrations ----

  async function loadManifest() {
    manifest ??= (async () => {
      const r = await win.fetch(MANIFEST_URL, { cache: 'force-cache' });
      if (!r.ok) throw new Error('Could not load the illustration library (' + r.status + ').');
      return illusLibrary(await r.json());
    })();
    try {
      return await manifest;
    } catch (err) {
      manifest = null;
      throw err;
    }
  }

  function illusInsert(ctx, lib, a) {
    const url = lib.baseUrl + a.full;
    const alt = String(a.description || '');
    if (ctx.mode === 'cover') {
      const set = ed._setShareImage || win._setShareImage;
      if (typeof set === 'function') set(url, alt);
      else {
        // until the share-image panel is on the page, the post's own image field
        ed.state.meta.image = url;
        ed.markDirty();
      }
      illus.close();
      toast('Cover image set ✓');
      return;
    }
    placeImage(ctx, { url, alt });
    illus.close();
    toast('Illustration inserted ✓');
  }

  function drawIllus(ctx, lib) {
    const chips = h('div', { class: 'chips il-styles', role: 'group', 'aria-label': 'Style' });
    const theme = h('select', { class: 'il-theme', 'aria-label': 'Theme' });
    const search = h('input', { type: 'search', class: 'il-search', placeholder: 'Search illustrations…', 'aria-label': 'Search illustrations', value: filters.q });
    const count = h('p', { class: 'sub il-count', role: 'status' });
    const grid = h('div', { class: 'il-grid' });
    let list = [];
    let shown = 0;
    const more = () => {
      const next = list.slice(shown, shown + BATCH);
      shown += next.length;
      grid.append(...next.map((a) => h('button', { type: 'button', class: 'il-tile', title: a.description || '', onclick: () => illusInsert(ctx, lib, a) },
        h('img', { src: lib.baseUrl + a.thumb, alt: a.description || '', loading: 'lazy', decoding: 'async', class: a.ext === 'svg' ? 'il-svg' : null }),
        h('span', { class: 'il-desc', text: a.description || '' }))));
    };
    const draw = () => {
      chips.replaceChildren(...styleChips(lib).map((c) => h('button', {
        type: 'button', class: 'chip' + (c.value === filters.style ? ' on' : ''), 'aria-pressed': String(c.value === filters.style), text: c.label,
        onclick: () => { filters.style = c.value; draw(); },
      })));
      const res = filterIllus(lib, filters);
      filters.theme = res.theme;
      theme.replaceChildren(...themeOptions(lib, filters.style).map((o) => h('option', { value: o.value, text: o.label })));
      theme.value = filters.theme;
      list = res.list;
      shown = 0;
      count.textContent = illusCount(list.length);
      grid.replaceChildren();
      if (!list.length) grid.append(h('p', { class: 'sub il-none', text: 'No illustrations match those filters.' }));
      else more();
    };
    theme.addEventListener('change', () => { filters.theme = theme.value; draw(); });
    search.addEventListener('input', () => { filters.q = search.value; draw(); });
    illus.body.onscroll = () => {
      const b = illus.body;
      if (shown < list.length && b.scrollHeight - b.scrollTop - b.clientHeight < 500) more();
    };
    illus.body.replaceChildren(chips, h('div', { class: 'il-row' }, theme, search), count, grid);
    draw();
  }

  async function openIllusPicker(raw) {
    const ctx = contextOf(raw);
    closeOthers('closePicker', 'closeCropEditor', 'closeInteractiveLibrary', 'closeFigureLibrary');
    media.close();
    illus.setTitle(ctx.mode === 'cover' ? 'Illustrations — set cover' : 'Illustrations');
    illus.body.replaceChildren(h('p', { class: 'sub', role: 'status', text: 'Loading illustrations…' }));
    illus.open();
    illus.body.scrollTop = 0;
    try {
      drawIllus(ctx, await loadManifest());
    } catch (err) {
      illus.body.replaceChildren(h('p', { class: 'msg err', role: 'alert', text: String(err?.message || 'Could not load the illustration library.') }));
    }
  }

  const out = {
    openMediaPicker, fetchMediaGroups, renderMediaGroups, openIllusPicker, openIllustrationPicker: openIllusPicker,
    closeMediaPicker: () => media.close(), closeIllusPicker: () => illus.close(),
  };
  Object.assign(ed, out);
  return out;
}

export const PICKERS_CSS = `
.picker-sheet.wide-sheet{max-width:min(960px,100vw)}
.mp-search,.il-search{width:100%;min-height:40px;margin:0 0 10px}
.mp-h{font-size:14px;margin:14px 0 8px;color:var(--mut)}
.mp-grid,.il-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(132px,1fr));gap:10px}
.mp-tile{position:relative}
.mp-pick,.il-tile{display:flex;flex-direction:column;gap:6px;width:100%;padding:6px;border:1.5px solid var(--line);border-radius:12px;background:var(--surface-2);color:var(--ink);cursor:pointer;text-align:left;font:inherit}
.mp-pick:hover,.il-tile:hover{border-color:var(--line-2)}
.mp-pick img,.mp-ph,.il-tile img{display:flex;align-items:center;justify-content:center;width:100%;aspect-ratio:4/3;object-fit:cover;border-radius:8px;background:var(--bg-1);font-size:28px}
.il-tile img.il-svg{object-fit:contain;background:#fff}
.mp-file,.il-desc{font-size:12.5px;line-height:1.3;overflow:hidden;text-overflow:ellipsis;display:-webkit-box;-webkit-line-clamp:2;-webkit-box-orient:vertical;word-break:break-word}
.mp-copy{position:absolute;top:10px;right:10px;display:grid;place-items:center;width:32px;height:32px;border-radius:8px;border:1px solid var(--line);background:var(--surface);color:var(--ink);cursor:pointer}
.mp-copy .tico{width:16px;height:16px}
.il-styles{display:flex;flex-wrap:wrap;gap:6px;margin-bottom:10px}
.il-styles .chip{min-height:34px;padding:6px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);cursor:pointer;font:inherit;font-size:13.5px}
.il-styles .chip.on{background:var(--ink);color:var(--bg);border-color:var(--ink)}
.il-row{display:flex;gap:8px;flex-wrap:wrap}
.il-row .il-theme{min-height:40px;flex:0 1 220px}
.il-row .il-search{flex:1 1 200px;margin:0}
.il-count{margin:10px 0}
`;

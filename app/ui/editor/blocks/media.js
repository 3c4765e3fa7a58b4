// Image, gallery and embed editors, and the intake that turns picked files into image data.
import { embedFieldValue, imageDataUrl, parseEmbedUrl, playerUrl, safeMediaSrc } from '../model.js';
import { committedRef } from './committedImages.js';
import { makeBusy } from './busy.js';

export const MAX_EDGE = 2560;
export const JPEG_QUALITY = 0.82;
export const HTTP_UPGRADED = 'Upgraded to https:// — an http:// video is blocked on your published blog';
// A typed address loads its player once typing pauses this long (or at once on Enter or leaving the field).
export const EMBED_SETTLE_MS = 700;

// A picked file as bare base64 JPEG data: the shared resizer when the page has one, else here.
export async function resizeToBase64(file, win) {
  const shared = win.__studioResize?.resizeToBase64;
  if (typeof shared === 'function') return (await shared(file, MAX_EDGE, JPEG_QUALITY)).base64;
  if (!file || !/^image\//.test(file.type || '')) throw new Error('not an image file');
  const doc = win.document;
  let source;
  let close = () => {};
  if (typeof win.createImageBitmap === 'function') {
    source = await win.createImageBitmap(file, { imageOrientation: 'from-image' });
    close = () => source.close?.();
  } else {
    const url = win.URL.createObjectURL(file);
    source = await new Promise((resolve, reject) => {
      const img = new win.Image();
      img.onload = () => resolve(img);
      img.onerror = () => reject(new Error('could not read the image'));
      img.src = url;
    }).finally(() => win.URL.revokeObjectURL(url));
  }
  try {
    const w = source.width;
    const hgt = source.height;
    if (!w || !hgt) throw new Error('could not read the image');
    const scale = Math.min(1, MAX_EDGE / Math.max(w, hgt));
    const canvas = doc.createElement('canvas');
    canvas.width = Math.max(1, Math.round(w * scale));
    canvas.height = Math.max(1, Math.round(hgt * scale));
    const g = canvas.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.drawImage(source, 0, 0, canvas.width, canvas.height);
    const url = canvas.toDataURL('image/jpeg', JPEG_QUALITY);
    const comma = url.indexOf(',');
    if (!url.startsWith('data:image/jpeg') || comma < 0) throw new Error('could not encode the image');
    return url.slice(comma + 1);
  } finally {
    close();
  }
}

let stampSeq = 0;
// A file name no earlier version of the block used: a replaced image never overwrites the
// committed file that other posts or snapshots may still show.
export function freshImageName(id, now = Date.now()) {
  stampSeq = (stampSeq + 1) % 1296;
  return id + '-' + now.toString(36) + stampSeq.toString(36).padStart(2, '0') + '.jpg';
}

export function makeMedia(ed, E) {
  const { h, win, toast } = ed;
  const dirty = () => ed.markDirty();
  const errMsg = (err) => String(err?.message || err || 'unknown error');
  let httpToastShown = false;

  // One picked file through the crop editor when there is one, else straight to image data;
  // null when the author cancelled.
  async function intake(file) {
    if (typeof win.openCropEditor === 'function') {
      const out = await win.openCropEditor(file);
      return out && out.base64 ? String(out.base64).replace(/^data:[^,]*,/, '') : null;
    }
    return resizeToBase64(file, win);
  }

  function filePicker(multiple, onFiles) {
    const input = h('input', { type: 'file', accept: 'image/*', multiple, hidden: true, tabindex: '-1' });
    input.addEventListener('change', () => {
      const files = [...(input.files || [])];
      input.value = '';
      if (files.length) onFiles(files);
    });
    return input;
  }

  // An optional tool of another screen: shown only when the page has it.
  const optional = (fn, label, title, run, icon) => (typeof win[fn] === 'function'
    ? h('button', { type: 'button', class: 'be-chipbtn', title, onclick: run }, icon ? ed.icon?.(icon) : null, icon ? ' ' + label : label)
    : null);

  // The block as the document holds it now: an undo or a re-render while a photo was prepared replaces the record.
  const liveBlock = (id) => ed.state.doc.blocks.find((b) => b && b.id === id) || null;

  async function setImage(picked, files, { replace }) {
    const [first, ...rest] = files;
    let block = picked;
    try {
      const base64 = await intake(first);
      block = liveBlock(picked.id);
      if (base64 && !block) toast('The image block was removed before its photo was ready.');
      else if (base64) {
        block.base64 = base64;
        block.file = replace ? freshImageName(block.id) : block.id + '.jpg';
        delete block.url;
        delete block.src;
        if (!block.placement) block.placement = 'standard';
        dirty();
        ed.rerenderBlock(block);
      }
    } catch (err) {
      toast('Image error: ' + errMsg(err));
    }
    if (rest.length) await ed.bulkAddImageBlocks(rest, block || picked);
  }

  function imageSrc(block) {
    if (block.base64) return safeMediaSrc(imageDataUrl(block.base64), { data: true });
    return safeMediaSrc(block.src, { data: true }) || safeMediaSrc(block.url);
  }

  // A committed image: the picture arrives from the repository; until then, and if it cannot, the file's name.
  function committedPic(what, attrs, label) {
    const img = h('img', { ...attrs, class: (attrs.class ? attrs.class + ' ' : '') + 'be-committed', 'data-loading': '' });
    const missing = () => img.replaceWith(h(attrs.class === 'be-img' ? 'div' : 'span', {
      class: attrs.class === 'be-img' ? 'be-img-missing' : 'gal-file', text: '🖼 ' + label, title: 'This image could not be loaded from the repository',
    }));
    const got = ed.committedImages?.resolve(what);
    if (!got) return null;
    got.then((r) => {
      if (!r) return missing();
      img.addEventListener('load', () => img.removeAttribute('data-loading'), { once: true });
      img.addEventListener('error', missing, { once: true });
      img.src = r.url;
      return undefined;
    }, missing);
    return img;
  }

  function edImage(block) {
    const has = !!(block.base64 || block.src || block.url);
    if (!has) {
      const input = filePicker(true, (files) => setImage(block, files, { replace: false }));
      const drop = h('div', {
        class: 'be-drop', role: 'button', tabindex: '0', 'data-field': 'main',
        onclick: () => input.click(),
        onkeydown: (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); input.click(); } },
        ondragover: (e) => { e.preventDefault(); drop.classList.add('over'); },
        ondragleave: () => drop.classList.remove('over'),
        ondrop: (e) => {
          e.preventDefault();
          drop.classList.remove('over');
          const files = [...(e.dataTransfer?.files || [])].filter((f) => /^image\//.test(f.type));
          if (files.length) setImage(block, files, { replace: false });
        },
      }, ed.icon('photo-up'), h('b', { text: 'Add a photo' }), h('span', { class: 'sub', text: 'Tap to choose from library' }));
      const tools = h('div', { class: 'be-acts' },
        optional('openMediaPicker', '✦ Reuse from library', 'Insert an image already committed to the repo (no re-upload)', () => win.openMediaPicker(block.id)),
        optional('openIllustrationPicker', 'Illustrations', 'Browse the illustration library and insert one (no upload)', () => win.openIllustrationPicker({ blockId: block.id }), 'palette'));
      win.renderImageGenRow?.(tools, block);
      return h('div', { class: 'be-image' }, drop, input, tools.childElementCount ? tools : null);
    }
    if (!block.size) block.size = 'lg';
    const src = imageSrc(block);
    const replaceInput = filePicker(false, (files) => setImage(block, files, { replace: true }));
    const committed = !block.base64 && committedRef({ src }) ? committedPic({ src }, { class: 'be-img', alt: block.alt || '', decoding: 'async' }, block.file || src) : null;
    const preview = committed || (src
      ? h('img', { class: 'be-img', src, alt: block.alt || '', loading: 'lazy', decoding: 'async' })
      : h('div', { class: 'be-img-missing', text: block.file ? '🖼 ' + block.file : 'Image not available' }));
    const reused = block.url && !block.base64 ? h('p', { class: 'sub be-reuse', text: '↪ Reusing committed image: ' + block.url }) : null;
    const acts = h('div', { class: 'be-acts' },
      h('button', { type: 'button', class: 'be-chipbtn', text: '↻ Replace', onclick: () => replaceInput.click() }), replaceInput,
      optional('openMediaPicker', '✦ Reuse', 'Replace with an image already committed to the repo (no re-upload)', () => win.openMediaPicker(block.id)),
      optional('openIllustrationPicker', 'Illustrations', 'Replace with one from the illustration library (no upload)', () => win.openIllustrationPicker({ blockId: block.id }), 'palette'));
    win.renderImageGenRow?.(acts, block);
    const caption = E.textInput(block, 'caption', { placeholder: 'Describe the image…' });
    const alt = E.textInput(block, 'alt', { placeholder: 'For screen readers…' });
    const auto = optional('suggestAltText', '✦ Auto', 'Write alt text from the image', () => win.suggestAltText(block, alt));
    const size = E.choiceRow('Size', [['sm', 'Small'], ['md', 'Medium'], ['lg', 'Large']], block.size, (v) => { block.size = v; dirty(); }, 'chips be-size');
    return h('div', { class: 'be-image' },
      h('figure', { class: 'be-media' }, preview), reused, acts,
      E.field('Caption', caption), E.field('Alt text', alt, auto),
      E.layout(
        E.placementTiles(block),
        E.heightRow(block, 'Height (caps how tall the image renders)'),
        h('div', { class: 'be-field' }, h('span', { class: 'label', text: 'Size' }), size,
          h('p', { class: 'sub be-hint', text: 'Small / Medium centre the image; Large fills the text column. For full-bleed, use the Wide placement above.' }))));
  }

  function edGallery(block) {
    if (!Array.isArray(block.images)) block.images = [];
    const imgs = block.images;
    const again = () => { dirty(); ed.rerenderBlock(block); };
    const cells = imgs.map((entry, i) => {
      const e = entry && typeof entry === 'object' ? entry : {};
      const src = e.base64 ? safeMediaSrc(imageDataUrl(e.base64), { data: true }) : '';
      const committed = !src && e.file && ed.state.slug ? committedPic({ gallery: ed.state.slug, file: String(e.file) }, { alt: e.alt || '', decoding: 'async' }, String(e.file)) : null;
      const pic = src ? h('img', { src, alt: e.alt || '', loading: 'lazy', decoding: 'async' })
        : committed || h('span', { class: 'gal-file', text: '🖼 ' + String(e.file ?? '') });
      const alt = h('input', { type: 'text', placeholder: 'Alt text…', 'aria-label': 'Alt text, photo ' + (i + 1), value: e.alt ?? '' });
      alt.addEventListener('input', () => { e.alt = alt.value; imgs[i] = e; dirty(); });
      const swap = (j) => { [imgs[i], imgs[j]] = [imgs[j], imgs[i]]; again(); };
      const ai = typeof win.suggestAltText === 'function'
        ? h('button', {
          type: 'button', class: 'gal-btn', text: '✦', disabled: !e.base64,
          title: e.base64 ? 'AI alt text' : 'Re-add this photo to use AI alt text',
          'aria-label': e.base64 ? 'AI alt text' : 'Re-add this photo to use AI alt text',
          onclick: () => win.suggestAltText(e, alt),
        }) : null;
      return h('div', { class: 'gal-cell' }, h('div', { class: 'gal-pic' }, pic,
        h('button', { type: 'button', class: 'gal-btn gal-x', title: 'Remove', 'aria-label': 'Remove photo ' + (i + 1), text: '✕', onclick: () => { imgs.splice(i, 1); again(); } })),
      h('div', { class: 'gal-tools' },
        h('button', { type: 'button', class: 'gal-btn', title: 'Move left', 'aria-label': 'Move photo ' + (i + 1) + ' left', text: '◀', disabled: i === 0, onclick: () => swap(i - 1) }),
        h('button', { type: 'button', class: 'gal-btn', title: 'Move right', 'aria-label': 'Move photo ' + (i + 1) + ' right', text: '▶', disabled: i === imgs.length - 1, onclick: () => swap(i + 1) }),
        ai),
      alt);
    });
    const work = h('p', { class: 'sub gal-work', role: 'status', hidden: true });
    // Photos are prepared one by one off the page's thread, then join the gallery as the document holds it.
    const input = filePicker(true, async (files) => {
      const busy = makeBusy({ win, button: add, status: work, setBusy: ed.setBusy });
      const made = [];
      const count = (i) => (files.length === 1 ? 'Adding the photo…' : 'Adding photo ' + (i + 1) + ' of ' + files.length + '…');
      busy.start(count(0));
      for (const [i, f] of files.entries()) {
        busy.update(count(i));
        try {
          made.push({ base64: await resizeToBase64(f, win), alt: '' });
        } catch (err) {
          toast('Image error: ' + errMsg(err));
        }
      }
      busy.end();
      if (!made.length) return;
      const live = liveBlock(block.id);
      if (!live) { toast('The gallery was removed before its photos were ready.'); return; }
      if (!Array.isArray(live.images)) live.images = [];
      live.images.push(...made);
      dirty();
      ed.rerenderBlock(live);
    });
    const add = h('button', { type: 'button', class: 'gal-add', 'data-field': 'main', onclick: () => input.click() },
      h('span', { 'aria-hidden': 'true', text: '▦' }), h('span', { text: imgs.length ? 'Add more photos' : 'Add photos' }));
    return h('div', { class: 'be-gallery' }, h('div', { class: 'gal-grid' }, cells, add), work, input, E.layout(E.placementTiles(block)));
  }

  function edEmbed(block) {
    const input = h('input', {
      type: 'url', placeholder: 'Paste a YouTube, Vimeo, or .mp4 URL…', value: embedFieldValue(block), 'data-field': 'main', inputmode: 'url',
    });
    const preview = h('div', { class: 'be-embed-preview' });
    let shown = null;
    let settle = 0;
    const draw = () => {
      const player = playerUrl(block);
      const direct = block.provider === 'video' ? safeMediaSrc(block.src) : '';
      // the same address keeps its player
      const key = player + '|' + direct + '|' + (player || direct ? '' : input.value.trim() ? 'bad' : '');
      if (key === shown) return;
      shown = key;
      let inner = null;
      if (player) inner = h('div', { class: 'ratio' }, h('iframe', { src: player, title: block.title || 'Video player', loading: 'lazy', allowfullscreen: true, referrerpolicy: 'strict-origin-when-cross-origin' }));
      else if (direct) inner = h('div', { class: 'ratio' }, h('video', { src: direct, controls: true, preload: 'metadata', playsinline: true, poster: safeMediaSrc(block.poster) || null }));
      else if (input.value.trim()) inner = h('p', { class: 'msg err', text: 'Paste a YouTube, Vimeo, or direct video (.mp4) URL.' });
      preview.replaceChildren(...(inner ? [inner] : []));
    };
    input.addEventListener('input', () => {
      const got = parseEmbedUrl(input.value);
      block.provider = got.provider;
      block.videoId = got.videoId;
      block.src = got.src;
      if (got.upgraded) {
        input.value = got.src;
        if (!httpToastShown) {
          httpToastShown = true;
          toast(HTTP_UPGRADED);
        }
      }
      dirty();
      win.clearTimeout(settle);
      settle = win.setTimeout(draw, EMBED_SETTLE_MS);
    });
    const now = () => { win.clearTimeout(settle); draw(); };
    input.addEventListener('blur', now);
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') now(); });
    draw();
    return h('div', { class: 'be-embed' },
      E.field('Video URL', input), preview,
      E.field('Title (optional)', E.textInput(block, 'title', { placeholder: 'For accessibility…' })),
      E.layout(E.heightRow(block, 'Height (self-hosted video only)'), E.placementTiles(block)));
  }

  return { edImage, edGallery, edEmbed };
}

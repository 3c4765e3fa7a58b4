// Self-hosted video: the storage gate, picking a clip, the codec warnings, the poster frame, the
// upload of clip and poster to the author's object store, and the video block's editor.
import { safeMediaSrc } from '../model.js';
import {
  PLAYBACK_MS, POSTER_MS, POSTER_QUALITY, PROBE_MS, VIDEO_LIMIT, VIDEO_TEXT, codecWarning, posterSize, posterStem, posterTime,
} from '../../lib/video.js';

const PLACEHOLDER_BYTES = [0xff, 0xd8, 0xff, 0xd9];

export function installVideo(ed) {
  const { doc, win, h, toast } = ed;
  const r2 = () => win.__studioR2;

  const pill = {
    show(text) {
      let el = doc.getElementById('videoUploadPill');
      if (!el) {
        el = h('div', { id: 'videoUploadPill', class: 'video-pill', role: 'status', 'aria-live': 'polite' });
        doc.body.append(el);
      }
      el.textContent = text;
    },
    remove() { doc.getElementById('videoUploadPill')?.remove(); },
  };

  // Resolves with what happened first: the element's event, its error, or the time-out.
  function waitFor(target, ok, fail, ms) {
    return new Promise((resolve) => {
      let timer = 0;
      const done = (v) => {
        win.clearTimeout(timer);
        target.removeEventListener(ok, onOk);
        if (fail) target.removeEventListener(fail, onFail);
        resolve(v);
      };
      const onOk = () => done(true);
      const onFail = () => done(false);
      target.addEventListener(ok, onOk);
      if (fail) target.addEventListener(fail, onFail);
      timer = win.setTimeout(() => done(false), ms);
    });
  }

  const detachedVideo = (src) => {
    const v = doc.createElement('video');
    v.muted = true;
    v.playsInline = true;
    v.preload = 'metadata';
    v.src = src;
    return v;
  };

  function canvasJpeg(canvas) {
    return new Promise((resolve) => {
      try {
        canvas.toBlob((b) => resolve(b && b.size ? b : null), 'image/jpeg', POSTER_QUALITY);
      } catch {
        resolve(null);
      }
    });
  }

  async function placeholderPoster() {
    const c = doc.createElement('canvas');
    c.width = 1280;
    c.height = 720;
    const g = c.getContext('2d');
    if (g) {
      g.fillStyle = '#0b1220';
      g.fillRect(0, 0, 1280, 720);
      g.fillStyle = '#2dd4bf';
      g.beginPath();
      g.moveTo(568, 300);
      g.lineTo(568, 420);
      g.lineTo(712, 360);
      g.closePath();
      g.fill();
    }
    return (g && (await canvasJpeg(c))) || new Blob([new Uint8Array(PLACEHOLDER_BYTES)], { type: 'image/jpeg' });
  }

  // The frame at the poster time, or null when it cannot be drawn in time.
  async function captureFrame(video) {
    const at = posterTime(video.duration);
    const seeked = waitFor(video, 'seeked', 'error', POSTER_MS);
    try {
      video.currentTime = at;
    } catch {
      return null;
    }
    if (!(await seeked)) return null;
    try {
      const { width, height } = posterSize(video.videoWidth, video.videoHeight);
      const c = doc.createElement('canvas');
      c.width = width;
      c.height = height;
      c.getContext('2d').drawImage(video, 0, 0, width, height);
      return await canvasJpeg(c);
    } catch {
      return null;
    }
  }

  // {blob, captured, at}: the poster for a clip, the placeholder when the clip cannot be decoded.
  async function makePoster(file, warned) {
    const url = win.URL.createObjectURL(file);
    const video = detachedVideo(url);
    try {
      const loaded = await waitFor(video, 'loadedmetadata', 'error', PROBE_MS);
      if (loaded) {
        const blob = await captureFrame(video);
        if (blob) return { blob, captured: true, at: video.currentTime };
      } else if (!warned) {
        toast(VIDEO_TEXT.undecodable);
      }
      return { blob: await placeholderPoster(), captured: false };
    } finally {
      video.removeAttribute('src');
      try { video.load(); } catch {}
      win.URL.revokeObjectURL(url);
    }
  }

  async function playsPublicly(url) {
    const video = detachedVideo(url);
    try {
      return await waitFor(video, 'loadedmetadata', 'error', PLAYBACK_MS);
    } finally {
      video.removeAttribute('src');
      try { video.load(); } catch {}
    }
  }

  async function verify(url) {
    try {
      const { readable } = await r2().verifyPublicReadable(url);
      const bad = readable === false || (readable == null && !(await playsPublicly(url)));
      if (bad) toast(VIDEO_TEXT.notPublic);
    } catch {}
  }

  async function uploadVideoWithPoster(file) {
    const stem = posterStem(file.name);
    pill.show('Reading video…');
    let warned = false;
    try {
      const kind = await codecWarning(file);
      if (kind) {
        warned = true;
        toast(kind === 'hevc' ? VIDEO_TEXT.hevc : VIDEO_TEXT.mov);
      }
    } catch {}
    const poster = await makePoster(file, warned);
    const posterFile = new win.File([poster.blob], stem + '-poster.jpg', { type: 'image/jpeg' });
    pill.show('Uploading video…');
    const clip = await r2().upload({ file, onProgress: (f, text) => pill.show('Uploading video… ' + (text || Math.round(f * 100) + '%')) });
    pill.show('Uploading poster…');
    let posterUp;
    try {
      posterUp = await r2().upload({ file: posterFile });
    } catch {
      // once more before giving up: the clip is already in the bucket
      try {
        posterUp = await r2().upload({ file: posterFile });
      } catch (err) {
        const c = r2().classifyError(err);
        const e = new Error('The clip is in your bucket at ' + clip.url + ' but its poster could not be uploaded: ' + c.message
          + ' No block points at the clip yet — try again, or paste that address into an Embed block.');
        e.clipUrl = clip.url;
        e.clipKey = clip.key;
        e.posterFailed = true;
        throw e;
      }
    }
    pill.show('Verifying…');
    await verify(clip.url);
    return { url: clip.url, poster: posterUp.url, captured: poster.captured, posterAt: poster.at };
  }

  // Without storage the author is offered Settings, after the draft is saved.
  async function routeToVideoStorage() {
    if (r2()?.isConfigured?.()) return true;
    try { ed.closePicker?.(); } catch {}
    try { win.closeChatSheet?.(); } catch {}
    const go = await ed.zundConfirm({ title: VIDEO_TEXT.gateTitle, text: VIDEO_TEXT.gateText, okText: 'Open Settings', cancelText: 'Stay' });
    if (!go) return false;
    // the session's save and the conversation's pending write, where the page has them
    try { if (win._dirty && typeof win.autosaveDraft === 'function') await win.autosaveDraft(); } catch {}
    try { await win._threadSaveNow?.(); } catch {}
    await ed.openView?.('video-storage');
    win.requestAnimationFrame(() => {
      const f = doc.getElementById('r2Endpoint');
      f?.scrollIntoView?.({ block: 'center' });
      f?.focus();
    });
    return false;
  }

  function pickClip() {
    return new Promise((resolve) => {
      const input = h('input', { type: 'file', accept: 'video/mp4,video/quicktime', hidden: true, tabindex: '-1', id: 'videoPickInput' });
      const done = (f) => { input.remove(); resolve(f); };
      input.addEventListener('change', () => done(input.files?.[0] || null));
      input.addEventListener('cancel', () => done(null));
      doc.body.append(input);
      input.click();
    });
  }

  // Gate, pick, size warning and upload; {url, poster} or null.
  async function pickAndUpload() {
    if (!(await routeToVideoStorage())) return null;
    const file = await pickClip();
    if (!file) return null;
    if (file.size > VIDEO_LIMIT) toast(VIDEO_TEXT.large);
    try {
      return await uploadVideoWithPoster(file);
    } catch (err) {
      pill.remove();
      const c = err?.posterFailed ? { message: err.message } : r2().classifyError(err);
      // already the storage's own words: shown as they are, never read again as a GitHub or AI refusal
      ed.showError(Object.assign(new Error(c.message), { kind: 'storage', status: err?.status, detail: err?.detail || '' }), { title: VIDEO_TEXT.failedTitle });
      return null;
    } finally {
      pill.remove();
    }
  }

  async function startVideoInsert(at) {
    const got = await pickAndUpload();
    if (!got) return null;
    ed.pushHistory();
    const block = { id: ed.mkId(), type: 'video', url: got.url, poster: got.poster, caption: '', alt: '' };
    const list = ed.state.doc.blocks;
    const i = at == null || at < 0 || at > list.length ? list.length : at;
    list.splice(i, 0, block);
    ed.markDirty();
    ed.selectBlock(block.id);
    toast(VIDEO_TEXT.added);
    return block;
  }

  async function uploadInto(block) {
    const had = !!block.url;
    const got = await pickAndUpload();
    if (!got) return;
    block.url = got.url;
    block.poster = got.poster;
    ed.markDirty();
    ed.rerenderBlock(block);
    toast(had ? VIDEO_TEXT.ready : VIDEO_TEXT.added);
  }

  function edVideo(block) {
    const url = safeMediaSrc(block.url);
    const field = (key, label, placeholder) => {
      const input = h('input', { type: 'text', value: block[key] ?? '', placeholder });
      input.addEventListener('input', () => { block[key] = input.value; ed.markDirty(); });
      return ed.editors.field(label, input);
    };
    const body = url
      ? [h('video', { class: 'be-video', controls: true, preload: 'metadata', playsinline: true, src: url, poster: safeMediaSrc(block.poster) || null }),
        h('p', { class: 'sub be-reuse', text: '↪ On your R2: ' + url })]
      : [h('p', { class: 'sub be-video-empty', text: 'No clip yet — tap “Upload video” to add one from your R2.' })];
    const wrap = h('div', { class: 'be-videoblock' }, body,
      h('div', { class: 'be-acts' }, h('button', {
        type: 'button', class: 'be-chipbtn', 'data-field': 'main', text: url ? '↻ Replace video' : '⬆ Upload video', onclick: () => uploadInto(block),
      })),
      h('p', { class: 'sub be-hint', text: VIDEO_TEXT.large }),
      field('caption', 'Caption', 'Describe the clip…'),
      field('alt', 'Alt text', 'For screen readers…'));
    wrap.addEventListener('click', (e) => e.stopPropagation());
    return wrap;
  }

  Object.assign(ed, { startVideoInsert, uploadVideoWithPoster, routeToVideoStorage, edVideo });
  return { startVideoInsert, openVideoInsert: startVideoInsert, uploadVideoWithPoster, routeToVideoStorage, edVideo };
}

export const VIDEO_CSS = `
.video-pill{position:fixed;left:50%;bottom:88px;transform:translateX(-50%);z-index:1200;padding:8px 16px;border-radius:999px;
  background:var(--ink);color:var(--bg);font:600 14px/1.2 var(--font-display,inherit);box-shadow:var(--shadow);max-width:90vw;text-align:center}
.be-video{display:block;width:100%;max-height:360px;background:#000;border-radius:12px}
.be-videoblock .be-reuse{word-break:break-all}
`;

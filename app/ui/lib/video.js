// Stateless rules of self-hosted video: codec sniffing, poster names and times, the library's
// texts and the embed snippet.

export const VIDEO_LIMIT = 100 * 1024 * 1024;
export const HEAD_BYTES = 256 * 1024;
export const TAIL_BYTES = 512 * 1024;
export const POSTER_MAX_W = 1280;
export const POSTER_QUALITY = 0.85;
export const PROBE_MS = 8000;
export const POSTER_MS = 5000;
export const PLAYBACK_MS = 8000;

export const VIDEO_TEXT = {
  large: 'Large videos slow your blog — under ~100 MB recommended',
  hevc: 'This video is HEVC (H.265) — most browsers can’t play it. Export it as MP4 (H.264) so all visitors can watch.',
  mov: 'This is a QuickTime .mov — many browsers won’t play it. Export as MP4 (H.264) so all visitors can watch.',
  undecodable: 'This file may not play in all browsers — export as MP4 (H.264) for safety',
  notPublic: 'Video uploaded, but visitors may not be able to load it — enable public access in R2 (bucket → Settings) or add a custom domain, then re-check',
  failedTitle: 'Video upload failed',
  added: 'Video added ✓',
  ready: 'Video ready ✓',
  gateTitle: 'Video needs storage set up.',
  gateText: 'Videos are served from your own Cloudflare R2 bucket. Save your draft and open Settings?',
  noUrl: 'No URL for this video yet',
  noUsableUrl: 'This video has no usable URL yet',
  openEditorFirst: 'Open a post in the editor first, then Insert',
  inserted: 'Video block added — review and publish the post',
};

const CODES = ['hvc1', 'hev1', 'hvcC'].map((c) => [...c].map((ch) => ch.charCodeAt(0)));

export function hasHevcTag(bytes) {
  for (let i = 0; i + 4 <= bytes.length; i += 1) {
    for (const c of CODES) {
      if (bytes[i] === c[0] && bytes[i + 1] === c[1] && bytes[i + 2] === c[2] && bytes[i + 3] === c[3]) return true;
    }
  }
  return false;
}

// The byte ranges read for sniffing: the head, and for larger files the tail (phones write the index last).
export function sniffRanges(size) {
  const ranges = [[0, Math.min(size, HEAD_BYTES)]];
  if (size > HEAD_BYTES) ranges.push([Math.max(HEAD_BYTES, size - TAIL_BYTES), size]);
  return ranges;
}

export const isQuickTime = (file) => file?.type === 'video/quicktime' || /\.mov$/i.test(String(file?.name || ''));

// 'hevc', 'mov' or '' for a file, reading only the sniffed ranges.
export async function codecWarning(file) {
  for (const [a, b] of sniffRanges(file.size || 0)) {
    const bytes = new Uint8Array(await file.slice(a, b).arrayBuffer());
    if (hasHevcTag(bytes)) return 'hevc';
  }
  return isQuickTime(file) ? 'mov' : '';
}

export function posterStem(name) {
  const base = String(name || '').split(/[\\/]/).pop();
  const dot = base.lastIndexOf('.');
  const stem = (dot > 0 ? base.slice(0, dot) : base).replace(/[^A-Za-z0-9_.-]+/g, '-');
  return stem || 'video';
}

export const posterTime = (duration) => (Number.isFinite(duration) && duration > 0 ? Math.min(0.5, duration / 2) : 0.5);

export function posterSize(w, h) {
  const width = w > 0 && h > 0 ? w : 1280;
  const height = w > 0 && h > 0 ? h : 720;
  const scale = Math.min(1, POSTER_MAX_W / width);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

const attr = (v) => String(v).replace(/&/g, '&amp;').replace(/"/g, '&quot;');

export function embedSnippet({ src, poster, title }) {
  return '<video src="' + attr(src) + '"' + (poster ? ' poster="' + attr(poster) + '"' : '')
    + ' controls playsinline preload="metadata"' + (title ? ' title="' + attr(title) + '"' : '') + ' style="width:100%"></video>';
}

export const libraryNote = (n) => n + ' video' + (n === 1 ? '' : 's') + ' — tap Insert to drop one into the current post\'s Video block, or copy its URL / embed code.';

// Where a library insert goes: just after the selected block, else at the end.
export function insertIndex(blocks, selectedId) {
  const i = selectedId ? blocks.findIndex((b) => b && b.id === selectedId) : -1;
  return i < 0 ? blocks.length : i + 1;
}

// The block after which the camera's photo goes: the selected one when still there, else the last.
export function camAfterBlock(blocks, selectedId) {
  if (!Array.isArray(blocks) || !blocks.length) return null;
  return blocks.find((b) => b && b.id === selectedId) || blocks[blocks.length - 1];
}

// The clipboard with a toast; when it refuses, the text itself is shown to copy by hand.
export async function copyToClip(win, toast, text, ok = 'Copied ✓') {
  try {
    if (!win.navigator?.clipboard?.writeText) throw new Error('no clipboard');
    await win.navigator.clipboard.writeText(text);
    toast(ok);
    return true;
  } catch {
    toast(text);
    return false;
  }
}

// Media › Video: the clips in the author's bucket (through the upload worker's listing), played in
// place, their address or an embed snippet copied, or one inserted into the open post.
import { makeEl } from '../lib/el.js';
import { VIDEO_TEXT, copyToClip, embedSnippet, insertIndex, libraryNote } from '../lib/video.js';

export const VIDEO_MARKUP = `
<div class="vl" id="vlBody">
  <p class="sub vl-intro">Videos in your Cloudflare R2 storage — add new clips from a post's <b>Video</b> block.</p>
  <div class="vl-list" id="vlList" aria-live="polite"><p class="sub">Loading videos…</p></div>
</div>`;

const EXPLAIN = {
  setup: ['Set up video storage to see your clips here.', 'Add your Cloudflare R2 keys in Settings → Video storage (the R2 Worker route is recommended). Clips you upload from a post’s Video block then appear in this library.'],
  failed: ['Couldn\'t list your videos.', 'Your R2 Worker did not answer — check its URL and secret in Settings → Video storage, and that it is deployed. Your uploads are safe; only the listing failed.'],
  empty: ['No videos yet.', 'Add a video from inside a post: open the editor, drop in a Video block and upload a clip to your R2 bucket. It then appears here.'],
};

export function makeVideoLibrary({ doc, win, toast }) {
  const $ = (id) => doc.getElementById(id);
  const h = makeEl(doc);
  const copy = (text, ok) => copyToClip(win, toast, text, ok);

  function explain(kind) {
    const [lead, text] = EXPLAIN[kind];
    $('vlList').replaceChildren(h('div', { class: 'card vl-explain' }, h('b', { text: lead }), h('br'), h('span', { class: 'sub', text })));
  }

  // A post is open when the editor is showing, or holds a post the author left for this view.
  function postOpen() {
    if (typeof win.renderBlocks !== 'function' || !Array.isArray(win.doc?.blocks)) return false;
    return !!$('v-editor')?.classList.contains('on') || win.doc.blocks.length > 0 || !!String(win.meta?.title || '').trim();
  }

  function insertVideoIntoPost(entry) {
    const src = entry?.publicUrl || entry?.src || '';
    if (!src) return toast(VIDEO_TEXT.noUsableUrl);
    if (!postOpen()) return toast(VIDEO_TEXT.openEditorFirst);
    const blocks = win.doc.blocks;
    const block = {
      id: win.mkId(), type: 'embed', provider: 'video', videoId: '', src, poster: entry.posterUrl || '', title: entry.title || '', caption: '',
    };
    win.pushHistory?.();
    blocks.splice(insertIndex(blocks, win.selectedId), 0, block);
    win.selectBlock(block.id);
    win.markDirty?.();
    win.openView?.('editor');
    toast(VIDEO_TEXT.inserted);
    return block;
  }

  const plusIcon = () => {
    const svg = doc.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('class', 'tico');
    svg.setAttribute('aria-hidden', 'true');
    const use = doc.createElementNS('http://www.w3.org/2000/svg', 'use');
    use.setAttribute('href', '#ti-plus');
    svg.append(use);
    return svg;
  };

  function card(v) {
    const url = v.publicUrl || v.src || '';
    const thumb = h('button', { type: 'button', class: 'vl-thumb', 'aria-label': 'Play ' + v.title }, h('span', { class: 'vl-play', 'aria-hidden': 'true', text: '▶' }));
    thumb.addEventListener('click', () => {
      if (!url) return toast(VIDEO_TEXT.noUrl);
      const player = h('video', { class: 'vl-player', controls: true, autoplay: true, playsinline: true, preload: 'metadata', title: v.title, src: url });
      thumb.replaceWith(player);
      player.play?.()?.catch?.(() => {});
      return undefined;
    });
    const need = (fn) => () => (url ? fn() : toast(VIDEO_TEXT.noUrl));
    return h('article', { class: 'card vl-card' }, thumb,
      h('h3', { class: 'vl-title', text: v.title }),
      h('div', { class: 'vl-acts' },
        h('button', { type: 'button', class: 'btn sm', onclick: () => insertVideoIntoPost(v) }, plusIcon(), ' Insert into post'),
        h('button', { type: 'button', class: 'btn sm ghost', text: 'Copy URL', onclick: need(() => copy(url, 'Video URL copied ✓')) }),
        h('button', { type: 'button', class: 'btn sm ghost', text: 'Copy embed', onclick: need(() => copy(embedSnippet({ src: url, poster: v.posterUrl, title: v.title }), 'Embed code copied ✓')) })));
  }

  async function initVideoLibrary() {
    const list = $('vlList');
    if (!list) return;
    list.replaceChildren(h('p', { class: 'sub', role: 'status', text: 'Loading videos…' }));
    const r2 = win.__studioR2;
    if (!r2?.isWorker?.()) return explain('setup');
    let videos;
    try {
      videos = await r2.listVideos();
    } catch {
      return explain('failed');
    }
    if (!videos?.length) return explain('empty');
    list.replaceChildren(h('p', { class: 'sub vl-note', text: libraryNote(videos.length) }), h('div', { class: 'vl-grid' }, videos.map(card)));
    return undefined;
  }

  return { initVideoLibrary, insertVideoIntoPost, copyToClip: copy };
}

// The camera's "Photo captured" sheet: the shot goes to the Darkroom or into a post.
import { camAfterBlock } from '../lib/video.js';

export function makeCamera({ doc, win, toast, layers, openView, openDarkroom, addToDarkroom }) {
  let photo = null;
  let url = '';
  let el = null;

  const $ = (id) => doc.getElementById(id);

  function build() {
    if (el) return el;
    doc.body.insertAdjacentHTML('beforeend', `
<div class="cam-scrim" id="camScrim" hidden></div>
<section class="cam-sheet" id="camSheet" role="dialog" aria-modal="true" aria-labelledby="camTitle" hidden>
  <header class="cam-head"><h2 id="camTitle">Photo captured</h2>
    <button type="button" class="cam-x" id="camCancel" aria-label="Cancel">×</button></header>
  <img class="cam-shot" id="camShot" alt="The photo you just took">
  <p class="cam-q">Where should this photo go?</p>
  <div class="cam-acts">
    <button type="button" class="cam-act" id="camToDarkroom"><b><svg class="tico" aria-hidden="true"><use href="#ti-photo-plus"></use></svg> Add to Darkroom</b><span class="sub">a post's photo gallery</span></button>
    <button type="button" class="cam-act" id="camToPost"><b><svg class="tico" aria-hidden="true"><use href="#ti-pencil"></use></svg> Include in a post</b><span class="sub">your open draft, or start a new one</span></button>
  </div>
</section>`);
    el = $('camSheet');
    $('camCancel').addEventListener('click', () => close());
    $('camScrim').addEventListener('click', () => close());
    $('camToDarkroom').addEventListener('click', () => camToDarkroom());
    $('camToPost').addEventListener('click', () => camToPost());
    return el;
  }

  function hide() {
    if (!el || el.hidden) return;
    el.hidden = true;
    $('camScrim').hidden = true;
    layers.remove(el);
  }

  function release() {
    if (url) win.URL.revokeObjectURL(url);
    url = '';
    const shot = $('camShot');
    if (shot) shot.removeAttribute('src');
  }

  function close() {
    hide();
    release();
    photo = null;
  }

  function openCamSheet(file) {
    if (!file) return;
    build();
    release();
    photo = file;
    url = win.URL.createObjectURL(file);
    $('camShot').src = url;
    el.hidden = false;
    $('camScrim').hidden = false;
    layers.open(el, () => close());
    $('camToDarkroom').focus();
  }

  // The photo leaves the sheet: the sheet closes, its preview is released, the file goes on.
  function takePhoto() {
    const f = photo;
    photo = null;
    hide();
    release();
    return f;
  }

  async function camToDarkroom() {
    const f = takePhoto();
    if (!f) return toast('No photo to add');
    await openDarkroom();
    win.setTimeout(async () => {
      if (typeof addToDarkroom !== 'function') return toast('Open the Darkroom, then add this photo');
      toast('Added to the Darkroom — pick a post, then Commit');
      await addToDarkroom([f]);
      return undefined;
    }, 0);
    return undefined;
  }

  async function camToPost() {
    const f = takePhoto();
    if (!f) return toast('No photo to add');
    const open = !!$('v-editor')?.classList.contains('on');
    if (!open) {
      await openView('editor');
      await win.startNewPost?.();
    }
    const doc0 = win.doc;
    const after = camAfterBlock(doc0?.blocks, win.selectedId);
    await win.bulkAddImageBlocks?.([f], after);
    if (!open) await openView('editor');
    toast(open ? 'Photo added to the post — review and publish' : 'New draft started with your photo — add a title and a few words');
    return undefined;
  }

  return { openCamSheet, camToDarkroom, camToPost, closeCamSheet: close };
}

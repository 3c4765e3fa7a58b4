// The Darkroom view: pick a post, stage photos (EXIF read, then resized), caption and tag them,
// and commit the batch with its meta.json in one commit. The rules live in /darkroom-upload.js.
import { makeEl } from '../lib/el.js';

export const DK_TEXT = {
  noFacade: 'Uploading photos commits straight to your GitHub repo, so it needs the “This device only” (bring-your-own-token) setup. Open Settings to connect a token, then come back.',
  empty: 'No photos staged yet. Drop some above.',
  dropHint: 'JPEG or PNG. Resized to ≤ 2560px; EXIF date & camera are read first. HEIC: export to JPEG first.',
  commit: 'Commit photos',
  failedTitle: 'Could not upload the photos',
};

export const DARKROOM_MARKUP = `
<div class="dk" id="dkBody">
  <p class="dk-warn" id="dkWarn" role="alert" hidden>${DK_TEXT.noFacade}</p>
  <div class="card dk-pick">
    <label for="dkPost">Post</label>
    <select id="dkPost"><option value="">Loading posts…</option></select>
    <p class="sub dk-count" id="dkCount" role="status"></p>
    <div class="dk-drop" id="dkDrop" role="button" tabindex="0" aria-describedby="dkDropHint">
      <svg class="tico" aria-hidden="true"><use href="#ti-photo-plus"></use></svg>
      <b>Drop photos here, or click to choose</b>
      <span class="sub" id="dkDropHint">${DK_TEXT.dropHint}</span>
    </div>
    <input type="file" id="dkFiles" accept="image/*" multiple hidden tabindex="-1">
    <input type="file" id="dkCamInput" accept="image/*" capture="environment" multiple hidden tabindex="-1">
    <button type="button" class="btn ghost dk-cam" id="dkCamBtn"><svg class="tico" aria-hidden="true"><use href="#ti-camera"></use></svg> Take a photo</button>
  </div>
  <div class="card dk-bulk" id="dkBulk" hidden>
    <div class="dk-bulk-row">
      <label for="dkBulkTags">Tags for all</label>
      <input id="dkBulkTags" type="text" placeholder="comma, separated" autocomplete="off">
      <button type="button" class="btn sm" id="dkTagAll">Tag all</button>
    </div>
    <div class="dk-bulk-row">
      <label for="dkBulkAlbum">Album for all</label>
      <input id="dkBulkAlbum" type="text" placeholder="e.g. Summer 2026" autocomplete="off">
      <button type="button" class="btn sm" id="dkAlbumAll">Album all</button>
    </div>
  </div>
  <p class="sub dk-summary" id="dkSummary" role="status"></p>
  <div class="dk-grid" id="dkGrid"></div>
  <div class="dk-acts"><button type="button" class="btn" id="dkCommit" disabled>${DK_TEXT.commit}</button></div>
  <div class="card dk-done" id="dkDone" role="status" hidden></div>
</div>`;

export function makeDarkroom({ doc, win, showError, zundConfirm, loadRules, loadResize }) {
  const $ = (id) => doc.getElementById(id);
  let deps = null;
  let rules = null;
  let batch = null;
  let wired = false;
  let countSeq = 0;
  let rememberedSlug = '';
  let originPromise = null;
  let doneTimer = 0;

  const toast = (t) => deps?.toast?.(t);
  const esc = (s) => (deps?.esc ? deps.esc(s) : String(s ?? '').replace(/[&<>"']/g, (c) => '&#' + c.charCodeAt(0) + ';'));
  const slug = () => $('dkPost')?.value || '';

  async function ready() {
    if (batch) return;
    const [r, resize] = await Promise.all([loadRules(), loadResize()]);
    rules = r;
    batch ??= rules.makeBatch({ resize: (f) => resize.resizeToBase64(f), exif: (f) => rules.readExif(f), toast });
  }

  async function loadPosts() {
    const sel = $('dkPost');
    if (!sel) return;
    const keep = sel.value || rememberedSlug;
    sel.innerHTML = '<option value="">Loading posts…</option>';
    let posts;
    try {
      posts = await deps.api('/posts');
    } catch (err) {
      sel.innerHTML = '<option value="">Could not load posts</option>';
      toast(String(err?.message || err));
      showCount();
      return;
    }
    const list = (Array.isArray(posts) ? posts : posts?.posts || []).filter((p) => p && p.slug);
    if (!list.length) sel.innerHTML = '<option value="">No posts yet — create one first</option>';
    else {
      sel.innerHTML = list.map((p) => '<option value="' + esc(p.slug) + '">' + esc(p.title || p.slug) + '</option>').join('');
      sel.value = list.some((p) => p.slug === keep) ? keep : list[0].slug;
    }
    rememberedSlug = sel.value;
    showCount();
    render();
  }

  async function showCount() {
    const el = $('dkCount');
    const seq = ++countSeq;
    const s = slug();
    if (!el) return;
    if (!s || !deps?.gh || !rules) { el.textContent = ''; return; }
    el.textContent = 'Checking existing photos…';
    try {
      const names = await rules.existingNames(deps.gh, s);
      if (seq !== countSeq) return;
      el.textContent = names.length ? rules.plural(names.length, 'photo') + ' already in this post\'s gallery' : 'No photos in this post yet';
    } catch {
      if (seq === countSeq) el.textContent = '';
    }
  }

  async function addFiles(files) {
    await ready();
    const n = await batch.addFiles(files);
    if (n) render();
    return n;
  }

  const h = makeEl(doc);

  function chips(photo) {
    const row = h('div', { class: 'dk-tags' });
    const draw = () => {
      row.replaceChildren(...photo.tags.map((t, i) => h('span', { class: 'dk-chip' }, t,
        h('button', { type: 'button', class: 'dk-chip-x', title: 'Remove tag', 'aria-label': 'Remove tag ' + t, text: '×',
          onclick: () => { photo.tags.splice(i, 1); draw(); } }))), input);
    };
    const input = h('input', { type: 'text', class: 'dk-tag-in', placeholder: 'add tag…', 'aria-label': 'Add a tag to ' + photo.filename,
      onkeydown: (e) => {
        if (e.key !== 'Enter' && e.key !== ',') return;
        e.preventDefault();
        const t = input.value.trim();
        input.value = '';
        if (t && !photo.tags.includes(t)) {
          photo.tags.push(t);
          draw();
          input.focus();
        }
      } });
    draw();
    return row;
  }

  function cell(photo) {
    const src = 'data:image/jpeg;base64,' + photo.base64;
    return h('div', { class: 'dk-cell', 'data-id': photo.id },
      h('div', { class: 'dk-thumb' }, h('img', { src, alt: photo.filename, loading: 'lazy', decoding: 'async' }),
        h('button', { type: 'button', class: 'dk-x', title: 'Remove from batch', 'aria-label': 'Remove ' + photo.filename + ' from batch', text: '×',
          onclick: () => { batch.remove(photo.id); render(); } })),
      h('p', { class: 'dk-name', text: photo.filename + ' · ' + photo.w + '×' + photo.h }),
      h('p', { class: 'sub dk-meta', text: rules.metaLine(photo.exif) }),
      h('input', { type: 'text', class: 'dk-caption', placeholder: 'Caption (optional)', 'aria-label': 'Caption for ' + photo.filename, value: photo.caption,
        oninput: (e) => { photo.caption = e.target.value; } }),
      chips(photo),
      h('input', { type: 'text', class: 'dk-album', placeholder: 'Album (optional)', 'aria-label': 'Album for ' + photo.filename, value: photo.album,
        oninput: (e) => { photo.album = e.target.value; renderSummary(); } }));
  }

  function renderSummary() {
    const el = $('dkSummary');
    if (el) el.textContent = batch?.staged.length ? rules.summary(batch.staged, slug()) : '';
  }

  function render() {
    const grid = $('dkGrid');
    if (!grid) return;
    const staged = batch?.staged || [];
    $('dkBulk').hidden = !staged.length;
    const btn = $('dkCommit');
    btn.disabled = !staged.length || !!batch?.busy;
    if (!staged.length) grid.replaceChildren(h('p', { class: 'sub dk-empty', text: DK_TEXT.empty }));
    else grid.replaceChildren(...staged.map(cell));
    renderSummary();
  }

  async function siteOriginOnce() {
    originPromise ??= (async () => {
      const cfg = await deps.api('/settings/site');
      const origin = rules.siteOrigin(cfg?.data?.url ?? cfg?.url);
      if (!origin) throw new Error('no site address');
      return origin;
    })();
    try {
      return await originPromise;
    } catch {
      originPromise = null;
      return '';
    }
  }

  async function showDone(n, s, commit) {
    const el = $('dkDone');
    if (!el) return;
    const origin = await siteOriginOnce();
    const short = commit ? ' <code>' + esc(String(commit).slice(0, 7)) + '</code>' : '';
    el.innerHTML = '<p>✓ ' + rules.plural(n, 'photo') + ' committed to <b>' + esc(s) + '</b>' + short
      + '. The blog will rebuild in a minute or two.</p><p><a href="' + esc((origin || '') + '/darkroom/')
      + '" target="_blank" rel="noopener noreferrer">Open your blog\'s Darkroom →</a></p>';
    el.hidden = false;
    win.clearTimeout(doneTimer);
    doneTimer = win.setTimeout(() => { el.hidden = true; }, 20000);
  }

  async function commit() {
    if (!batch || batch.busy) return;
    const s = slug();
    const staged = batch.staged;
    if (!s) return toast(rules.TEXT.noPost);
    if (!staged.length) return toast(rules.TEXT.noPhotos);
    if (!deps.gh) return toast(rules.TEXT.noFacade);
    if (!win.confirm(rules.confirmText(staged, s))) return undefined;
    const btn = $('dkCommit');
    batch.busy = true;
    render();
    btn.textContent = 'Reading meta.json…';
    const n = staged.length;
    try {
      const askReplace = (reason) => zundConfirm({
        title: 'This post’s meta.json can’t be read',
        text: 'It looks hand-edited (' + reason + '). Replace it with one that holds only these ' + rules.plural(n, 'photo')
          + '? Every older caption and album in it would be lost. Cancel keeps it, so you can fix it first.',
        okText: 'Replace meta.json', cancelText: 'Keep it', danger: true,
      });
      const res = await rules.commitPhotos({ gh: deps.gh, slug: s, photos: staged, askReplace, onStep: (t) => { btn.textContent = t; } });
      toast('Committed ' + rules.plural(n, 'photo') + ' ✓');
      batch.clear();
      rememberedSlug = s;
      showDone(n, s, res.commit);
      batch.busy = false;
      await loadPosts();
    } catch (err) {
      if (err?.name === 'CommitStopped') toast(err.message);
      else showError(err, { title: DK_TEXT.failedTitle });
    } finally {
      batch.busy = false;
      btn.textContent = DK_TEXT.commit;
      render();
    }
    return undefined;
  }

  function wire() {
    const drop = $('dkDrop');
    const files = $('dkFiles');
    const cam = $('dkCamInput');
    const take = (input) => () => {
      const list = [...(input.files || [])];
      input.value = '';
      if (list.length) addFiles(list);
    };
    files.addEventListener('change', take(files));
    cam.addEventListener('change', take(cam));
    drop.addEventListener('click', () => files.click());
    drop.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); files.click(); } });
    drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      const list = [...(e.dataTransfer?.files || [])];
      if (list.length) addFiles(list);
    });
    $('dkCamBtn').addEventListener('click', () => cam.click());
    $('dkPost').addEventListener('change', () => { rememberedSlug = slug(); showCount(); renderSummary(); });
    $('dkTagAll').addEventListener('click', () => {
      const input = $('dkBulkTags');
      if (batch?.tagAll(input.value)) {
        toast(rules.splitTags(input.value).length === 1 ? 'Applied tag to all' : 'Applied tags to all');
        input.value = '';
        render();
      }
    });
    $('dkAlbumAll').addEventListener('click', () => {
      const input = $('dkBulkAlbum');
      if (batch?.albumAll(input.value)) {
        toast('Set album on all');
        input.value = '';
        render();
      }
    });
    $('dkCommit').addEventListener('click', commit);
  }

  async function initDarkroom(given = {}) {
    deps = { ...deps, ...given };
    const gh = given.gh ?? win.__studioGh;
    deps.gh = gh && gh.byok !== false && typeof gh.commitMany === 'function' ? gh : null;
    await ready();
    if (!wired) {
      wired = true;
      wire();
    }
    $('dkWarn').hidden = !!deps.gh;
    render();
    await loadPosts();
  }

  return { initDarkroom, addFiles, commit, render };
}

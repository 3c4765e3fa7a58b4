// Compose and Review: drafting in the author's voice, the editable draft with its count, the link,
// the images, and the way out through the share sheet or the networks' composers.
import { SHARE as ENGINE_SHARE } from '../../../src/core/shareIntents.js';
import { announceSource, countLine, docToText, packSource, withHook, PLATFORMS } from './text.js';

export const TEXT = {
  noSite: 'Set your site URL in Settings to enable sharing.',
  nothing: 'Write a few lines or add a link first.',
  pickBelow: 'Pick a platform below — each opens its own composer. Nothing is posted automatically.',
  tooShort: 'Give me a bit more to work with',
  drafting: 'Drafting in your voice…',
  redrafting: 'Redrafting in your voice…',
  saveFirst: 'Write or draft something first.',
  saved: 'Saved to the queue',
  noImages: 'No images on this post yet — add one to include it.',
  expanding: 'Writing the long-form article (saving as a draft)…',
  sheetFailed: 'Could not open the share sheet: ',
};

export function makeReview(ctx, state) {
  const { doc, win, api, toast, msg, esc, setBusy, zundConfirm, siteCache } = ctx;
  const $ = (id) => doc.getElementById(id);
  const SHARE = win.__studioShare || ENGINE_SHARE;
  const nav = () => win.navigator;
  const hasSheet = () => SHARE.hasShareSheet(nav());
  const messageOf = (err, fallback) => (err && err.message) || fallback || 'Something went wrong — please try again.';
  const clearMsg = (id) => { const el = $(id); if (el) { el.textContent = ''; el.className = 'msg'; } };
  let site = {};
  let xWarned = false;
  let picksLoaded = false;

  // --- blog address and link field -------------------------------------------------------------------

  const loadSite = async () => {
    try { site = (await siteCache?.ensureSiteCfg()) || {}; } catch { site = {}; }
    return site;
  };
  const _siteOrigin = () => SHARE.normaliseOrigin(site?.url);
  const siteName = () => String(site?.name || '').trim();

  function _refreshShareLinkUI() {
    const none = !_siteOrigin();
    const hint = $('shareHint');
    if (hint) { hint.hidden = !none; hint.textContent = TEXT.noSite; }
    const pick = $('sharePick');
    if (pick) pick.disabled = none;
  }
  const _shareLink = () => SHARE.shareableUrl($('shareLink')?.value);
  function _setShareUrl(url) {
    const f = $('shareLink');
    if (f) f.value = SHARE.displayShareUrl(url || '');
    onEdit();
  }

  async function loadSharePicks() {
    if (picksLoaded) return;
    await loadSite();
    _refreshShareLinkUI();
    const origin = _siteOrigin();
    if (!origin) return;
    try {
      const posts = await api('/posts');
      const list = Array.isArray(posts) ? posts : Array.isArray(posts?.posts) ? posts.posts : [];
      const pick = $('sharePick');
      for (const p of list) {
        if (!p || p.draft === true) continue;
        const url = SHARE.postLiveUrl(p.slug, origin);
        if (!url) continue;
        const o = doc.createElement('option');
        o.value = url;
        o.textContent = p.title || p.slug;
        pick.appendChild(o);
      }
      picksLoaded = true;
    } catch {
      picksLoaded = false;
    }
  }

  // --- count, hooks and the draft text ---------------------------------------------------------------

  const draftText = () => $('reviewText')?.value ?? '';

  function updateCount() {
    const c = countLine(draftText(), state.platform);
    const el = $('reviewCount');
    if (el) { el.textContent = c.text; el.classList.toggle('over', c.over); }
    xWarned = false;
  }

  function setPlatform(p) {
    state.platform = PLATFORMS.includes(p) ? p : 'linkedin';
    for (const id of ['composePlatform', 'reviewPlatform']) {
      for (const b of doc.querySelectorAll('#' + id + ' button')) {
        const on = b.dataset.v === state.platform;
        b.classList.toggle('on', on);
        b.setAttribute('aria-pressed', String(on));
      }
    }
    updateCount();
  }

  function renderHooks() {
    const row = $('hooksRow');
    const list = $('hooksList');
    if (!row || !list) return;
    const hooks = Array.isArray(state.hooks) ? state.hooks.filter(Boolean) : [];
    row.hidden = !hooks.length;
    list.innerHTML = hooks.map((h, i) => '<button type="button" class="sh-hook" data-hook="' + i + '">' + esc(h) + '</button>').join('');
  }

  function useHook(i) {
    const hook = state.hooks?.[i];
    if (hook == null) return;
    const f = $('reviewText');
    f.value = withHook(f.value, hook);
    state.post = f.value;
    onEdit();
  }

  function renderReview() {
    const f = $('reviewText');
    if (f) f.value = state.post || '';
    updateCount();
    ctx.tools?.clearCards();
    if (!$('desktopIntents').hidden) _renderDesktopIntents();
    syncParkedAsset();
    renderHooks();
  }

  // --- image grid ------------------------------------------------------------------------------------

  function renderImages() {
    const grid = $('shareImages');
    if (!grid) return;
    grid.innerHTML = '';
    if (!state.images.length) {
      grid.innerHTML = '<p class="sub">' + TEXT.noImages + '</p>';
      return;
    }
    state.images.forEach((img, i) => {
      const b = doc.createElement('button');
      b.type = 'button';
      b.className = 'sh-img' + (img.bad ? ' bad' : '');
      b.dataset.i = String(i);
      b.setAttribute('aria-pressed', String(!!img.sel));
      b.title = img.sel ? 'Tap to exclude' : 'Tap to include';
      b.setAttribute('aria-label', img.label + (img.sel ? ', included' : ', not included'));
      const pic = doc.createElement('img');
      pic.alt = '';
      pic.src = img.url;
      pic.addEventListener('error', () => { img.bad = true; img.sel = false; b.classList.add('bad'); b.setAttribute('aria-pressed', 'false'); b.disabled = true; });
      b.append(pic);
      b.insertAdjacentHTML('beforeend', '<span class="sh-tick" aria-hidden="true">✓</span><span class="sh-lbl">' + esc(img.label) + '</span>');
      b.disabled = !!img.bad;
      grid.appendChild(b);
    });
  }

  function toggleImage(i) {
    const img = state.images[i];
    if (!img || img.bad) return;
    img.sel = !img.sel;
    renderImages();
    doc.querySelector('#shareImages [data-i="' + i + '"]')?.focus();
  }

  // The post's own images, unselected, then the fresh ones still wanted.
  function _setShareImages(list) {
    const seen = new Set();
    const out = [];
    for (const it of Array.isArray(list) ? list : []) {
      if (!it?.url || seen.has(it.url)) continue;
      seen.add(it.url);
      out.push({ url: it.url, label: it.label || 'Image', sel: false, fresh: false });
    }
    for (const f of state.fresh) if (!seen.has(f.url)) { seen.add(f.url); out.push(f); }
    state.images = out;
    renderImages();
  }

  function addFresh(entry) {
    const img = { sel: true, fresh: true, ...entry };
    state.fresh.push(img);
    state.images.push(img);
    renderImages();
    return img;
  }

  const readDataUrl = (file) => new Promise((resolve, reject) => {
    const r = new win.FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error || new Error('Could not read the image.'));
    r.readAsDataURL(file);
  });

  async function addImageFile(file) {
    if (!file) return;
    const url = await readDataUrl(file);
    if (state.images.some((x) => x.url === url)) { toast('Already added'); return; }
    addFresh({ url, label: 'Added', file });
    toast('Image added ✓');
  }

  function syncParkedAsset() {
    const a = win._shareAsset;
    const row = $('parkedRow');
    if (!row) return;
    row.hidden = !a?.file;
    if (a?.file) $('parkedName').textContent = '🎞 ' + (a.name || a.file.name || 'drawing') + ' — from the Draw canvas';
  }
  function attachParkedAsset() {
    const a = win._shareAsset;
    if (!a?.file) return;
    addFresh({ url: win.URL.createObjectURL(a.file), label: 'From Draw', file: a.file });
    win._shareAsset = null;
    syncParkedAsset();
    toast((a.name || a.file.name || 'File') + ' attached ✓');
  }
  function dismissParkedAsset() {
    win._shareAsset = null;
    syncParkedAsset();
  }

  // --- composers and the share sheet -----------------------------------------------------------------

  function _showDesktopIntents(show) {
    const box = $('desktopIntents');
    if (!box) return;
    box.hidden = !show;
    if (show) _renderDesktopIntents();
  }

  function _renderDesktopIntents() {
    const host = $('intentButtons');
    if (!host) return;
    host.innerHTML = '';
    for (const it of SHARE.shareIntents({ lines: draftText(), url: _shareLink() })) {
      const b = doc.createElement('button');
      b.type = 'button';
      b.className = 'sh-intent';
      b.dataset.platform = it.platform;
      b.innerHTML = '<b>' + esc(it.label) + '</b><small>' + esc(it.note) + '</small>';
      b.addEventListener('click', () => pressIntent(it.platform));
      host.appendChild(b);
    }
  }

  async function pressIntent(platform) {
    const lines = draftText().trim();
    const intent = SHARE.buildIntent(platform, { lines, url: _shareLink() });
    const note = await SHARE.pressComposer(nav(), intent, { lines, open: (href) => win.open(href, '_blank', 'noopener,noreferrer') });
    if (note) toast(note);
  }

  async function shareNow() {
    const lines = draftText().trim();
    state.post = draftText();
    const url = _shareLink();
    const check = SHARE.shareCheck({ lines, url, platform: state.platform });
    if (check.error) { msg('reviewMsg', check.error, 'err'); return; }
    if (check.warn && !xWarned) {
      xWarned = true;
      msg('reviewMsg', check.warn, 'err');
      return;
    }
    if (!hasSheet()) {
      _showDesktopIntents(true);
      msg('reviewMsg', TEXT.pickBelow, 'ok');
      return;
    }
    const r = await SHARE.openShareSheet(nav(), {
      lines, url, images: state.images.filter((x) => x.sel && !x.bad),
      fetch: (...a) => win.fetch(...a), File: win.File,
    });
    if (r.outcome === 'cancelled') return;
    msg('reviewMsg', r.message, r.outcome === 'shared' ? 'ok' : 'err');
  }

  async function shareText(text, label) {
    const note = await SHARE.shareTextWith(nav(), text, label);
    if (note) toast(note);
  }

  // --- drafting --------------------------------------------------------------------------------------

  function takeComposeImage() {
    const a = state.attached;
    if (!a) return;
    state.attached = null;
    $('composeImage').value = '';
    $('composeImageName').textContent = '';
    addFresh({ url: a.url, label: 'Added', file: a.file });
  }

  async function doDraft({ onReview = false } = {}) {
    const idea = ($('composeIdea')?.value || '').trim();
    const line = onReview ? 'reviewMsg' : 'composeMsg';
    if (idea.length < 3) { msg('composeMsg', TEXT.tooShort, 'err'); return; }
    const btn = onReview ? $('regenBtn') : $('draftBtn');
    setBusy(btn, true);
    msg(line, onReview ? TEXT.redrafting : TEXT.drafting, 'busy');
    try {
      const r = await api('/draft', { method: 'POST', body: { idea, platform: state.platform } });
      state.idea = idea;
      state.post = String(r?.post ?? '');
      state.hooks = Array.isArray(r?.hooks) ? r.hooks : [];
      state.fresh = [];
      state.images = [];
      takeComposeImage();
      renderImages();
      renderReview();
      ctx.go('review');
      clearMsg('reviewMsg');
      clearMsg('composeMsg');
    } catch (err) {
      msg(line, messageOf(err), 'err');
    } finally {
      setBusy(btn, false);
    }
  }

  function regen() {
    if (($('composeIdea')?.value || '').trim().length >= 3) return doDraft({ onReview: true });
    ctx.go('compose');
    return doDraft();
  }

  function saveDraft() {
    const text = (draftText() || state.post || '').trim();
    if (text.length < 2) { msg('reviewMsg', TEXT.saveFirst, 'err'); return Promise.resolve(); }
    return ctx.addToQueue({ text, platform: state.platform, postUrl: _shareLink(), status: 'idea' })
      .then(() => msg('reviewMsg', TEXT.saved, 'ok'), (err) => msg('reviewMsg', messageOf(err, 'Could not save'), 'err'));
  }

  async function expandBlog() {
    const post = draftText().trim();
    if (post.length < 20) { msg('reviewMsg', TEXT.saveFirst, 'err'); return; }
    const ok = await zundConfirm({
      title: 'Generate a long-form blog DRAFT from this?',
      text: 'It will NOT go live — you review, edit, and publish it yourself from Posts.', okText: 'Generate',
    });
    if (!ok) return;
    const btn = $('expandBtn');
    setBusy(btn, true);
    msg('reviewMsg', TEXT.expanding, 'busy');
    try {
      const r = await api('/expand', { method: 'POST', body: { idea: state.idea || post, post } });
      msg('reviewMsg', 'Drafted “' + (r?.title || r?.slug) + '” — opening for review. Nothing is live until you publish.', 'ok');
      win.setTimeout(() => win.openBlockEditor?.(r?.slug), 700);
    } catch (err) {
      msg('reviewMsg', messageOf(err), 'err');
    } finally {
      setBusy(btn, false);
    }
  }

  // --- Review for a published post -------------------------------------------------------------------

  // row: a posts-list row; without one, the post open in the editor.
  async function shareFromPost(row) {
    const open = !row || typeof row !== 'object';
    const p = open ? { ...(win.meta || {}) } : row;
    await loadSite();
    _refreshShareLinkUI();
    const slug = String(p.slug || '');
    const live = SHARE.postLiveUrl(slug, _siteOrigin());
    let postDoc = open ? win.doc || null : null;
    let fm = open ? p : {};
    if (!open && slug) {
      try {
        const r = await api('/posts/' + encodeURIComponent(slug) + '/blocks');
        postDoc = r?.doc || null;
        fm = r?.data || r?.meta || {};
      } catch {}
    }
    const title = String(p.title || fm.title || '').trim();
    const body = docToText(postDoc).slice(0, 1500) || String(p.description || fm.description || '');
    const source = ((title ? title + '\n\n' : '') + body).trim() || title || slug;
    ctx.go('review');
    $('shareLink').value = live ? SHARE.displayShareUrl(live) : '';
    $('composeIdea').value = source;
    state.idea = source;
    state.post = source;
    state.hooks = [];
    state.fresh = [];
    setPlatform('linkedin');
    _setShareImages(SHARE.postImageUrls(postDoc, fm, { slug, origin: _siteOrigin() }));
    renderReview();
    _showDesktopIntents(!hasSheet());
    clearMsg('reviewMsg');
    try { $('reviewBody').scrollIntoView({ behavior: 'smooth', block: 'start' }); } catch {}
  }

  function initShareReview() {
    renderImages();
    if (!hasSheet()) _showDesktopIntents(true);
    loadSite().then(_refreshShareLinkUI);
  }

  // Every edit of the draft or the link re-arms the X warning and redraws the composer buttons.
  function onEdit() {
    updateCount();
    if (!$('desktopIntents')?.hidden) _renderDesktopIntents();
  }

  function wire() {
    const on = (id, ev, fn) => $(id)?.addEventListener(ev, fn);
    on('draftBtn', 'click', () => doDraft());
    on('regenBtn', 'click', regen);
    on('expandBtn', 'click', expandBlog);
    on('shareNowBtn', 'click', shareNow);
    on('saveDraftBtn', 'click', saveDraft);
    on('reviewText', 'input', () => { state.post = draftText(); onEdit(); });
    on('shareLink', 'input', onEdit);
    on('hooksList', 'click', (e) => { const b = e.target.closest('[data-hook]'); if (b) useHook(Number(b.dataset.hook)); });
    for (const id of ['composePlatform', 'reviewPlatform']) on(id, 'click', (e) => { const b = e.target.closest('[data-v]'); if (b) setPlatform(b.dataset.v); });
    const pick = $('sharePick');
    pick?.addEventListener('focus', loadSharePicks);
    pick?.addEventListener('pointerdown', loadSharePicks);
    pick?.addEventListener('change', () => { if (pick.value) _setShareUrl(pick.value); });
    on('shareImages', 'click', (e) => { const b = e.target.closest('[data-i]'); if (b) toggleImage(Number(b.dataset.i)); });
    const keyOpen = (labelId, inputId) => on(labelId, 'keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); $(inputId).click(); }
    });
    keyOpen('shareAddLabel', 'shareAddImage');
    keyOpen('composeImageLabel', 'composeImage');
    on('shareAddImage', 'change', (e) => { const f = e.target.files?.[0]; e.target.value = ''; addImageFile(f).catch((err) => toast(messageOf(err))); });
    on('composeImage', 'change', async (e) => {
      const f = e.target.files?.[0];
      if (!f) return;
      state.attached = { file: f, url: await readDataUrl(f) };
      $('composeImageName').textContent = f.name;
    });
    on('parkedAttach', 'click', attachParkedAsset);
    on('parkedDismiss', 'click', dismissParkedAsset);
    renderImages();
  }

  return {
    wire, loadSite, siteName, _siteOrigin, _refreshShareLinkUI, _shareLink, _setShareUrl, _showDesktopIntents, _renderDesktopIntents,
    shareText, shareNow, doDraft, renderReview, useHook, updateCount, regen, expandBlog, shareFromPost, initShareReview,
    loadSharePicks, syncParkedAsset, attachParkedAsset, dismissParkedAsset, saveDraft, addFresh, _setShareImages,
    draftText, setPlatform, announceSource, setPost: (t) => { state.post = String(t ?? ''); },
    docToText: (d) => docToText(d === undefined ? win.doc : d),
    packSource: () => packSource(state.post, draftText(), $('composeIdea')?.value),
  };
}

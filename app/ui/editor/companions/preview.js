// The live preview in a sandboxed frame with the preview stylesheet, and the share and SEO preview:
// the search mock, the social card, the share-image chooser and the readability hints.
import { computeReadability, readMinutes, renderHints } from './readability.js';
import { cutDescription, firstSnippet, shareThumbs, siteValues, slugifyTitle, topicLabel } from './railModel.js';
import { makeOverlay } from './overlay.js';
import { wordCount } from '../model.js';
import { dropHidden } from '../../../../src/lib/shownMarkup.js';
import { blogThemeOf, footnotesHtml, sheetUrls, withCommittedImages } from './previewPage.js';

const EMPTY_PREVIEW = '<p>Nothing to preview yet — add some blocks.</p>';
const REFRESH_MS = 600;
const CARD_BAR = 'linear-gradient(90deg,#2dd4bf,#22d3ee,#818cf8)';

const escText = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// {blogTheme, template}: the site's theme on the root and the post's reading template on the article.
export function previewDocument(bodyHtml, theme, title, css, { blogTheme = '', template = '' } = {}) {
  const words = dropHidden(bodyHtml, ' ').replace(/<[^>]*>/g, ' ').split(/\s+/).filter(Boolean).length;
  const hero = String(title ?? '').trim()
    ? '<header class="pv-hero"><h1>' + escText(title) + '</h1><div class="pv-meta">' + readMinutes(words) + ' min read</div></header>' : '';
  const root = /^[a-z-]+$/.test(blogTheme) ? ' data-blog-theme="' + blogTheme + '"' : '';
  const tpl = /^[a-z-]+$/.test(template) ? ' data-template="' + template + '"' : '';
  return '<!doctype html><html' + root + '><head><meta charset="utf8"><meta name="viewport" content="width=device-width,initial-scale=1"><style>' + String(css ?? '').replace(/<\/style/gi, '<\\/style') + '</style></head>'
    + '<body><article data-post-theme="' + (theme === 'parchment' ? 'parchment' : 'dark') + '"' + tpl + '>' + hero + '<div class="pv-frame"><div class="article-body">' + bodyHtml + '</div></div></article></body></html>';
}

export function installPreview(ed) {
  const { doc, win, h, api, toast } = ed;
  let css = null;
  let sheet = null;
  let busy = false;
  let refresh = null;
  let runs = 0;
  let share = null;

  const sheets = new Map();
  // One stylesheet's text, fetched once per page life; a failed fetch is kept as empty.
  function sheetText(url) {
    if (!sheets.has(url)) {
      sheets.set(url, win.fetch(url).then((res) => (res.ok ? res.text() : ''), () => ''));
    }
    return sheets.get(url);
  }

  async function getPreviewCss() {
    if (css === null) css = await sheetText('/preview.css');
    return css;
  }

  // The frame's styles: the preview sheet, then the blog's own sheets in the site's theme.
  async function frameCss(blogTheme) {
    return (await Promise.all(sheetUrls(blogTheme).map(sheetText))).join('\n');
  }

  async function siteTheme() {
    try {
      return blogThemeOf(await ed.siteCache?.ensureSiteCfg?.());
    } catch {
      return '';
    }
  }

  const previewButtons = () => ['previewBtn', 'chatPreviewBtn'].map((id) => doc.getElementById(id)).filter(Boolean);

  async function render() {
    const slug = ed.state.slug || 'draft';
    const res = await api('/posts/' + encodeURIComponent(slug) + '/preview', { method: 'POST', body: JSON.stringify({ doc: ed.state.doc, citations: ed.state.meta.citations || [] }) });
    const html = String(res?.html ?? '').trim();
    if (!html) return EMPTY_PREVIEW;
    const notes = footnotesHtml(ed.state.doc?.blocks, ed.state.meta.citations || []);
    const resolve = (what) => ed.committedImages?.resolve(what) ?? null;
    return withCommittedImages(html + notes, ed.state.slug || '', resolve);
  }

  async function doPreview() {
    if (busy) return;
    busy = true;
    for (const b of previewButtons()) b.disabled = true;
    toast('Building preview…');
    try {
      await openPreviewSheet(await render(), ed.state.meta.theme, ed.state.meta.title);
    } catch (err) {
      toast('Preview error: ' + (err?.message || String(err)));
    } finally {
      busy = false;
      for (const b of previewButtons()) b.disabled = false;
    }
  }

  function closeOthers(except) {
    for (const fn of ['closePicker', 'closeAiDraft', 'closeStructureNotes', 'closeInteractiveLibrary', 'closeFigureLibrary', 'closeGlyphPicker']) {
      if (fn === except) continue;
      try { (ed[fn] || win[fn])?.(); } catch {}
    }
  }

  async function openPreviewSheet(bodyHtml, theme, title) {
    closeOthers();
    const blogTheme = await siteTheme();
    const style = await frameCss(blogTheme);
    if (!sheet) {
      sheet = ed.surfaces.sheet({ id: 'previewSheet', title: 'Live preview', onClose: () => clearTimeout(refresh) });
      sheet.el.classList.add('pv-sheet');
      sheet.body.append(h('p', { class: 'sub pv-note', text: 'Approximate preview of how this renders on the live site — final styling is applied at build time.' }));
    }
    const frame = h('iframe', { class: 'pv-iframe', title: 'Live preview', sandbox: 'allow-scripts allow-popups' });
    frame.srcdoc = previewDocument(bodyHtml, theme, title, style, { blogTheme, template: ed.state.meta.template });
    sheet.body.querySelector('.pv-iframe')?.remove();
    sheet.body.append(frame);
    sheet.open();
  }
  const closePreviewSheet = () => sheet?.close();

  // While the preview shows, edits redraw it once they settle.
  win.addEventListener('editor:dirty', () => {
    if (!sheet?.isOpen) return;
    clearTimeout(refresh);
    refresh = win.setTimeout(async () => {
      const run = ++runs;
      try {
        const html = await render();
        // an answer overtaken by a later edit's is dropped
        if (sheet.isOpen && run === runs) await openPreviewSheet(html, ed.state.meta.theme, ed.state.meta.title);
      } catch {}
    }, REFRESH_MS);
  });

  // ---- share and SEO preview ----

  function values(site, topics) {
    const meta = ed.state.meta;
    const title = String(meta.title || doc.getElementById('postTitle')?.value || '').trim();
    const description = String(meta.description || '').trim() || firstSnippet(ed.state.doc.blocks, title);
    const slug = ed.state.slug || slugifyTitle(title) || 'post';
    const accent = typeof meta.accent === 'string' && meta.accent.startsWith('#') ? meta.accent : '#22d3ee';
    return { title, description, slug, accent, topic: topicLabel(meta.tags, topics), image: String(meta.image || '').trim(), ...siteValues(site) };
  }

  function generatedCard(v) {
    return h('div', { class: 'sp-gen', style: '--card-acc:' + v.accent },
      h('span', { class: 'sp-gen-bar', style: 'background:' + CARD_BAR }),
      h('span', { class: 'sp-gen-mast', text: v.masthead.toUpperCase() }),
      h('span', { class: 'sp-gen-title', text: v.title || v.masthead }),
      h('span', { class: 'sp-gen-foot' },
        h('span', { class: 'sp-gen-who' }, v.author ? h('span', { class: 'sp-gen-name', text: v.author }) : null, v.role ? h('span', { class: 'sp-gen-role', text: v.role }) : null),
        v.topic ? h('span', { class: 'sp-gen-topic', text: v.topic.toUpperCase() }) : null));
  }

  function drawShare() {
    const v = values(share.site, share.topics);
    const body = share.panel.body;
    const label = (text, sub) => h('p', { class: 'sp-label' }, text, sub ? h('span', { class: 'sp-sub', text: ' ' + sub }) : null);
    const desc = v.description;
    const search = h('div', { class: 'sp-search', id: 'spSearch' },
      h('div', { class: 'sp-s-site' }, h('span', { class: 'sp-fav', text: v.letters }),
        h('span', { class: 'sp-s-host' }, h('b', { text: v.host }), h('span', { text: ' › blog › ' + v.slug }))),
      h('div', { class: 'sp-s-title', text: v.title || 'Post title' }),
      h('div', { class: 'sp-s-desc', text: cutDescription(desc || 'Add a description (or it auto-derives from your first paragraph).') }));
    const media = h('div', { class: 'sp-img', id: 'spCardImage' });
    if (v.image) {
      const img = h('img', { src: v.image, alt: '' });
      img.addEventListener('error', () => {
        media.replaceChildren(generatedCard(v));
        toast('That image failed to load — using the generated card');
      }, { once: true });
      media.append(img);
    } else media.append(generatedCard(v));
    const social = h('div', { class: 'sp-social', id: 'spSocial' }, media,
      h('div', { class: 'sp-social-text' }, h('span', { class: 'sp-c-host', text: v.host.toLowerCase() }), h('b', { class: 'sp-c-title', text: v.title || v.masthead }),
        h('span', { class: 'sp-c-desc', text: desc || v.host })));

    const custom = !!v.image;
    const field = h('input', { type: 'text', id: 'spImageUrl', placeholder: 'Paste an image URL or /images/… path', 'aria-label': 'Share image address', value: custom && !/^data:/i.test(v.image) ? v.image : '' });
    const use = h('button', { type: 'button', class: 'btn sm', text: 'Use', onclick: () => { _setShareImage(field.value); toast('Share image set ✓'); } });
    field.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); use.click(); } });
    const origin = String(share.site?.url || '').trim().replace(/\/+$/, '');
    const thumbs = shareThumbs(ed.state.doc.blocks, v.slug, origin).map((t) => {
      const on = !!v.image && (v.image === t.ref || v.image === t.thumb);
      return h('button', { type: 'button', class: 'sp-thumb' + (on ? ' on' : ''), 'aria-pressed': String(on), 'aria-label': 'Use this image as the share card',
        onclick: () => {
          if (!t.ref) { toast('Publish this post first to use this image as the share card'); return; }
          _setShareImage(t.ref);
        } }, h('img', { src: t.thumb, alt: '' }));
    });
    const chooser = h('div', { class: 'sp-chooser' },
      h('p', { class: 'sub sp-note', text: custom ? 'Custom share image set — overrides the generated card.' : 'Using the generated brand card (auto). Set a custom image to override it.' }),
      h('div', { class: 'sp-url-row' }, field, use),
      h('div', { class: 'sp-acts' },
        typeof win.openIllustrationPicker === 'function' ? h('button', { type: 'button', class: 'btn sm ghost', text: 'Browse illustrations', onclick: () => win.openIllustrationPicker('cover') }) : null,
        custom ? h('button', { type: 'button', class: 'btn sm ghost', id: 'spRevert', text: '↺ Use generated card', onclick: () => { _setShareImage(''); toast('Reverted to the generated card'); } }) : null),
      thumbs.length ? h('div', { class: 'sp-thumbs' }, thumbs) : null);
    const hints = h('div', { class: 'sp-hints', id: 'spHints' });
    hints.innerHTML = renderHints({ blocks: ed.state.doc.blocks, title: v.title, description: ed.state.meta.description });
    body.replaceChildren(label('Google result'), search, label('Social card', '(LinkedIn / X · summary_large_image)'), social,
      label('Featured / share image'), chooser, label('Readability & length'), hints);
  }

  function _setShareImage(value) {
    ed.state.meta.image = String(value ?? '').trim();
    ed.markDirty();
    if (share?.panel.isOpen) drawShare();
  }

  async function openSharePreview() {
    closeOthers();
    closePreviewSheet();
    if (!share) {
      share = { panel: makeOverlay(ed, { id: 'shareOverlay', title: 'Share & SEO preview', cls: 'sp-card' }), site: {}, topics: [] };
      share.panel.foot.append(h('button', { type: 'button', class: 'btn', text: 'Done', onclick: () => share.panel.close() }));
    }
    const [site, topics] = await Promise.all([
      ed.siteCache?.ensureSiteCfg ? ed.siteCache.ensureSiteCfg().catch(() => ({})) : Promise.resolve({}),
      ed.loadTopics ? ed.loadTopics().catch(() => null) : Promise.resolve(null),
    ]);
    share.site = site || {};
    share.topics = topics || [];
    drawShare();
    share.panel.open();
  }
  const closeSharePreview = () => share?.panel.close();

  const docWordCount = () => wordCount(ed.state.doc.blocks).words;

  return {
    doPreview, openPreviewSheet, closePreviewSheet, getPreviewCss, openSharePreview, closeSharePreview, _setShareImage,
    computeReadability: (text) => computeReadability(text ?? ed.readabilityText?.() ?? ''),
    renderHints: (opts) => renderHints(opts || { blocks: ed.state.doc.blocks, title: ed.state.meta.title, description: ed.state.meta.description }),
    docWordCount,
  };
}

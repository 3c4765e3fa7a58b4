// The bar offered when a post goes live: a link to it and a way to draft its social posts.
import { isWebAddress, liveAddress } from './text.js';

export const BAR_MS = 15000;

export function makeAnnounce(ctx, review, tools) {
  const { doc, win, toast, esc, tico } = ctx;
  const $ = (id) => doc.getElementById(id);
  const SHARE = () => win.__studioShare;
  let timer = null;
  let lastPublished = '';

  const live = (address) => liveAddress(address, review._siteOrigin(), (u) => (SHARE()?.shareableUrl || String)(u));

  function notePublished(address) {
    const a = String(address ?? '').trim();
    if (!a) return;
    lastPublished = a;
    const url = live(a);
    const field = $('shareLink');
    if (field && !field.value.trim() && url) review._setShareUrl(url);
  }

  function dismissPublishBar() {
    win.clearTimeout(timer);
    timer = null;
    $('pubBar')?.remove();
  }

  function showPublishBar(address, source) {
    dismissPublishBar();
    const url = live(address);
    const bar = doc.createElement('div');
    bar.id = 'pubBar';
    bar.setAttribute('role', 'status');
    const icon = (name) => (typeof tico === 'function' ? tico(name) : '');
    bar.innerHTML = '<span class="pb-ok">' + icon('circle-check') + 'Published live</span>'
      + (isWebAddress(url) ? '<a href="' + esc(url) + '" target="_blank" rel="noopener noreferrer">View live' + icon('external-link') + '</a>' : '')
      + '<button type="button" class="btn sm" data-act="draft">Draft social posts</button>'
      + '<button type="button" class="x-btn" data-act="close" aria-label="Dismiss">✕</button>';
    bar.querySelector('[data-act="draft"]').addEventListener('click', () => { dismissPublishBar(); announceFlow(address, source); });
    bar.querySelector('[data-act="close"]').addEventListener('click', dismissPublishBar);
    doc.body.appendChild(bar);
    timer = win.setTimeout(dismissPublishBar, BAR_MS);
  }

  async function offerAnnounce(address, source) {
    notePublished(address);
    if (!String(address ?? '').trim()) { toast('Published live ✓'); return; }
    try { await review.loadSite(); } catch {}
    notePublished(address);
    showPublishBar(address, source || '');
  }

  async function announceFlow(address, source) {
    await ctx.openView('review');
    const url = live(address);
    const f = $('shareLink');
    if (f) f.value = url ? SHARE().displayShareUrl(url) : '';
    const text = String(source ?? '');
    if (text) $('reviewText').value = text;
    review.setPost(text);
    review.updateCount();
    return tools.socialPack();
  }

  return { offerAnnounce, showPublishBar, dismissPublishBar, announceFlow, notePublished, lastPublished: () => lastPublished };
}

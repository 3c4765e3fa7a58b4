// Review's tools: the social pack, threads and carousels as editable cards, and the share card.
import { CARD_FONTS, CARD_SIZES, cardFooter, drawCard } from './cardDraw.js';
import { PLATFORMS, PLATFORM_LABEL, X_MAX, aiKeyStored, isNoKeyErr, textLength } from './text.js';

export const TOOL_TEXT = {
  noSource: 'Draft something first — I need source text to repurpose.',
  packing: 'Building a social pack in your voice…',
  noVariants: 'No variants came back — try redrafting.',
  noParts: 'No parts came back — try again.',
  noKey: 'No AI provider configured.',
  configure: 'Configure a provider in Settings',
  noLine: 'Give the card a line first.',
};

export function makeTools(ctx, state, review) {
  const { doc, win, api, toast, msg, esc, setBusy } = ctx;
  const $ = (id) => doc.getElementById(id);
  const card = { template: 'quote', size: 'square', accent: '#2dd4bf', blob: null, dataUrl: '' };
  const keyStored = () => aiKeyStored(win.localStorage);

  async function copy(text, ok) {
    try {
      await win.navigator.clipboard.writeText(text);
      toast(ok);
    } catch {
      toast('Copy failed');
    }
  }

  function clearCards() {
    for (const id of ['packCards', 'repurposeCards']) { const el = $(id); if (el) el.innerHTML = ''; }
  }

  function makePackCard(platform, text, indexLabel) {
    const label = PLATFORM_LABEL[platform] || platform;
    const el = doc.createElement('div');
    el.className = 'pk-card';
    el.dataset.platform = platform;
    const areaLabel = label + (indexLabel ? ', ' + indexLabel : '') + ' text';
    el.innerHTML = '<div class="pk-head"><span>' + esc(label) + '</span>' + (indexLabel ? '<small>' + esc(indexLabel) + '</small>' : '') + '</div>'
      + '<textarea rows="5" aria-label="' + esc(areaLabel) + '"></textarea>'
      + (platform === 'x' ? '<span class="pk-count" aria-live="polite"></span>' : '')
      + '<div class="btn-row"><button type="button" class="btn ghost sm" data-act="copy">Copy</button>'
      + '<button type="button" class="btn ghost sm" data-act="share">Share →</button>'
      + '<button type="button" class="btn ghost sm" data-act="queue">Save to Planner</button></div>';
    const area = el.querySelector('textarea');
    area.value = text;
    const count = el.querySelector('.pk-count');
    const recount = () => {
      if (!count) return;
      const n = textLength(area.value);
      count.textContent = n + ' / ' + X_MAX + ' chars';
      count.classList.toggle('over', n > X_MAX);
    };
    recount();
    area.addEventListener('input', recount);
    el.addEventListener('click', async (e) => {
      const act = e.target.closest('[data-act]')?.dataset.act;
      if (act === 'copy') copy(area.value, label + ' copied');
      else if (act === 'share') review.shareText(area.value, label);
      else if (act === 'queue') {
        try {
          await ctx.addToQueue({ text: area.value, platform: PLATFORMS.includes(platform) ? platform : '', postUrl: review._shareLink() });
          toast('Saved to Planner ✓');
        } catch (err) {
          toast(err?.message || 'Could not queue');
        }
      }
    });
    return el;
  }

  function sourceOrError() {
    const s = review.packSource();
    if (s.length < 3) { msg('packMsg', TOOL_TEXT.noSource, 'err'); return null; }
    return s;
  }

  function showFailure(err) {
    if (isNoKeyErr(err, keyStored())) {
      const line = $('packMsg');
      line.className = 'msg err';
      line.innerHTML = esc(TOOL_TEXT.noKey) + ' <button type="button" class="btn ghost sm" data-act="configure">' + esc(TOOL_TEXT.configure) + '</button>';
      line.querySelector('[data-act="configure"]').addEventListener('click', () => ctx.openView('settings'));
      return;
    }
    msg('packMsg', err?.message || 'Something went wrong — please try again.', 'err');
  }

  async function socialPack() {
    const source = sourceOrError();
    if (!source) return;
    clearCards();
    const btn = $('packBtn');
    setBusy(btn, true);
    msg('packMsg', TOOL_TEXT.packing, 'busy');
    try {
      const pack = await api('/ai/social-pack', { method: 'POST', body: { source, platforms: [...PLATFORMS], url: review._shareLink() } });
      $('packMsg').className = 'msg';
      const host = $('packCards');
      let n = 0;
      for (const p of PLATFORMS) {
        const t = pack && typeof pack[p] === 'string' ? pack[p].trim() : '';
        if (!t) continue;
        host.appendChild(makePackCard(p, t));
        n += 1;
      }
      if (!n) msg('packMsg', TOOL_TEXT.noVariants, 'err');
    } catch (err) {
      showFailure(err);
    } finally {
      setBusy(btn, false);
    }
  }

  async function repurpose(format) {
    const source = sourceOrError();
    if (!source) return;
    const carousel = format === 'li-carousel';
    const heading = carousel ? 'LinkedIn carousel' : 'X thread';
    const platform = carousel ? 'linkedin' : 'x';
    const unit = carousel ? 'slides' : 'tweets';
    clearCards();
    const btns = [$('threadBtn'), $('carouselBtn')];
    btns.forEach((b) => setBusy(b, true));
    msg('packMsg', 'Repurposing into a ' + heading.toLowerCase() + '…', 'busy');
    try {
      const r = await api('/social/repurpose', { method: 'POST', body: { source, format: carousel ? 'li-carousel' : 'x-thread' } });
      const parts = (Array.isArray(r?.parts) ? r.parts : []).map((p) => String(p ?? '').trim()).filter(Boolean);
      if (!parts.length) { msg('packMsg', TOOL_TEXT.noParts, 'err'); return; }
      $('packMsg').className = 'msg';
      const host = $('repurposeCards');
      const bar = doc.createElement('div');
      bar.className = 'pk-bar';
      bar.innerHTML = '<span>' + esc(heading + ' · ' + parts.length + ' ' + unit) + '</span><button type="button" class="btn ghost sm" data-act="all">Copy all</button>';
      bar.querySelector('[data-act="all"]').addEventListener('click', () => {
        const texts = [...host.querySelectorAll('.pk-card textarea')].map((a) => a.value);
        copy(texts.join(carousel ? '\n\n— — —\n\n' : '\n\n'), 'All ' + unit + ' copied');
      });
      host.appendChild(bar);
      const word = carousel ? 'Slide ' : 'Tweet ';
      parts.forEach((p, i) => host.appendChild(makePackCard(platform, p, word + (i + 1) + ' / ' + parts.length)));
    } catch (err) {
      showFailure(err);
    } finally {
      btns.forEach((b) => setBusy(b, false));
    }
  }

  // --- share card ------------------------------------------------------------------------------------

  function pick(groupId, key, value) {
    card[key] = value;
    for (const b of doc.querySelectorAll('#' + groupId + ' [data-v]')) {
      const on = b.dataset.v === value;
      b.classList.toggle('on', on);
      b.setAttribute('aria-pressed', String(on));
    }
  }

  async function makeShareCard() {
    const main = ($('cardMain').value || '').trim() || review.draftText().split('\n')[0].trim();
    if (!main) { msg('cardMsg', TOOL_TEXT.noLine, 'err'); return null; }
    const sub = ($('cardSub').value || '').trim();
    try { await Promise.all(CARD_FONTS.map((f) => doc.fonts?.load(f))); } catch {}
    const { w: W, h: H } = CARD_SIZES[card.size] || CARD_SIZES.square;
    const canvas = doc.createElement('canvas');
    canvas.width = W;
    canvas.height = H;
    await review.loadSite();
    drawCard(canvas.getContext('2d'), { W, H, template: card.template, accent: card.accent, main, sub, footer: cardFooter(review.siteName(), review._siteOrigin()) });
    card.dataUrl = canvas.toDataURL('image/png');
    card.blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    $('cardPreview').src = card.dataUrl;
    $('cardPreview').alt = 'Share card: ' + main;
    $('cardOut').hidden = false;
    $('cardMsg').className = 'msg';
    return card;
  }

  // The quote library comes with the editor's screen.
  async function cardFromQuote() {
    if (typeof win.openQuoteLibrary !== 'function') await ctx.ensureScreen?.('editor');
    if (typeof win.openQuoteLibrary !== 'function') { toast('Quote library unavailable'); return; }
    await win.openQuoteLibrary(({ text, cite } = {}) => {
      $('cardMain').value = String(text || '');
      $('cardSub').value = String(cite || '');
      pick('cardTemplate', 'template', 'quote');
      makeShareCard();
    });
  }

  function attachShareCard() {
    if (!card.blob) { toast('Generate a card first'); return; }
    const file = new win.File([card.blob], 'card.png', { type: 'image/png' });
    review.addFresh({ url: card.dataUrl, label: 'Card', file });
    toast('Card attached ✓');
  }

  function downloadShareCard() {
    if (!card.dataUrl) { toast('Generate a card first'); return; }
    const a = doc.createElement('a');
    a.href = card.dataUrl;
    a.download = 'card.png';
    doc.body.appendChild(a);
    a.click();
    a.remove();
  }

  function wire() {
    const on = (id, fn) => $(id)?.addEventListener('click', fn);
    on('packBtn', socialPack);
    on('threadBtn', () => repurpose('x-thread'));
    on('carouselBtn', () => repurpose('li-carousel'));
    on('cardMakeBtn', makeShareCard);
    on('cardQuoteBtn', cardFromQuote);
    on('cardAttachBtn', attachShareCard);
    on('cardSaveBtn', downloadShareCard);
    const group = (id, key) => $(id)?.addEventListener('click', (e) => { const b = e.target.closest('[data-v]'); if (b) pick(id, key, b.dataset.v); });
    group('cardTemplate', 'template');
    group('cardSize', 'size');
    group('cardAccent', 'accent');
  }

  return {
    wire, clearCards, makePackCard, socialPack, repurpose, makeShareCard, cardFromQuote, attachShareCard, downloadShareCard,
    isNoKeyErr: (err) => isNoKeyErr(err, keyStored()), _aiKeyStored: keyStored,
  };
}

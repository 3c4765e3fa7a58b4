// The Share screens' chunk: Compose, Review with its pack, thread and card tools, and the announce bar.
import { drawView, injectStyle } from '../lib/draw.js';
import { queueBody } from '../planner/model.js';
import { COMPOSE_MARKUP, REVIEW_MARKUP, SHARE_CSS } from './markup.js';
import { makeReview } from './review.js';
import { makeTools } from './tools.js';
import { makeAnnounce } from './announce.js';
import { PLATFORMS } from './text.js';

let mounted = null;

export function mount(context) {
  if (mounted) return mounted;
  const { doc, win, api } = context;
  injectStyle(doc, 'shareStyle', SHARE_CSS);
  drawView(doc, 'v-compose', 'composeBody', COMPOSE_MARKUP);
  drawView(doc, 'v-review', 'reviewBody', REVIEW_MARKUP);

  const state = { platform: 'linkedin', idea: '', post: '', hooks: [], images: [], fresh: [], attached: null };
  const ctx = {
    ...context,
    addToQueue: (fields) => api('/drafts', { method: 'POST', body: queueBody(fields, new Date().toISOString()) }),
  };
  const review = makeReview(ctx, state);
  const tools = makeTools(ctx, state, review);
  ctx.tools = tools;
  const announce = makeAnnounce(ctx, review, tools);
  review.wire();
  tools.wire();
  doc.getElementById('composeGoblin')?.addEventListener('click', () => win.openGoblin?.());

  // A saved planner record back on Compose and Review.
  function reopenDraft(rec = {}) {
    const text = String(rec.text || rec.post || rec.idea || '');
    doc.getElementById('composeIdea').value = text;
    state.post = text;
    state.hooks = [];
    review.setPlatform(PLATFORMS.includes(rec.platform) ? rec.platform : 'linkedin');
    context.go('review');
    review.renderReview();
  }

  mounted = {
    initShareReview: review.initShareReview, doDraft: review.doDraft, renderReview: review.renderReview, useHook: review.useHook,
    updateCount: review.updateCount, regen: review.regen, expandBlog: review.expandBlog, shareFromPost: review.shareFromPost,
    loadSharePicks: review.loadSharePicks, syncParkedAsset: review.syncParkedAsset, attachParkedAsset: review.attachParkedAsset,
    dismissParkedAsset: review.dismissParkedAsset, docToText: review.docToText, saveDraft: review.saveDraft, reopenDraft,
    _siteOrigin: review._siteOrigin, _refreshShareLinkUI: review._refreshShareLinkUI, _shareLink: review._shareLink,
    _setShareUrl: review._setShareUrl, _showDesktopIntents: review._showDesktopIntents, _renderDesktopIntents: review._renderDesktopIntents,
    _setShareImages: review._setShareImages, shareText: review.shareText, shareNow: review.shareNow,
    socialPack: tools.socialPack, repurpose: tools.repurpose, makePackCard: tools.makePackCard, makeShareCard: tools.makeShareCard,
    cardFromQuote: tools.cardFromQuote, attachShareCard: tools.attachShareCard, downloadShareCard: tools.downloadShareCard,
    isNoKeyErr: tools.isNoKeyErr, _aiKeyStored: tools._aiKeyStored,
    offerAnnounce: announce.offerAnnounce, showPublishBar: announce.showPublishBar, dismissPublishBar: announce.dismissPublishBar,
    announceFlow: announce.announceFlow, notePublished: announce.notePublished,
  };
  return mounted;
}

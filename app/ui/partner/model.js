// The Partner screen's texts and rules, apart from the page.
import { dropHidden } from '../../../src/lib/shownMarkup.js';

export const LAST_KEY = 'zund-partner-last';
export const ANNOUNCE_CHARS = 1500;

export const TEXT = Object.freeze({
  intro: ' Tell it an idea in plain words — it drafts a full post in your voice, then you steer it turn by turn '
    + '(tighten, restructure, add an interactive). It only ever makes a draft; publishing stays a deliberate tap.',
  introLead: 'Your writing partner.',
  tryLabel: 'Try one of these',
  placeholder: 'Drop an idea, or tell me what to change…',
  thinking: '…thinking',
  done: 'Done.',
  tryAgain: 'Try again',
  nothingToUndo: 'Nothing earlier to undo to',
  publishText: 'It will be live in ~2 minutes. You can take it down again from Posts.',
  emptyPreview: 'Your draft shows here as it will read, once the partner has written something.',
});

// label, then the text a chip places in the box: every starter is a fill-in, none sends by itself.
export const PT_STARTERS = Object.freeze([
  ['Turn my rough notes into a post', 'Help me turn these rough notes into a post:\n\n'],
  ['Draft a post about…', 'Draft a post about '],
  ['Tighten this paragraph', 'Tighten this paragraph and keep my voice:\n\n'],
  ['Explain a study I paste in', 'Here is a paper abstract — turn it into a clear post for a general audience:\n\n'],
  ['Add an interactive to the draft', 'Add an interactive that '],
].map(([label, text]) => Object.freeze({ label, text })));

// The preview frame's whole document: the preview stylesheet inline, the post in the blog's article frame.
export function previewDocument(html, css) {
  return '<!doctype html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">'
    + '<style>' + String(css ?? '').replace(/<\/style/gi, '<\\/style') + '</style></head><body>'
    + '<article data-post-theme="dark"><div class="pv-frame"><div class="article-body">' + String(html ?? '') + '</div></div></article>'
    + '</body></html>';
}

// Tags to spaces, whitespace collapsed; a playground's script and style are not text.
export const plainText = (html) => dropHidden(html, ' ').replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim();

// The blog's host name from its address, or "your blog".
export function blogHost(address) {
  const raw = String(address ?? '').trim();
  if (!raw) return 'your blog';
  try {
    const host = new URL(/^[a-z][a-z0-9+.-]*:\/\//i.test(raw) ? raw : 'https://' + raw).hostname;
    return host || 'your blog';
  } catch {
    return 'your blog';
  }
}

export const publishTitle = (address) => 'Publish this post to ' + blogHost(address) + ' now?';

// The version Undo goes back to, or null when there is none earlier.
export function undoTarget(versionCount) {
  const n = Number(versionCount) > 0 ? Number(versionCount) : 1;
  const v = n - 1;
  return v < 1 ? null : v;
}

// The bubbles of a stored conversation: {mine, text}.
export const bubblesOf = (history) => (Array.isArray(history) ? history : [])
  .filter((h) => h && (h.role === 'user' || h.role === 'assistant'))
  .map((h) => ({ mine: h.role === 'user', text: String(h.content ?? '') }));

export const refusalText = (errors) => (Array.isArray(errors) ? errors : []).map((e) => String(e?.message ?? e ?? '')).filter(Boolean).join('; ')
  || 'This post can’t be published yet.';

// Cmd or Ctrl + Enter sends.
export const isSendKey = (e) => e.key === 'Enter' && (e.metaKey || e.ctrlKey) && !e.altKey && !e.shiftKey;

// A failure the author fixes in Settings: a missing or refused key.
export const offersSettings = (err) => err?.code === 'AI_NO_KEY' || /\bsettings\b/i.test(String(err?.message ?? ''));

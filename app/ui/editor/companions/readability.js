// Readability of the post's body text, the share preview's hint cards, and reading times.
import { htmlText } from '../model.js';

const MARKERS = /<sup\b[^>]*\bfn-ref\b[^>]*>[\s\S]*?<\/sup\s*>/gi;

// Headings' text and text and quote blocks' HTML without tags (footnote markers dropped), one piece a block.
export function bodyText(blocks) {
  const pieces = [];
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    let t = '';
    if (b.type === 'heading') t = String(b.text ?? '');
    else if (b.type === 'text' || b.type === 'quote') t = htmlText(String(b.html ?? b.text ?? '').replace(MARKERS, ''), ' ');
    t = t.replace(/\s+/g, ' ').trim();
    if (t) pieces.push(t);
  }
  return pieces.join('\n\n');
}

export const readMinutes = (words, perMinute = 200) => Math.max(1, Math.round(words / perMinute));

export function syllables(word) {
  let w = String(word).toLowerCase().replace(/[^a-z]/g, '');
  if (!w) return 0;
  if (w.length <= 3) return 1;
  w = w.replace(/(?:[^laeiouy]es|ed|[^laeiouy]e)$/, '').replace(/^y/, '');
  const runs = w.match(/[aeiouy]{1,2}/g);
  return runs ? runs.length : 1;
}

const PASSIVE = /\b(?:was|were|is|are|been|be|being)\s+(?:[A-Za-z]+ed|done|made|seen|taken|given|known|shown|held|found|used|built|kept)\b/gi;

// {wordCount, readMins, sentCount, avgSentLen, flesch, passive} of a text.
export function computeReadability(text) {
  const s = String(text ?? '');
  const words = s.match(/[A-Za-z0-9'’-]+/g) || [];
  const runs = s.match(/[^.!?]+[.!?]+/g) || [];
  const sentCount = Math.max(1, runs.length || (s.trim() ? 1 : 0));
  const wordCount = words.length;
  // each distinct word counted once
  const counted = new Map();
  const syl = words.reduce((n, w) => n + (counted.get(w) ?? counted.set(w, syllables(w)).get(w)), 0);
  const avgSentLen = wordCount ? wordCount / sentCount : 0;
  const raw = wordCount ? 206.835 - 1.015 * avgSentLen - 84.6 * (syl / wordCount) : 0;
  return {
    wordCount, readMins: readMinutes(wordCount), sentCount, avgSentLen,
    flesch: Math.round(Math.min(100, Math.max(0, raw))),
    passive: (s.match(PASSIVE) || []).length,
  };
}

export function fleschBand(score) {
  if (score >= 60) return 'Plain, easy to read';
  if (score >= 50) return 'Fairly readable';
  if (score >= 30) return 'Dense — consider shorter sentences';
  return 'Very dense';
}

const esc = (v) => String(v ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The six cards [{value, label, note, warn}] for a readability result and the post's title and description.
export function hintCards(r, title, description) {
  const t = String(title ?? '').trim().length;
  const d = String(description ?? '').trim().length;
  const passiveLimit = Math.max(3, r.sentCount * 0.25);
  return [
    { value: r.wordCount.toLocaleString('en-GB'), label: 'Words', note: r.readMins + ' min read', warn: false },
    { value: String(r.flesch), label: 'Readability', note: fleschBand(r.flesch), warn: r.flesch < 50 },
    t > 60 ? { value: String(t), label: 'Title chars', note: 'Long — may truncate in search', warn: true }
      : { value: String(t), label: 'Title chars', note: t >= 1 && t <= 14 ? 'A touch short' : 'Good for search', warn: false },
    d === 0 ? { value: '0', label: 'Description chars', note: 'Will auto-derive from first paragraph', warn: false }
      : { value: String(d), label: 'Description chars', note: d > 155 ? 'Over 155 — will be truncated' : 'Good length', warn: d > 155 },
    { value: r.avgSentLen.toFixed(1), label: 'Avg sentence', note: r.avgSentLen > 25 ? 'Long sentences — break some up' : 'Comfortable', warn: r.avgSentLen > 25 },
    { value: String(r.passive), label: 'Passive (approx)', note: r.passive > passiveLimit ? 'Lots of passive voice' : 'Mostly active', warn: r.passive > passiveLimit },
  ];
}

// The cards as HTML: {blocks, title, description}.
export function renderHints({ blocks, title, description } = {}) {
  return hintCards(computeReadability(bodyText(blocks)), title, description).map((c) => '<div class="sp-hint ' + (c.warn ? 'warn' : 'ok') + '">'
    + '<span class="sp-hint-val">' + esc(c.value) + '</span><span class="sp-hint-lbl">' + esc(c.label) + '</span><span class="sp-hint-note">' + esc(c.note) + '</span></div>').join('');
}

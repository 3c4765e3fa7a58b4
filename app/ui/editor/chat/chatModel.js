// The conversation's plain rules: which field of a block the compose bar edits, the bar's text forms,
// turns and their ids, the ask request, where accepted text goes, the look-over report, the recap.
import { inlineMdToHtml } from '../../../../src/lib/blocks/inline.js';
import { dropHidden } from '../../../../src/lib/shownMarkup.js';
import { summarizeReactions } from '../../../../src/core/thread.js';
import { textToHtml } from '../ai/aiDraft.js';

export const ASK_LIMIT_MS = 120000;
export const STALL_TEXT = 'The Partner took too long to answer — try again.';
export const NO_KEY_TEXT = 'Connect an AI provider in Settings → Keys to chat with the Partner.';
export const FAIL_TEXT = 'Something went wrong - please try again.';
export const EMPTY_TEXT = 'The Partner’s answer came back empty — try again.';
export const CHIP_IDLE_MS = 4000;

// Rejects with a stall error once the operation's time limit has passed.
export function withLimit(promise, ms, timers = globalThis) {
  let t;
  const limit = new Promise((_, reject) => {
    t = timers.setTimeout(() => reject(Object.assign(new Error(STALL_TEXT), { stalled: true })), ms);
  });
  return Promise.race([promise, limit]).finally(() => timers.clearTimeout(t));
}


const FIELDS = {
  text: { field: 'html', label: 'paragraph', md: true },
  heading: { field: 'text', label: 'heading', md: false },
  quote: { field: 'html', label: 'quote', md: true },
  image: { field: 'caption', label: 'image caption', md: false },
  embed: { field: 'caption', label: 'video caption', md: false },
  video: { field: 'caption', label: 'video caption', md: false },
  figure: { field: 'caption', label: 'figure caption', md: false },
};
const PG_TITLE = { field: 'template.params.title', label: 'interactive title', md: false };

export function chatFieldFor(block) {
  if (!block || typeof block !== 'object') return null;
  if (block.type === 'playground') return block.template?.familyId ? PG_TITLE : null;
  return FIELDS[block.type] || null;
}

const ENTITIES = { '&nbsp;': ' ', '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"' };

// Editor HTML as the bar shows it: line breaks, markdown-light marks, links, plain text.
export function chatHtmlToText(html) {
  return dropHidden(html)
    // a break with nothing after it is trimmed away with the rest of the trailing space
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(?:p|div)>\s*<(?:p|div)(?:\s[^>]*)?>/gi, '\n')
    .replace(/<(strong|b)(?:\s[^>]*)?>([\s\S]*?)<\/\1>/gi, '**$2**')
    .replace(/<(em|i)(?:\s[^>]*)?>([\s\S]*?)<\/\1>/gi, '*$2*')
    .replace(/<code(?:\s[^>]*)?>([\s\S]*?)<\/code>/gi, '`$1`')
    .replace(/<a\s[^>]*?href\s*=\s*"([^"]*)"[^>]*>([\s\S]*?)<\/a>/gi, '[$2]($1)')
    .replace(/<[^>]*>/g, '')
    .replace(/&(?:nbsp|amp|lt|gt|quot);/g, (m) => ENTITIES[m])
    .trim();
}

export function chatIsPlainParagraph(text) {
  const t = String(text ?? '');
  if (!t.trim() || /\n/.test(t.trim())) return false;
  return !/^(?:#{1,6} |> |- |\* |\d+\. |```)/.test(t.trimStart());
}

// The text of a block's bar field, and writing the bar's text back into it.
export function fieldText(block, f = chatFieldFor(block)) {
  if (!f) return '';
  if (f === PG_TITLE) return String(block.template?.params?.title ?? '');
  const v = block[f.field];
  return f.field === 'html' ? chatHtmlToText(v) : String(v ?? '');
}

export function writeField(block, text, f = chatFieldFor(block)) {
  if (!f) return false;
  if (f === PG_TITLE) {
    block.template.params = { ...(block.template.params || {}), title: text };
    return true;
  }
  block[f.field] = f.field === 'html' ? inlineMdToHtml(text) : text;
  return true;
}

export const isPgTitle = (f) => f === PG_TITLE;

export function placeholder({ narrow = false, chat = false, ask = false } = {}) {
  if (ask) return narrow ? 'Ask Partner…' : 'Ask the Partner…';
  if (narrow) return chat ? 'Write… Enter sends' : 'Write…';
  return chat ? 'Write a message… Enter sends · Shift+Enter for a new line' : 'Write a message…';
}

const blankHtml = (html) => !dropHidden(html).replace(/<[^>]*>/g, '').replace(/&nbsp;/g, ' ').trim();

// Template guide blocks still empty when the first message is sent.
export const isUntouchedGuide = (b) => !!b?.ph && ((b.type === 'text' || b.type === 'quote') ? blankHtml(b.html) : b.type === 'heading' ? !String(b.text ?? '').trim() : false);

export const turnId = (prefix, now, count) => prefix + now.toString(36) + (prefix === 'e' ? '' : '-' + count);

// A block as the prompt reads it.
const promptBlock = (b) => (b ? { type: b.type, text: (b.type === 'text' || b.type === 'quote') ? chatHtmlToText(b.html) : String(b.text ?? b.caption ?? '') } : null);

// The request of POST /thread/turn.
export function askRequest({ ask, text = '', blockId = null, blocks = [], title = '', turns = [] }) {
  const i = blockId == null ? -1 : blocks.findIndex((b) => b && b.id === blockId);
  const block = i >= 0 ? blocks[i] : null;
  const req = {
    ask, text, field: ask === 'title' ? 'title' : block ? block.type : null, title: String(title || ''),
    block: promptBlock(block), prevBlock: i > 0 ? promptBlock(blocks[i - 1]) : null, nextBlock: i >= 0 && i + 1 < blocks.length ? promptBlock(blocks[i + 1]) : null,
  };
  const digest = summarizeReactions(turns);
  if (digest) req.recentReactions = digest;
  return req;
}

export const asideTurn = ({ text, blockRef, now, count }) => ({ id: turnId('a', now, count), role: 'aside', kind: 'guidance', text, blockRef, ts: now, state: 'open' });
export const typingTurn = ({ blockRef, now }) => ({ id: 'pending', role: 'assistant', kind: 'guidance', text: '…', blockRef, ts: now, state: 'open', typing: true });

export function replyTurn({ answer, ask, text, blockRef, now, count }) {
  const reply = String(answer?.text ?? '');
  const turn = {
    id: turnId('t', now, count), role: 'assistant', kind: answer?.insertable ? 'insertable' : 'guidance', text: reply, blockRef, ts: now, state: 'open',
    retry: { ask, text, blockId: blockRef },
  };
  if (Number(answer?.promptChars) > 0) turn.tk = Math.ceil((Number(answer.promptChars) + reply.length) / 4);
  return turn;
}

export function errorTurn({ message, noKey, ask, text, blockRef, now }) {
  const turn = { id: turnId('e', now), role: 'assistant', kind: 'guidance', text: message, blockRef, ts: now, state: 'open', error: true, retry: { ask, text, blockId: blockRef } };
  if (noKey) turn.noKey = true;
  return turn;
}

// Turns shown in the conversation: not dismissed, and not suggestions already taken into the post.
export const isLive = (t) => !!t && t.state !== 'dismissed' && !(t.kind === 'insertable' && t.state === 'accepted');

// Where each live turn is drawn: under its block's card, or at the end of the list.
export function layoutTurns(blocks, turns) {
  const ids = new Set((blocks || []).map((b) => b?.id));
  const under = new Map();
  const tail = [];
  for (const t of (turns || []).filter(isLive)) {
    if (t.blockRef != null && ids.has(t.blockRef)) {
      if (!under.has(t.blockRef)) under.set(t.blockRef, []);
      under.get(t.blockRef).push(t);
    } else tail.push(t);
  }
  return { under, tail };
}

export const isWorkshop = (t) => t?.state === 'open' && t.kind === 'insertable' && !t.error && t.retry?.ask === 'title';

// What accepting a suggestion does: {title} for the title field, else the block list is changed in place
// and {blockId} names the block written or inserted.
export function applyAccept(blocks, turn, { option, mkId, turns = [] } = {}) {
  const text = String(option ?? turn.text ?? '').trim();
  const ask = turn.retry?.ask;
  if (ask === 'title') return { title: text.replace(/^"/, '').replace(/"$/, '') };
  const anchor = turn.blockRef == null ? null : blocks.find((b) => b && b.id === turn.blockRef) || null;
  const f = chatFieldFor(anchor);
  if (ask === 'tighten' && anchor && f && !isPgTitle(f)) {
    if (f.field === 'html') anchor.html = inlineMdToHtml(text).replace(/\n/g, '<br>');
    else anchor[f.field] = text;
    return { blockId: anchor.id, replaced: true };
  }
  if (ask === 'draft' && anchor && (anchor.type === 'text' || anchor.type === 'quote') && blankHtml(String(anchor.html ?? '').replace(/<br\s*\/?>/gi, ''))) {
    anchor.html = textToHtml(text);
    return { blockId: anchor.id, replaced: true };
  }
  const block = { id: mkId(), type: 'text', html: ask === 'draft' ? textToHtml(text) : inlineMdToHtml(text).replace(/\n/g, '<br>') };
  let at = blocks.length;
  if (anchor) {
    at = blocks.indexOf(anchor) + 1;
    const earlier = turns.filter((t) => t !== turn && t.blockRef === anchor.id && t.acceptedBlockId)
      .map((t) => blocks.findIndex((b) => b && b.id === t.acceptedBlockId)).filter((i) => i >= 0);
    if (earlier.length) at = Math.max(...earlier) + 1;
  }
  blocks.splice(at, 0, block);
  return { blockId: block.id, inserted: true };
}

const plural = (k, word) => k + ' ' + word + (k === 1 ? '' : 's');

// The look-over's summary and detail lines from a pre-publish report.
export function lookOverLines(report) {
  const errors = Array.isArray(report?.errors) ? report.errors : [];
  const warnings = Array.isArray(report?.warnings) ? report.warnings : [];
  const amber = (Array.isArray(report?.polish) ? report.polish : []).filter((g) => g && g.level === 'amber');
  const score = Number(report?.score) || 0;
  const lead = 'I looked it over (free, local check): ';
  const summary = !errors.length && !warnings.length && !amber.length
    ? lead + 'this reads ready to publish. Polish score ' + score + '/100.'
    : lead + (errors.length ? plural(errors.length, 'blocker') : 'no blockers') + ', ' + plural(warnings.length, 'warning')
      + (amber.length ? ', ' + plural(amber.length, 'polish note') : '') + '. Polish score ' + score + '/100.';
  const details = [
    ...errors.map((e) => '✕ ' + e.message),
    ...warnings.map((w) => '△ ' + w.message),
    ...amber.map((g) => '• ' + g.group + (Array.isArray(g.items) && g.items.length ? ': ' + g.items[0] : '')),
  ];
  return { summary, details };
}

export const isLookOver = (t) => !!t?.local && t.role === 'assistant' && t.kind === 'guidance';

// The record's turns with an earlier report replaced by this one.
export function withLookOver(turns, report, now) {
  const kept = (turns || []).filter((t) => !isLookOver(t));
  const { summary, details } = lookOverLines(report);
  const make = (text, n) => ({ id: turnId('l', now, n), role: 'assistant', kind: 'guidance', text, blockRef: null, ts: now, state: 'open', local: true });
  const first = make(summary, kept.length);
  const out = [...kept, first];
  if (details.length) out.push(make(details.slice(0, 12).join('\n'), kept.length + 1));
  return { turns: out, summaryId: first.id };
}

export function recapText(words, newest, relTime) {
  if (!words && !newest) return '';
  const head = newest ? 'Picked up from ' + relTime(newest) : 'Picked up';
  return head + (words > 0 ? ' · ' + words.toLocaleString('en-GB') + ' words so far' : '');
}

export const announceText = (t) => (t.kind === 'insertable' ? 'Partner suggestion: ' : 'Partner: ') + String(t.text).replace(/\s+/g, ' ').trim();

export const CHIPS = [['continue', 'Continue this thought'], ['tighten', 'Tighten'], ['title', 'Suggest a title']];
export const looksReady = (title, blocks) => !!String(title ?? '').trim() && (blocks?.length || 0) >= 4;

let jotCounter = 0;
export const makeJot = (text, now) => {
  const t = String(text ?? '').trim();
  if (!t) return null;
  jotCounter += 1;
  return { id: 's' + now.toString(36) + '-' + jotCounter, text: t, ts: now };
};

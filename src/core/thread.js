// The per-post conversation record: format, validating reader, ask prompts.

export const MAX_TURN_TEXT = 256 * 1024;

export function createThread() {
  return { v: 1, mode: 'doc', turns: [], scratch: [] };
}

export function validTurn(t) {
  if (!t || typeof t !== 'object') return false;
  if (typeof t.id !== 'string') return false;
  if (t.role !== 'aside' && t.role !== 'assistant') return false;
  if (t.kind !== 'guidance' && t.kind !== 'insertable') return false;
  if (t.role === 'aside' && t.kind !== 'guidance') return false;
  if (typeof t.text !== 'string' || t.text.length > MAX_TURN_TEXT) return false;
  if (!(t.blockRef === null || typeof t.blockRef === 'string')) return false;
  if (typeof t.ts !== 'number' || !Number.isFinite(t.ts)) return false;
  return t.state === 'open' || t.state === 'accepted' || t.state === 'dismissed';
}

export function validJot(j) {
  return !!j && typeof j === 'object' && typeof j.id === 'string' && typeof j.text === 'string' && typeof j.ts === 'number';
}

export function serializeThread(record) {
  return JSON.stringify(record);
}

export function parseThread(json) {
  let rec;
  try {
    rec = typeof json === 'string' ? JSON.parse(json) : json;
  } catch {
    return createThread();
  }
  if (!rec || typeof rec !== 'object' || Array.isArray(rec) || rec.v !== 1) return createThread();
  return {
    v: 1,
    mode: rec.mode === 'chat' ? 'chat' : 'doc',
    turns: Array.isArray(rec.turns) ? rec.turns.filter(validTurn) : [],
    scratch: Array.isArray(rec.scratch) ? rec.scratch.filter(validJot) : [],
  };
}

const INSERTABLE_ASKS = new Set(['tighten', 'continue', 'title']);
const ASKS = new Set(['aside', 'reply', 'tighten', 'continue', 'title']);

const FIELD_NOTES = {
  heading: ' The author is working on a heading: offer one variation or a sharpening suggestion they can take or leave, and touch nothing else.',
  text: ' The author is in a body paragraph: respond with encouragement, a conversational reaction, or one small suggestion. Never rewrite their text; rewriting only happens when they explicitly ask to tighten or continue.',
};

const FORMAT_LINE = 'Reply with exactly three options, one per line - no numbering, no bullets, no quotes, nothing else.';

function blockText(b) {
  if (!b) return '';
  const t = b.text || b.caption || b.alt || '';
  return String(t).slice(0, 2000);
}

export function buildAskPrompt(req = {}) {
  const ask = ASKS.has(req.ask) ? req.ask : 'aside';
  const wantsInsertable = INSERTABLE_ASKS.has(ask);
  const digest = req.recentReactions ? String(req.recentReactions) : '';
  const steering = digest
    ? '\nThe author reacted to some of your earlier guidance - lean toward what the author liked and away from what they disliked:\n' + digest.slice(0, 1200)
    : '';
  const system = wantsInsertable
    ? 'You help an author write a blog post. Reply ONLY with the requested text, ready to drop into the post. No preamble, no quotes around it.' + steering
    : "You are a writing guide inside the author's composer. Respond with a short question, nudge, or piece of feedback that moves their thinking forward."
      + (FIELD_NOTES[req.field] || '') + ' Do not write or draft post text for them; guide, do not ghostwrite.' + steering;

  const lines = [];
  if (req.title) lines.push('Post title: ' + req.title);
  const prev = blockText(req.prevBlock);
  if (prev) lines.push('Previous block: ' + prev);
  const focus = blockText(req.block);
  if (focus) lines.push('Focus block (' + req.block.type + '): ' + focus);
  const next = blockText(req.nextBlock);
  if (next) lines.push('Next block: ' + next);

  const text = req.text == null ? '' : String(req.text);
  const askLine = {
    aside: () => 'The author says: ' + text,
    reply: () => 'The author asks about the focus block: ' + (text || '(no message - give your reaction to the block)'),
    tighten: () => 'Tighten the focus block: same meaning, fewer words, keep the author voice.',
    continue: () => 'Continue the post from the focus block with one natural next paragraph.',
    title: () => (req.title
      ? 'Offer THREE short variations of the current title - alternatives the author can take or leave. '
      : 'Suggest three strong titles for this post - offers the author can take or leave. ') + FORMAT_LINE,
  }[ask]();
  lines.push(askLine);
  return { system, user: lines.join('\n\n'), wantsInsertable };
}

export function parseTitleOptions(answer) {
  const out = [];
  const seen = new Set();
  for (const raw of String(answer || '').split(/\r?\n/)) {
    let line = raw.trim()
      .replace(/^(?:[-*•]|\d+[.)])\s+/, '')
      .replace(/^["'“‘«]+/, '')
      .replace(/["'”’»]+$/, '')
      .trim();
    if (!line) continue;
    const key = line.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(line);
    if (out.length === 3) break;
  }
  return out;
}

export function summarizeReactions(turns) {
  const rated = (Array.isArray(turns) ? turns : []).filter((t) => t && t.role === 'assistant'
    && t.kind === 'guidance' && !t.error && (t.reaction === 'up' || t.reaction === 'down'));
  if (!rated.length) return '';
  return rated.slice(-10).map((t) => {
    let text = String(t.text || '').replace(/\s+/g, ' ').trim();
    if (text.length > 80) text = text.slice(0, 80) + '…';
    return 'The author ' + (t.reaction === 'up' ? 'liked' : 'disliked') + ': "' + text + '"';
  }).join('\n');
}

// What the editor's AI tools share: answers bound to the post and block they were asked for, and
// message lines that turn a missing key or provider into a way to the AI settings.

// The classified code of a missing key (the UI helpers' classify.js).
const NO_KEY = 'AI_NO_KEY';

export const NO_KEY_TEXT = 'No AI key is set — add one in Settings → AI.';
export const GONE_POST = 'You left that post before the answer came — nothing was changed.';
export const GONE_BLOCK = 'That block is no longer here — nothing was changed.';

const errText = (err) => String(err?.message || err || '');

export const isNoKey = (err) => err?.code === NO_KEY || /key configured|no ai key/i.test(errText(err));

// The text an author sees for a failure, and whether it leads to Settings.
export function explain(err, { fallback = 'The AI request failed — try again.', settingsWords = [] } = {}) {
  if (isNoKey(err)) return { text: NO_KEY_TEXT, settings: true };
  const text = errText(err) || fallback;
  const low = text.toLowerCase();
  return { text, settings: ['settings → ai', ...settingsWords].some((w) => low.includes(w)) };
}

// The post open now and the block asked about: a later answer checks both before it writes.
export function bindTo(ed, blockId = null) {
  const token = ed.session?.token;
  const doc = ed.state.doc;
  return {
    postOpen: () => ed.session?.token === token && ed.state.doc === doc,
    block: () => (blockId == null ? null : ed.state.doc.blocks.find((b) => b && b.id === blockId) || null),
    // null when the answer may be written; otherwise the sentence that says why not
    gone() {
      if (!this.postOpen()) return GONE_POST;
      if (blockId != null && !this.block()) return GONE_BLOCK;
      return null;
    },
  };
}

export function makeAiKit(ed) {
  const { h, win } = ed;
  const openSettings = () => {
    ed.surfaces.closeAll();
    (ed.openView || win.openView)?.('settings');
  };
  const settingsButton = () => h('button', { type: 'button', class: 'btn ghost sm ai-settings', text: 'AI settings', onclick: openSettings });

  // A message line: text with a kind ('ok', 'err', 'busy'), and a Settings button when it helps.
  function say(line, text, kind = 'ok', { settings = false } = {}) {
    if (!line) return;
    line.classList.remove('ok', 'err', 'busy', 'warn');
    line.classList.add('msg', 'ai-msg', kind);
    line.replaceChildren(h('span', { text }), settings ? settingsButton() : '');
    line.hidden = !text;
  }
  const fail = (line, err, opts) => {
    const { text, settings } = explain(err, opts);
    say(line, text, 'err', { settings });
    return text;
  };
  return { say, fail, explain, isNoKey, openSettings, settingsButton, bind: (id) => bindTo(ed, id) };
}

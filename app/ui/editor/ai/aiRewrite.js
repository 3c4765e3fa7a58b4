// The inline rewrite bar over a selection in a text or quote block: the selection is rewritten by the
// AI and written back only while the range it was asked for is still in the document, unchanged.
import { bindTo, explain } from './aiKit.js';

export const REWRITE_ACTIONS = [
  ['rewrite', 'Rewrite'], ['tighten', 'Tighten'], ['wittier', 'Wittier'], ['british', 'British'], ['expand', 'Expand'], ['simplify', 'Plain English'],
];
export const NOT_APPLIED = 'The rewrite could not be applied — the text changed while it was being rewritten.';
const EDITABLES = '.be-ce, .be-quote-ce';
const QUIET_MS = 140;

// True while the captured range still covers the same text inside the same connected editable.
export function rangeStillThere(range, editable, text) {
  if (!range || !editable?.isConnected) return false;
  const { startContainer: s, endContainer: e } = range;
  return s.isConnected && e.isConnected && editable.contains(s) && editable.contains(e) && range.toString() === text;
}

export function installRewrite(ed, kit) {
  const { doc, win, h, api, toast } = ed;
  let bar = null;
  let timer = null;
  let held = null; // {range, editable, text, bound}
  let busy = false;

  const editorShown = () => !!doc.getElementById('v-editor')?.classList.contains('on');
  const editableOf = (node) => (node?.nodeType === 1 ? node : node?.parentElement)?.closest?.(EDITABLES) || null;

  function ensureBar() {
    if (bar) return bar;
    bar = h('div', { id: 'aiInlineBar', class: 'ai-inline-bar', role: 'toolbar', 'aria-label': 'Rewrite with AI', hidden: true },
      ...REWRITE_ACTIONS.map(([action, label]) => {
        const b = h('button', { type: 'button', class: 'aib-btn', 'data-action': action, text: label });
        // pressing keeps the selection where it is
        b.addEventListener('mousedown', (e) => e.preventDefault());
        b.addEventListener('click', () => run(action, b));
        return b;
      }),
      h('p', { class: 'msg ai-msg aib-msg', role: 'status', hidden: true }));
    doc.body.append(bar);
    return bar;
  }

  function hide() {
    if (bar && !busy) bar.hidden = true;
  }

  function place(b, rect) {
    const top = Math.max(4, rect.top - 8 - b.offsetHeight);
    const left = Math.min(Math.max(8, rect.left), win.innerWidth - 8 - b.offsetWidth);
    b.style.top = top + 'px';
    b.style.left = Math.max(8, left) + 'px';
  }

  function onSelection() {
    if (busy) return;
    clearTimeout(timer);
    timer = setTimeout(() => {
      const sel = win.getSelection();
      const el = editorShown() && sel && sel.rangeCount && !sel.isCollapsed ? editableOf(sel.anchorNode) : null;
      const text = el ? sel.toString() : '';
      if (!el || el !== editableOf(sel.focusNode) || text.replace(/\s/g, '').length < 2) { hide(); return; }
      const range = sel.getRangeAt(0).cloneRange();
      const same = held && held.editable === el && held.text === text;
      held = { range, editable: el, text, bound: bindTo(ed, el.closest('.block')?.dataset.id) };
      const b = ensureBar();
      if (!same) kit.say(b.querySelector('.aib-msg'), '');
      b.hidden = false;
      place(b, range.getBoundingClientRect());
      ed.placeFormatBar?.();
    }, QUIET_MS);
  }

  function setBusy(on, button) {
    busy = on;
    for (const b of bar.querySelectorAll('.aib-btn')) {
      b.disabled = on;
      if (b === button) b.textContent = on ? '…' : REWRITE_ACTIONS.find(([a]) => a === b.dataset.action)[1];
    }
  }

  async function run(action, button) {
    if (busy || !held) return;
    const ask = held;
    setBusy(true, button);
    let answer;
    try {
      answer = await api('/ai/rewrite', { method: 'POST', body: { text: ask.text, action } });
    } catch (err) {
      setBusy(false, button);
      const { text, settings } = explain(err);
      // a missing key also leads to the AI settings from the bar
      if (settings) kit.say(bar.querySelector('.aib-msg'), text, 'err', { settings });
      toast('AI: ' + text);
      return;
    }
    setBusy(false, button);
    const out = String(answer?.text || '');
    if (!out.trim()) { toast('AI: No rewrite came back — try again.'); return; }
    if (ask.bound.gone() || !rangeStillThere(ask.range, ask.editable, ask.text)) {
      bar.hidden = true;
      toast(NOT_APPLIED);
      return;
    }
    ed.pushHistory();
    ask.range.deleteContents();
    ask.range.insertNode(doc.createTextNode(out));
    win.getSelection()?.removeAllRanges();
    ask.editable.normalize();
    ask.editable.dispatchEvent(new win.Event('input', { bubbles: true }));
    ed.markDirty();
    held = null;
    bar.hidden = true;
    toast('Rewritten ✓');
  }

  doc.addEventListener('selectionchange', onSelection);
  return { hideRewriteBar: hide };
}

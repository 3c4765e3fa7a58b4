// The editor pass: a critique of the whole draft, grouped by category. A finding whose quote stands
// verbatim in a block's text can be accepted (alone or all at once) as one undo step each.
import { shownIndex } from '../../../../src/lib/shownMarkup.js';

export const CATEGORY_ORDER = [['voice', 'Voice'], ['structure', 'Structure'], ['clarity', 'Clarity'], ['engagement', 'Engagement'], ['spelling', 'Spelling']];
export const scoreClass = (n) => (n >= 85 ? 'good' : n >= 65 ? 'mid' : 'low');
export const severityLabel = (s) => (s === 'must-fix' || s === 'nit' ? s : 'consider').replace('-', ' ');

// Findings in display order: [{key, label, items}], unknown categories after the known, by name.
export function groupFindings(findings) {
  const groups = new Map(CATEGORY_ORDER.map(([key, label]) => [key, { key, label, items: [] }]));
  for (const f of findings || []) {
    const key = String(f?.category || 'other').toLowerCase();
    if (!groups.has(key)) groups.set(key, { key, label: key.charAt(0).toUpperCase() + key.slice(1), items: [] });
    groups.get(key).items.push(f);
  }
  return [...groups.values()].filter((g) => g.items.length);
}

const NOT_IN_TEXT = 'That wording isn’t in the post’s text — nothing was changed.';

const escapeHtml = (s) => String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// Letters and digits of scripts that write spaces between words: a quote must not begin or end
// inside one of their words ("amp" is not a word of "example").
const WORDLIKE = /[\p{L}\p{N}\p{M}_]/u;
const UNSPACED = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Thai}\p{Script=Lao}\p{Script=Khmer}\p{Script=Myanmar}]/u;
const wordChar = (c) => !!c && WORDLIKE.test(c) && !UNSPACED.test(c);

// The quote as a pattern: its characters as written, any run of spaces matching any run of white space.
const quotePattern = (q) => new RegExp(q.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/\s+/g, '\\s+'), 'gu');

// Where the quote stands in the text a reader sees, within one run of text, on word edges:
// [start, end] in the shown text, or null.
function quoteIn(index, q) {
  const { text, run } = index;
  const re = quotePattern(q);
  for (let m = re.exec(text); m; m = re.exec(text)) {
    const start = m.index;
    const end = start + m[0].length;
    re.lastIndex = start + 1;
    if (!m[0] || run[start] < 0 || run[end - 1] !== run[start]) continue;
    if (wordChar(m[0][0]) && wordChar(text[start - 1])) continue;
    if (wordChar(m[0][m[0].length - 1]) && wordChar(text[end])) continue;
    return [start, end];
  }
  return null;
}

// A heading's text is shown as it is; text and quote blocks are HTML, of which only the text counts.
function plainIndex(t) {
  const from = Array.from({ length: t.length }, (_, i) => i);
  return { text: t, from, to: from.map((i) => i + 1), run: from.map(() => 0) };
}

// Where a finding's quote can be replaced by its suggestion: the block, the field and the range of
// the field's value the quote was read from, or null. Markup (tags, addresses, references) never matches.
export function findQuote(blocks, quote) {
  const q = String(quote || '').trim();
  if (q.length < 2) return null;
  for (const b of blocks || []) {
    if (!b) continue;
    const field = b.type === 'heading' ? 'text' : b.type === 'text' || b.type === 'quote' ? 'html' : null;
    if (!field) continue;
    const value = String(b[field] ?? '');
    const index = field === 'html' ? shownIndex(value) : plainIndex(value);
    const at = quoteIn(index, q);
    if (at) return { block: b, field, from: index.from[at[0]], to: index.to[at[1] - 1] };
  }
  return null;
}

// Replaces the first occurrence of the quote in the text; true when something changed.
export function applyFinding(blocks, f) {
  const at = findQuote(blocks, f?.quote);
  const suggestion = String(f?.suggestion || '').trim();
  if (!at || !suggestion) return false;
  const value = String(at.block[at.field]);
  at.block[at.field] = value.slice(0, at.from) + (at.field === 'html' ? escapeHtml(suggestion) : suggestion) + value.slice(at.to);
  return true;
}

export function installAiPass(ed, kit) {
  const { h, win, api, toast } = ed;
  const panel = ed.surfaces.sheet({ id: 'aiPassPanel', title: 'Editor pass', onClose: () => { token += 1; } });
  panel.el.classList.add('ai-pass');
  let busy = false;
  let token = 0;
  let shown = null; // {bound, findings}

  const barButton = () => ed.doc.querySelector('#aiMenu .ed-menu-btn');
  function setRunBusy(on) {
    busy = on;
    const b = barButton();
    if (b) b.setAttribute('aria-busy', String(on));
    for (const r of panel.body.querySelectorAll('.ai-rerun')) r.disabled = on;
  }

  async function runEditorPass() {
    if (busy) return;
    const mine = ++token;
    const bound = kit.bind();
    setRunBusy(true);
    panel.body.replaceChildren(h('p', { class: 'msg busy ai-reading', text: '✦ Reading the whole draft in your voice…' }));
    panel.open();
    try {
      const answer = await api('/editor/pass', { method: 'POST', body: { doc: ed.state.doc } });
      if (mine !== token || !panel.isOpen) return;
      if (!bound.postOpen()) { panel.close(); return; }
      shown = { bound, summary: answer?.summary || '', score: answer?.score ?? null, findings: (answer?.findings || []).map((f) => ({ ...f, state: 'open' })) };
      draw();
    } catch (err) {
      if (mine !== token || !panel.isOpen) return;
      const line = h('p', { class: 'msg err ai-msg', role: 'alert' });
      panel.body.replaceChildren(line, rerun());
      kit.fail(line, err, { fallback: 'The editor pass failed — try again.' });
    } finally {
      setRunBusy(false);
    }
  }

  const rerun = () => h('div', { class: 'btn-row md-acts' }, h('button', { type: 'button', class: 'btn ghost ai-rerun', text: '↻ Run again', onclick: () => runEditorPass() }));

  function scoreCircle(score) {
    if (typeof score !== 'number') return null;
    return h('span', { class: 'ai-score ' + scoreClass(score), title: 'Closer to your voice / readiness — higher is better', 'aria-label': 'Score ' + score + ' of 100', text: String(score) });
  }

  function draw() {
    const { findings, summary, score } = shown;
    if (!findings.length) {
      panel.body.replaceChildren(h('div', { class: 'ai-pass-head' }, scoreCircle(score),
        h('div', {}, h('p', { class: 'ai-clean', text: 'Looks clean — no notes.' }), h('p', { class: 'sub', text: summary || 'Nothing to flag against your voice or the rubric.' }))), rerun());
      return;
    }
    const acceptable = findings.filter((f) => f.state === 'open' && findQuote(ed.state.doc.blocks, f.quote) && f.suggestion);
    const all = h('button', { type: 'button', class: 'btn sm ai-accept-all', text: 'Accept all (' + acceptable.length + ')', disabled: !acceptable.length, onclick: acceptAll });
    const head = h('div', { class: 'ai-pass-head' }, scoreCircle(score),
      h('div', {}, h('span', { class: 'label', text: 'Summary' }), h('p', { class: 'ai-summary', text: summary || 'No overall summary.' })));
    const groups = groupFindings(findings).map((g) => h('section', { class: 'ai-group', 'aria-label': g.label },
      h('h3', { text: g.label }), ...g.items.map(findingRow)));
    panel.body.replaceChildren(head, h('div', { class: 'btn-row ai-pass-acts' }, all), ...groups,
      h('p', { class: 'sub ai-pass-foot', text: 'Accept puts a suggestion into the post as one step you can undo; nothing is published.' }), rerun());
  }

  function findingRow(f) {
    const sev = String(f.severity || '');
    const canAccept = f.state === 'open' && f.suggestion && findQuote(ed.state.doc.blocks, f.quote);
    const copy = h('button', { type: 'button', class: 'be-chipbtn ai-copy', text: 'Copy', onclick: () => copySuggestion(f, copy) });
    const accept = f.state === 'accepted'
      ? h('span', { class: 'ai-accepted', text: '✓ Accepted' })
      : canAccept ? h('button', { type: 'button', class: 'be-chipbtn ai-accept', text: 'Accept', onclick: () => acceptOne(f) }) : null;
    const missing = f.state === 'open' && f.suggestion && f.quote && !canAccept;
    return h('article', { class: 'ai-finding' },
      h('span', { class: 'ai-sev ' + (sev === 'must-fix' || sev === 'nit' ? sev : 'consider'), text: severityLabel(sev) }),
      f.quote ? h('blockquote', { class: 'ai-quote', text: '“' + f.quote + '”' }) : null,
      h('p', { class: 'ai-issue', text: f.issue || '' }),
      f.suggestion ? h('p', { class: 'ai-sugg' }, h('span', { 'aria-hidden': 'true', text: '→ ' }), h('span', { text: f.suggestion })) : null,
      missing ? h('p', { class: 'sub ai-missing', text: 'Can’t be placed in the post’s text — edit it by hand.' }) : null,
      h('div', { class: 'ai-finding-acts' }, accept, f.suggestion ? copy : null));
  }

  async function copySuggestion(f, button) {
    try {
      await win.navigator.clipboard.writeText(String(f.suggestion));
      button.textContent = '✓ Copied';
      toast('Suggestion copied');
      setTimeout(() => { button.textContent = 'Copy'; }, 1400);
    } catch {
      toast('Copy failed');
    }
  }

  // One undo step for the accepted findings (none when nothing could be placed); the count placed.
  function accept(list) {
    if (!shown?.bound.postOpen()) { toast('This pass was for another post — run it again.'); return 0; }
    let n = 0;
    const touched = new Set();
    for (const f of list) {
      const at = String(f.suggestion || '').trim() ? findQuote(ed.state.doc.blocks, f.quote) : null;
      if (!at) continue;
      if (!n) ed.pushHistory();
      if (applyFinding(ed.state.doc.blocks, f)) { f.state = 'accepted'; touched.add(at.block); n += 1; }
    }
    for (const b of touched) ed.rerenderBlock(b);
    if (n) ed.markDirty();
    ed.refreshUndo?.();
    draw();
    return n;
  }

  // after an undo or redo the findings show what the post holds now
  const prev = ed.afterRender;
  ed.afterRender = () => {
    prev?.();
    if (!panel.isOpen || !shown?.findings.length || !shown.bound.postOpen()) return;
    for (const f of shown.findings) f.state = findQuote(ed.state.doc.blocks, f.quote) ? 'open' : f.state;
    draw();
  };

  function acceptOne(f) {
    if (accept([f])) toast('Suggestion accepted');
    else if (shown?.bound.postOpen()) toast(NOT_IN_TEXT);
  }
  function acceptAll() {
    const n = accept(shown.findings.filter((f) => f.state === 'open'));
    toast(n ? 'Accepted ' + n + ' suggestion' + (n === 1 ? '' : 's') : 'Nothing left to accept.');
  }

  return { runEditorPass, closeEditorPass: () => panel.close() };
}

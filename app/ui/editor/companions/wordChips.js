// The editor bar's second word chip: in Chat mode, the words written since the post was opened.
import { grouped, wordCount } from '../model.js';

const WORD_MS = 400;

export function sessionWordsLabel(words, base) {
  const growth = words - base;
  return growth > 0 ? '+' + grouped(growth) + ' words this session' : '';
}

export function installWordChips(ed) {
  const { doc, win } = ed;
  let base = 0;
  let baseDoc = null;
  let timer = null;
  const words = () => wordCount(ed.state.doc.blocks).words;

  function updateSessionWords() {
    const chip = doc.getElementById('sessionWords');
    if (!chip) return;
    const chat = !!doc.getElementById('v-editor')?.classList.contains('thread-mode');
    const label = chat ? sessionWordsLabel(words(), base) : '';
    chip.textContent = label;
    chip.hidden = !label;
  }

  // A post taken up (a new document object at a rail sync) sets the count the growth is measured from.
  function rebase() {
    if (ed.state.doc === baseDoc) return;
    baseDoc = ed.state.doc;
    base = words();
  }

  win.addEventListener('editor:dirty', () => {
    clearTimeout(timer);
    timer = win.setTimeout(updateSessionWords, WORD_MS);
  });
  return { rebase, updateSessionWords };
}

// The editor bar's second word chip: in Chat mode, the words written since the post was opened.
import { wordCount } from './model.js';

export function sessionWordsLabel(words, base) {
  const growth = words - base;
  return growth > 0 ? '+' + growth.toLocaleString('en-GB') + ' words this session' : '';
}

export function installWordChips(ed) {
  const { doc } = ed;
  let base = 0;
  const words = () => wordCount(ed.state.doc.blocks).words;
  ed.resetSessionWords = () => { base = words(); };
  ed.afterWordCount = () => {
    const chip = doc.getElementById('sessionWords');
    if (!chip) return;
    const chat = !!doc.getElementById('v-editor')?.classList.contains('thread-mode');
    const label = chat ? sessionWordsLabel(words(), base) : '';
    chip.textContent = label;
    chip.hidden = !label;
  };
}

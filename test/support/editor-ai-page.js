// The editor against the AI provider stand-ins: a new post open, the OpenAI stand-in as the provider.
import { newPost } from './editor-page.js';
import { openSignedIn } from './signed-in.js';

const DARK = { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' };

// provider: the stand-in the settings name (OpenAI by default); key: '' for no key; clock: the page's clock installed (time still flows) so a test can jump ahead.
export async function openAiEditor(t, stage, { width = 1280, dark = false, provider = 'openai', key, clock = false, template = 'blank', record = {}, contextOptions } = {}) {
  const { page, context } = await openSignedIn(t, {
    ...stage, routes: { ai: stage.ai }, viewport: { width, height: width < 900 ? 844 : 860 }, contextOptions,
    record: { aiProvider: provider, aiKey: key ?? stage.ai[provider].key, ...record },
    extra: dark ? DARK : {},
    prepare: clock ? (ctx) => ctx.clock.install() : undefined,
  });
  await newPost(page, template);
  return { page, context };
}

// Selects characters [from, to) of the text in the editable of block i.
export const selectText = (page, i, from, to) => page.evaluate(([n, a, b]) => {
  const el = document.querySelectorAll('#blockList .block')[n].querySelector('.be-ce, .be-quote-ce');
  el.focus();
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  let seen = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const len = node.data.length;
    if (seen + len >= a && range.startContainer === document) range.setStart(node, a - seen);
    if (seen + len >= b) { range.setEnd(node, b - seen); break; }
    seen += len;
  }
  const sel = getSelection();
  sel.removeAllRanges();
  sel.addRange(range);
}, [i, from, to]);

// The body of the last request a stand-in took for text or images.
export const lastSent = (stage, provider = 'openai') => stage.ai[provider].requests.filter((r) => r.kind !== 'models').at(-1)?.body;

export { waitToast } from './toasts.js';

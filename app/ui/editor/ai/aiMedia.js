// Alt text from the image ("✦ Auto") and image generation inside an image block ("✦ Generate").
// Each answer is kept only when the post and the block (or gallery photo) it was asked for are still open.
import { freshImageName } from '../blocks/media.js';

// Fired by the AI settings when they save (its aiSettings.js); the capability is read again after it.
const AI_SETTINGS_CHANGED = 'studio:ai-settings-changed';
export const NO_IMAGE_CAP = 'This AI key or provider does not support image generation. Add an image-capable provider in Settings → Keys, or a Cloudflare Worker for free images.';
const EXT_OF_TYPE = { 'image/png': 'png', 'image/jpeg': 'jpg', 'image/webp': 'webp', 'image/gif': 'gif' };
export const WORKER_TITLE = 'Generate a free image with Cloudflare (FLUX), or your AI provider';
export const NO_CAP_TITLE = 'Add a Cloudflare R2 Worker (Settings → Video storage) for free images, or configure an image-capable AI provider (OpenAI/Gemini) in Settings → AI';
const NO_PROVIDER = 'No AI provider configured — add one in Settings → AI.';
// The seam's refusal of an operation the provider cannot do ("groq cannot read images").
const AI_CAP = 'AI_CAP';
export const cannotSeeText = (err) => String(err?.message || 'This AI provider cannot read images')
  + ' — choose one that can (Anthropic, OpenAI or Gemini) in Settings → AI.';

// The image data of an image block: {data, mimeType}, or the sentence that says why there is none.
export function altSource(block) {
  if (block?.base64) return { data: String(block.base64), mimeType: 'image/jpeg' };
  const src = String(block?.src || '');
  const m = /^data:([^;,]+)?(?:;[^,]*)?,(.*)$/is.exec(src);
  if (m) return { data: m[2], mimeType: m[1] || 'image/jpeg' };
  if (src || block?.url) return { error: 'Auto alt-text needs the image data — re-add the photo from your library.' };
  return { error: 'Add a photo first.' };
}

export const cannotMakeImages = (err) => err?.code === 'AI_CAP' || err?.status === 404
  || /cannot generate images|image generation|imagen/i.test(String(err?.message || '') + ' ' + String(err?.detail || ''));

export function installAiMedia(ed, kit) {
  const { h, win, api, toast } = ed;
  let caps = null;
  win.addEventListener(AI_SETTINGS_CHANGED, () => { caps = null; });

  // The author's upload worker, when it is set up to make images.
  const imageWorker = () => {
    const r2 = win.__studioR2;
    return r2 && typeof r2.image === 'function' && typeof r2.isWorker === 'function' && r2.isWorker() ? r2 : null;
  };

  function imageCapable() {
    caps ??= api('/settings/ai').then((s) => !!s?.providers?.[s.default]?.capabilities?.image).catch(() => false);
    return caps;
  }

  // The gallery block that holds this photo entry now.
  const galleryOf = (entry) => ed.state.doc.blocks.find((b) => b?.type === 'gallery' && Array.isArray(b.images) && b.images.includes(entry)) || null;

  async function doAutoAlt(block, field, button) {
    const line = lineAfter(field);
    const src = altSource(block);
    if (src.error) { kit.say(line, src.error, 'err'); return; }
    const bound = kit.bind(block.id);
    const label = button?.textContent;
    if (button) { button.disabled = true; button.textContent = '…'; }
    kit.say(line, 'Looking at the image…', 'busy');
    try {
      const answer = await api('/ai/alt-text', { method: 'POST', body: { imageBase64: src.data, mimeType: src.mimeType } });
      const gone = bound.gone();
      if (gone) { toast('Alt text not added: ' + gone); return; }
      const alt = String(answer?.alt || '').trim();
      if (!alt) { kit.say(line, 'No alt text came back — write one manually.', 'err'); return; }
      const live = bound.block();
      live.alt = alt;
      if (field?.isConnected) field.value = alt;
      kit.say(line, '', 'ok');
      ed.markDirty();
      toast('Alt text added');
    } catch (err) {
      if (bound.gone()) toast('Alt text not added: ' + bound.gone());
      else if (err?.code === AI_CAP && !kit.isNoKey(err)) kit.say(line, cannotSeeText(err), 'err', { settings: true });
      else if (kit.isNoKey(err)) kit.fail(line, err);
      else kit.fail(line, /key configured/i.test(err?.message || '') ? NO_PROVIDER : err);
    } finally {
      if (button?.isConnected) { button.disabled = false; button.textContent = label; }
    }
  }

  async function doGalleryAlt(entry, field) {
    if (!entry?.base64) { toast('Re-add this photo to use AI alt text.'); return; }
    const gallery = galleryOf(entry);
    const bound = kit.bind(gallery?.id);
    try {
      const answer = await api('/ai/alt-text', { method: 'POST', body: { imageBase64: String(entry.base64), mimeType: 'image/jpeg' } });
      const gone = bound.gone() || (galleryOf(entry) ? null : 'That photo is no longer in the gallery — nothing was changed.');
      if (gone) { toast('Alt text not added: ' + gone); return; }
      const alt = String(answer?.alt || '').trim();
      if (!alt) { toast('No alt text came back — write one manually.'); return; }
      entry.alt = alt;
      if (field?.isConnected) field.value = alt;
      ed.markDirty();
      toast('Alt text added');
    } catch (err) {
      const { text } = kit.explain(err);
      if (err?.code === AI_CAP && !kit.isNoKey(err)) toast(cannotSeeText(err));
      else toast(kit.isNoKey(err) ? text : /key configured|provider|settings/i.test(text) ? NO_PROVIDER : text);
    }
  }

  function lineAfter(field) {
    const box = field?.closest('.be-field') || field?.parentElement;
    if (!box) return null;
    let line = box.querySelector(':scope > .ai-alt-msg');
    if (!line) {
      line = h('p', { class: 'msg ai-msg ai-alt-msg', role: 'status', hidden: true });
      box.append(line);
    }
    return line;
  }

  function suggestAltText(target, field, button) {
    if (target?.type === 'image' && target.id) return doAutoAlt(target, field, button || field?.parentElement?.querySelector('button'));
    return doGalleryAlt(target, field);
  }

  // The "✦ Generate" control of an image block: the button goes in the block's button row, the
  // prompt row and its message line after it.
  function buildGenImageRow(block, row) {
    const toggle = h('button', { type: 'button', class: 'be-chipbtn ai-gen-btn', text: '✦ Generate', title: 'Generate an image from a text prompt', 'aria-expanded': 'false' });
    const prompt = h('input', { type: 'text', class: 'ai-gen-prompt', placeholder: 'Describe the image to generate…', 'aria-label': 'Describe the image to generate' });
    const make = h('button', { type: 'button', class: 'btn sm ai-gen-make', text: 'Make' });
    const line = h('p', { class: 'msg ai-msg', role: 'status', hidden: true });
    const panel = h('div', { class: 'ai-gen', hidden: true }, h('div', { class: 'be-row' }, prompt, make), line);
    toggle.addEventListener('click', () => {
      panel.hidden = !panel.hidden;
      toggle.setAttribute('aria-expanded', String(!panel.hidden));
      if (!panel.hidden) prompt.focus();
    });
    make.addEventListener('click', () => doGenImage(block, { prompt, make, line }));
    prompt.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); doGenImage(block, { prompt, make, line }); } });
    if (imageWorker()) toggle.title = WORKER_TITLE;
    else {
      imageCapable().then((ok) => {
        if (ok) return;
        toggle.disabled = true;
        toggle.title = NO_CAP_TITLE;
      });
    }
    if (row) row.append(toggle);
    return { toggle, panel };
  }

  let running = null;
  async function doGenImage(block, { prompt, make, line }) {
    if (running) return;
    const text = prompt.value.trim();
    if (text.length < 3) { kit.say(line, 'Give me a prompt to work with.', 'err'); return; }
    const bound = kit.bind(block.id);
    running = block.id;
    make.disabled = true;
    make.textContent = '…';
    kit.say(line, 'Generating image…', 'busy');
    try {
      const worker = imageWorker();
      const answer = worker ? await worker.image({ prompt: text }) : await api('/ai/generate-image', { method: 'POST', body: { prompt: text } });
      const gone = bound.gone();
      if (gone) { toast('Image not kept: ' + gone); return; }
      if (!answer?.base64) { kit.say(line, 'No image came back — try a different prompt.', 'err'); return; }
      const live = bound.block();
      const ext = /^[a-z0-9]{2,5}$/.test(String(answer.ext || '')) ? answer.ext : EXT_OF_TYPE[answer.mimeType] || 'png';
      ed.pushHistory();
      live.base64 = answer.base64;
      live.file = freshImageName(live.id).replace(/\.jpg$/, '.' + ext);
      if (answer.mimeType) live.mimeType = answer.mimeType;
      delete live.src;
      delete live.url;
      live.placement ||= 'standard';
      ed.markDirty();
      toast('Image generated');
      ed.rerenderBlock(live);
    } catch (err) {
      if (bound.gone()) { toast('Image not kept: ' + bound.gone()); return; }
      if (cannotMakeImages(err) && !kit.isNoKey(err)) kit.say(line, NO_IMAGE_CAP, 'err', { settings: true });
      else kit.fail(line, err, { settingsWords: ['no provider', 'not configured', 'capab', 'image-capable'] });
    } finally {
      running = null;
      if (make.isConnected) { make.disabled = false; make.textContent = 'Make'; }
    }
  }

  // the image editor calls this with its button row
  const renderImageGenRow = (row, block) => {
    const { panel } = buildGenImageRow(block, row);
    row.after?.(panel);
    // the row is not in the page yet when the editor draws: the panel follows it once it is
    if (!panel.isConnected) win.queueMicrotask(() => row.after(panel));
  };

  return { suggestAltText, doAutoAlt, doGalleryAlt, buildGenImageRow, doGenImage, renderImageGenRow };
}

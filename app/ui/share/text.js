// Plain rules of the Share screens: document text, live addresses, counts and AI-key checks.

const str = (v) => (v == null ? '' : String(v));

export { SOURCE_MAX, announceSource, decodeEntities, docToText, htmlText } from '../lib/postText.js';

// The live address of a published post: absolute as it is, site-relative joined to the blog, else made shareable.
export function liveAddress(address, origin, shareableUrl) {
  const a = str(address).trim();
  if (!a) return '';
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(a)) return a;
  if (a.startsWith('/')) return origin ? origin + a : '';
  return shareableUrl(a);
}

export const isWebAddress = (url) => /^https?:\/\/[^/\s]/i.test(str(url));

export const PLATFORMS = ['linkedin', 'instagram', 'x', 'facebook'];
export const PLATFORM_LABEL = { linkedin: 'LinkedIn', instagram: 'Instagram', x: 'X', facebook: 'Facebook' };
export const CAPTION = { linkedin: 'LinkedIn ~3000 max', instagram: 'Instagram ~2200 max', x: 'X 280 max', facebook: 'Facebook (long-form OK)' };
export const X_MAX = 280;

export const textLength = (s) => [...str(s)].length;

// The Review count line, and whether it is over X's cap.
export function countLine(text, platform) {
  const n = textLength(text);
  return { text: n + ' chars · ' + (CAPTION[platform] || CAPTION.linkedin), over: platform === 'x' && n > X_MAX };
}

// The draft with its first line replaced by the hook.
export function withHook(post, hook) {
  const lines = str(post).split('\n');
  lines[0] = str(hook);
  return lines.join('\n');
}

// The source of a pack or repurpose: the current post text, else the draft field, else the idea.
export function packSource(post, draft, idea) {
  return [post, draft, idea].map((v) => str(v).trim()).find(Boolean) || '';
}

const NO_KEY_WORDS = /key configured|settings → ai/i;

// Whether a failure means no AI provider is set up.
export function isNoKeyErr(err, keyStored) {
  if (err == null) return false;
  if (typeof err === 'string') return NO_KEY_WORDS.test(err);
  if (NO_KEY_WORDS.test(str(err.detail))) return true;
  if ((err.kind === 'ai' || err.kind === 'auth') && !keyStored) return true;
  return NO_KEY_WORDS.test(str(err.message));
}

export const CONFIG_KEY = 'zund.studio.config.v1';

// True when the stored configuration record holds an AI key; an unreadable record holds none.
export function aiKeyStored(storage) {
  try {
    const rec = JSON.parse(storage?.getItem(CONFIG_KEY) || 'null');
    return !!(rec && typeof rec.aiKey === 'string' && rec.aiKey.trim());
  } catch {
    return false;
  }
}

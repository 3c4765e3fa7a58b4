// The first-post tour: its five steps and the two flags that decide whether it opens by itself.

export const TOUR_PENDING_KEY = 'zund.studio.firstPostTour.pending';
export const TOUR_DONE_KEY = 'zund.studio.firstPostTour.done';

export const TOUR_STEPS = Object.freeze([
  { id: 'template', section: 'write', title: 'Pick a template',
    body: 'Open Write → New post and choose a starting template. It gives your first post a shape you can edit.' },
  { id: 'write', section: 'write', title: 'Write your post',
    body: 'Type in the editor — a title and a few paragraphs is plenty. Everything saves to a draft as you go.' },
  { id: 'image', section: 'media', title: 'Add an image',
    body: 'Use an image block (or the Darkroom) to drop in a photo. Images commit to your GitHub repo — free, no extra setup.' },
  { id: 'interactive', section: 'write', title: 'Make it interactive',
    body: 'Tap ✦ Interactive to drop in a poll, quiz, chart or timeline — pick a template, set a title, done. Or sketch a flipbook in ◆ Figure → Draw.' },
  { id: 'publish', section: 'posts', title: 'Publish',
    body: 'Happy with it? Publish. Your post commits to your repo and GitHub Pages rebuilds your blog automatically.' },
].map((s) => Object.freeze(s)));

const LAST = TOUR_STEPS.length - 1;

export const tourStepCount = () => TOUR_STEPS.length;

export function clampStep(i) {
  const n = Number(i);
  if (!Number.isFinite(n) || n < 0) return 0;
  if (n > LAST) return LAST;
  return Math.floor(n);
}

export function tourStepAt(i) {
  const n = Number(i);
  return Number.isInteger(n) && n >= 0 && n <= LAST ? TOUR_STEPS[n] : null;
}

export const isLastStep = (i) => clampStep(i) === LAST;

// The page's local storage, looked up on each access; a storage that cannot be reached reads as none.
function pageStorage() {
  try { return globalThis.localStorage ?? null; } catch { return null; }
}

const read = (key, store) => {
  try { return (store || pageStorage())?.getItem(key) === '1'; } catch { return false; }
};
const write = (key, store) => {
  try { (store || pageStorage())?.setItem(key, '1'); } catch {}
};
const remove = (key, store) => {
  try { (store || pageStorage())?.removeItem(key); } catch {}
};

export const markPending = (store) => write(TOUR_PENDING_KEY, store);
export const clearPending = (store) => remove(TOUR_PENDING_KEY, store);
export const isPending = (store) => read(TOUR_PENDING_KEY, store);
export const isDone = (store) => read(TOUR_DONE_KEY, store);

export function markDone(store) {
  write(TOUR_DONE_KEY, store);
  clearPending(store);
}

export const shouldAutoOpen = (store) => isPending(store) && !isDone(store);

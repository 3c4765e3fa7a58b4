// The first-post tour's coach card: five steps along the bottom edge, the page behind still usable;
// ×, Skip or Escape closes it (a press outside does not: the steps send the author into the page).
import { tico } from './icons.js';

export const TOUR_STYLE_ID = 'firstPostTourStyle';
export const TOUR_CSS = `
.fpt{position:fixed;left:0;right:0;bottom:0;z-index:70;display:flex;justify-content:center;pointer-events:none;
  padding:0 max(12px,env(safe-area-inset-right)) calc(76px + env(safe-area-inset-bottom)) max(12px,env(safe-area-inset-left))}
.fpt[hidden]{display:none !important}
body.tour-open{padding-bottom:calc(290px + env(safe-area-inset-bottom))}
body.editor-open .fpt{padding-bottom:calc(12px + env(safe-area-inset-bottom))}
.fpt-card{pointer-events:auto;width:100%;max-width:520px;padding:14px 16px 12px;border-radius:var(--r);background:var(--surface);
  border:1.5px solid var(--line-2);box-shadow:0 -10px 36px rgba(0,0,0,.28),var(--glow);animation:fpt-in .22s ease-out}
:root[data-theme=light] .fpt-card{box-shadow:0 -10px 30px rgba(20,30,60,.14),var(--glow)}
.fpt-head{display:flex;align-items:center;gap:12px}
.fpt-count{margin-left:auto}
.fpt-x{position:relative;z-index:1;flex:none;width:36px;height:36px;margin:-6px -8px -6px 0;display:grid;place-items:center;padding:0;border:0;border-radius:10px;background:none;color:var(--mut);cursor:pointer}
.fpt-x .tico{width:18px;height:18px}
.fpt-x:hover,.fpt-x:focus-visible{color:var(--ink);background:var(--surface-2)}
/* a toast while the card shows goes to the top, clear of the card's buttons */
body.tour-open .toast{bottom:auto;top:calc(16px + env(safe-area-inset-top))}
.fpt-label{font:700 11px/1.2 var(--font-display);letter-spacing:.1em;text-transform:uppercase;color:var(--cyan)}
.fpt-count{font-size:12.5px;color:var(--faint);white-space:nowrap}
.fpt-card h2{font-size:19px;font-weight:600;margin:6px 0 4px}
.fpt-card p{margin:0 0 12px;color:var(--mut);font-size:14.5px;line-height:1.5}
.fpt-acts{display:flex;align-items:center;gap:8px;flex-wrap:wrap}
.fpt-acts .btn{width:auto;min-height:40px;padding:9px 16px;font-size:14.5px;border-radius:12px}
.fpt-skip{margin-left:auto;min-height:40px;padding:8px 10px;border:0;background:none;color:var(--mut);font:600 14px var(--font-display);cursor:pointer;border-radius:10px}
.fpt-skip:hover{color:var(--ink);background:var(--surface-2)}
@keyframes fpt-in{from{opacity:0;transform:translateY(12px)}to{opacity:1;transform:none}}
@media (min-width:900px){.fpt{padding-left:calc(88px + 16px + env(safe-area-inset-left));padding-bottom:calc(20px + env(safe-area-inset-bottom))}}
@media (prefers-reduced-motion:reduce){.fpt-card{animation:none}}
`;

const MARKUP = () => `
<div class="fpt-card" role="dialog" aria-modal="false" aria-labelledby="tourTitle" aria-describedby="tourBody">
  <div class="fpt-head"><span class="fpt-label">Write your first post</span><span class="fpt-count" id="tourCount"></span>
    <button type="button" class="fpt-x" id="tourCloseBtn" aria-label="Close the tour" title="Close the tour">${tico('x')}</button></div>
  <div aria-live="polite"><h2 id="tourTitle"></h2><p id="tourBody"></p></div>
  <div class="fpt-acts">
    <button type="button" class="btn" id="tourNextBtn">Next</button>
    <button type="button" class="btn ghost" id="tourGoBtn">Take me there</button>
    <button type="button" class="fpt-skip" id="tourSkipBtn">Skip</button>
  </div>
</div>`;

export const counterText = (index, count) => 'Step ' + (index + 1) + ' of ' + count;

// model() -> the tour model or undefined (looked up on each use); goSection(id) navigates.
export function makeFirstPostTour({ doc = document, win = window, model = () => win.__studioTour, goSection, queue }) {
  const $ = (id) => doc.getElementById(id);
  let step = 0;
  // the onboarding queue's word that the card has closed
  let closed = null;

  const onKey = (e) => {
    if (e.key !== 'Escape' || e.defaultPrevented || !isOpen()) return;
    e.preventDefault();
    closeFirstPostTour(true);
  };

  function ensureCard() {
    if (!doc.getElementById(TOUR_STYLE_ID)) {
      const style = doc.createElement('style');
      style.id = TOUR_STYLE_ID;
      style.textContent = TOUR_CSS;
      doc.head.appendChild(style);
    }
    let card = $('firstPostTour');
    if (card) return card;
    card = doc.createElement('div');
    card.id = 'firstPostTour';
    card.className = 'fpt';
    card.hidden = true;
    card.innerHTML = MARKUP();
    doc.body.appendChild(card);
    $('tourNextBtn').addEventListener('click', () => tourNext());
    $('tourGoBtn').addEventListener('click', () => tourGoToStep());
    $('tourSkipBtn').addEventListener('click', () => closeFirstPostTour(true));
    $('tourCloseBtn').addEventListener('click', () => closeFirstPostTour(true));
    return card;
  }

  const tour = () => {
    try { return model() || null; } catch { return null; }
  };

  const go = (section) => {
    try {
      const r = goSection?.(section);
      if (r && typeof r.catch === 'function') r.catch(() => {});
    } catch {}
  };

  function showStep() {
    const t = tour();
    if (!t) return;
    step = t.clampStep(step);
    const s = t.tourStepAt(step);
    if (!s) return;
    $('tourCount').textContent = counterText(step, t.tourStepCount());
    $('tourTitle').textContent = s.title;
    $('tourBody').textContent = s.body;
    $('tourNextBtn').textContent = t.isLastStep(step) ? 'Finish' : 'Next';
  }

  function openFirstPostTour() {
    if (!tour()) {
      go('home');
      return;
    }
    const card = ensureCard();
    step = 0;
    showStep();
    card.hidden = false;
    // Room below the content, so the end of a long view can still scroll out from under the card.
    doc.body.classList.add('tour-open');
    doc.addEventListener('keydown', onKey);
  }

  // The automatic opening waits its turn behind the other first-run layers.
  function offerFirstPostTour() {
    if (!queue) return openFirstPostTour();
    queue.offer('tour', (done) => {
      if (!tour()) return false;
      openFirstPostTour();
      closed = done;
      return true;
    });
    return undefined;
  }

  function closeFirstPostTour(done) {
    const card = $('firstPostTour');
    if (card) card.hidden = true;
    doc.body.classList.remove('tour-open');
    doc.removeEventListener('keydown', onKey);
    if (done) {
      try { tour()?.markDone(); } catch {}
    }
    const after = closed;
    closed = null;
    after?.();
  }

  const isOpen = () => { const c = $('firstPostTour'); return !!c && !c.hidden; };

  // Both act only on an open card: a stray call never moves the page.
  function tourNext() {
    if (!isOpen()) return;
    const t = tour();
    if (!t || t.isLastStep(step)) {
      closeFirstPostTour(true);
      return;
    }
    step = t.clampStep(step + 1);
    showStep();
    go(t.tourStepAt(step)?.section);
  }

  function tourGoToStep() {
    if (!isOpen()) return;
    const s = tour()?.tourStepAt(step);
    if (s) go(s.section);
  }

  return {
    openFirstPostTour, offerFirstPostTour, tourNext, tourGoToStep, closeFirstPostTour,
    currentStep: () => step,
    isOpen,
  };
}

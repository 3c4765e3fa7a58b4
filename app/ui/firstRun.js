// "A quick hello": the four first-run questions, offered once after the first boot and reopened from Settings.
import { DEFAULT_PROFILE, ONBOARDING_QUESTIONS } from '../../src/lib/profileDefaults.js';
import { fillAnswers, readAnswers } from './lib/profileFields.js';
import { trapFocus } from './layers.js';
import { esc } from './esc.js';
import { tico } from './icons.js';

export const ONBOARDED_KEY = 'zund.studio.onboarded';
export const QA_ID = 'qaOverlay';
const STYLE_ID = 'qaStyle';

// A profile counts as set when it names the author or their subject (the neutral defaults do not count).
export function profileIsSet(profile) {
  const has = (key) => {
    const v = typeof profile?.[key] === 'string' ? profile[key].trim() : '';
    return v !== '' && v !== DEFAULT_PROFILE[key];
  };
  return has('name') || has('writesAbout');
}

const CSS = `
.qa-overlay{position:fixed;inset:0;z-index:10020;display:grid;place-items:center;padding:12px;background:rgba(4,6,12,.62);
  -webkit-backdrop-filter:blur(8px);backdrop-filter:blur(8px)}
.qa-card{width:min(440px,94vw);max-height:92vh;overflow:auto;padding:22px 20px 18px;border-radius:var(--surface-radius);background:var(--surface);
  border:var(--bw) solid var(--line);box-shadow:var(--surface-shadow),var(--shadow);animation:rise .16s ease-out}
.qa-card{position:relative}
.qa-x{position:absolute;top:10px;right:10px;width:44px;height:44px;display:grid;place-items:center;padding:0;border:0;border-radius:12px;background:none;color:var(--mut);
  font:600 18px/1 var(--font-display);cursor:pointer}
.qa-x .tico{width:20px;height:20px}
.qa-x:hover,.qa-x:focus-visible{color:var(--ink);background:var(--surface-2)}
.qa-card h2{font-size:22px;margin-bottom:6px;padding-right:44px}
.qa-card textarea{resize:vertical;line-height:1.45}
.qa-card .btn-row{margin-top:16px;flex-wrap:wrap}
.qa-card .btn-row .btn{flex:1 1 140px}
@media (prefers-reduced-motion:reduce){.qa-card{animation:none}}
`;

function overlayHtml() {
  const fields = ONBOARDING_QUESTIONS.map(({ key, question, placeholder }) => {
    const attrs = 'id="qa-' + key + '" placeholder="' + esc(placeholder) + '"';
    return '<label for="qa-' + key + '">' + esc(question) + '</label>'
      + (key === 'voiceNotes' ? '<textarea ' + attrs + ' rows="2"></textarea>' : '<input type="text" autocomplete="off" ' + attrs + '>');
  }).join('');
  return '<div class="qa-card"><button type="button" class="qa-x" id="qaClose" aria-label="Skip for now" title="Skip for now">' + tico('x') + '</button><h2 id="qaTitle">A quick hello</h2>'
    + '<p class="sub" id="qaLead">Four questions so the AI writes as <em>you</em>, not as a generic blogger. It\'s a guide, not a script — and you can change any of it later in Settings.</p>'
    + fields + '<p class="msg" id="qaMsg" role="status" aria-live="polite"></p>'
    + '<div class="btn-row"><button type="button" class="btn ghost" id="qaSkip">Skip for now</button>'
    + '<button type="button" class="btn" id="qaSave">Save &amp; start writing</button></div></div>';
}

export function makeFirstRun({ doc = document, win = window, api, toast, msg, layers, queue }) {
  const $ = (id) => doc.getElementById(id);
  const setFlag = () => { try { win.localStorage.setItem(ONBOARDED_KEY, '1'); } catch {} };
  // the onboarding queue's word that the questions have closed
  let closed = null;

  function close() {
    const el = $(QA_ID);
    if (!el) return;
    layers?.remove(el);
    el.remove();
    const done = closed;
    closed = null;
    done?.();
  }

  function skip() {
    setFlag();
    close();
  }

  async function save() {
    const answers = readAnswers(doc, 'qa-');
    const btn = $('qaSave');
    if (btn) btn.disabled = true;
    msg('qaMsg', 'Saving…', 'busy');
    try {
      await api('/settings/profile', { method: 'PUT', body: { profile: answers } });
      setFlag();
      fillAnswers(doc, 'pf-', answers);
      toast('Lovely — your voice is set ✓');
      close();
    } catch (err) {
      msg('qaMsg', err?.message || 'Could not save — try again.', 'err');
      if (btn?.isConnected) btn.disabled = false;
    }
  }

  async function startOnboardingQA() {
    if ($(QA_ID)) return;
    if (!doc.getElementById(STYLE_ID)) {
      const style = doc.createElement('style');
      style.id = STYLE_ID;
      style.textContent = CSS;
      doc.head.appendChild(style);
    }
    const el = doc.createElement('div');
    el.id = QA_ID;
    el.className = 'qa-overlay';
    el.setAttribute('role', 'dialog');
    el.setAttribute('aria-modal', 'true');
    el.setAttribute('aria-labelledby', 'qaTitle');
    el.setAttribute('aria-describedby', 'qaLead');
    el.innerHTML = overlayHtml();
    doc.body.appendChild(el);
    layers?.open(el, skip);
    el.addEventListener('keydown', (e) => trapFocus(el, e));
    $('qaSkip').addEventListener('click', skip);
    $('qaClose').addEventListener('click', skip);
    // a press on the backdrop, outside the card, is a skip too
    el.addEventListener('click', (e) => { if (e.target === el) skip(); });
    $('qaSave').addEventListener('click', save);
    $('qa-name').focus();
    // Running it again edits the stored answers rather than blanking them.
    try {
      const profile = (await api('/settings/profile'))?.profile;
      if (el.isConnected && Object.values(readAnswers(doc, 'qa-')).every((v) => !v)) fillAnswers(doc, 'qa-', profile);
    } catch {}
  }

  // Offered once: never while the flag is set or local storage cannot be read; a stored profile sets the flag.
  // Its place among the first-run layers is taken at once, before the profile is read.
  async function maybeFirstRunQA() {
    try {
      if (win.localStorage.getItem(ONBOARDED_KEY)) return;
    } catch {
      return;
    }
    const offer = async (done) => {
      try {
        const profile = (await api('/settings/profile'))?.profile;
        if (profileIsSet(profile)) {
          setFlag();
          return false;
        }
        closed = done;
        await startOnboardingQA();
        return !!$(QA_ID);
      } catch {
        return false;
      }
    };
    if (queue) queue.offer('questions', offer);
    else await offer(null);
  }

  return { startOnboardingQA, maybeFirstRunQA, profileIsSet };
}

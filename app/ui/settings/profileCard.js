// The card "About you · your voice": the author profile every AI feature writes for.
import { ONBOARDING_QUESTIONS } from '../../../src/lib/profileDefaults.js';
import { clearLine } from '../lib/settingsKit.js';
import { PROFILE_KEYS, fillAnswers, readAnswers } from '../lib/profileFields.js';

const LABELS = { name: 'What should I call you?', role: 'What you do / are into', writesAbout: 'What you write about', voiceNotes: 'How you like to sound' };
const placeholder = (key) => ONBOARDING_QUESTIONS.find((q) => q.key === key)?.placeholder || '';

export function profileCardHtml(esc) {
  const fields = PROFILE_KEYS.map((k) => {
    const optional = k === 'voiceNotes' ? ' <span class="opt">(optional)</span>' : '';
    const input = k === 'voiceNotes'
      ? '<textarea id="pf-' + k + '" rows="2" placeholder="' + esc(placeholder(k)) + '"></textarea>'
      : '<input id="pf-' + k + '" type="text" autocomplete="off" placeholder="' + esc(placeholder(k)) + '">';
    return '<label for="pf-' + k + '">' + esc(LABELS[k]) + optional + '</label>' + input;
  }).join('');
  return `
<section class="card" id="profileCard" aria-labelledby="h-profile">
  <h2 class="card-h" id="h-profile">About you · your voice</h2>
  <p class="sub">This guides every AI feature — drafts, the writing partner, the goblin, figures. It's a starting point, not a script; a blank field keeps the neutral default.</p>
  ${fields}
  <div class="btn-row wrap-row">
    <button type="button" class="btn" id="profileSaveBtn">Save profile</button>
    <button type="button" class="btn ghost" id="profileQaBtn">Run the get-to-know-you Q&amp;A</button>
  </div>
  <p class="msg" id="profileMsg" role="status" aria-live="polite"></p>
</section>`;
}

export function makeProfileCard({ doc, win, api, toast, msg, setBusy }) {
  const $ = (id) => doc.getElementById(id);

  async function loadProfile() {
    try {
      fillAnswers(doc, 'pf-', (await api('/settings/profile'))?.profile);
    } catch {}
  }

  async function saveProfile() {
    const btn = $('profileSaveBtn');
    setBusy(btn, true);
    msg('profileMsg', 'Saving…', 'busy');
    try {
      await api('/settings/profile', { method: 'PUT', body: { profile: readAnswers(doc, 'pf-') } });
      clearLine($('profileMsg'));
      toast('Voice profile saved ✓');
    } catch (err) {
      msg('profileMsg', err?.message || 'Could not save the profile', 'err');
    } finally {
      setBusy(btn, false);
    }
  }

  function wire() {
    $('profileSaveBtn')?.addEventListener('click', () => saveProfile());
    $('profileQaBtn')?.addEventListener('click', () => win.startOnboardingQA?.());
  }

  return { loadProfile, saveProfile, wire };
}

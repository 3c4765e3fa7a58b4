// The author profile's four answers as form fields: the Keys view's card and the first-run questions share them.

export const PROFILE_KEYS = ['name', 'role', 'writesAbout', 'voiceNotes'];

// The four answers trimmed, from the fields whose ids are prefix + key.
export function readAnswers(doc, prefix) {
  const out = {};
  for (const k of PROFILE_KEYS) out[k] = String(doc.getElementById(prefix + k)?.value ?? '').trim();
  return out;
}

// Fills the fields that exist from a profile (missing answers empty).
export function fillAnswers(doc, prefix, profile) {
  for (const k of PROFILE_KEYS) {
    const el = doc.getElementById(prefix + k);
    if (el) el.value = typeof profile?.[k] === 'string' ? profile[k] : '';
  }
}

// The author profile's neutral defaults and the four first-run questions: small enough for the page's first screen.

export const DEFAULT_PROFILE = Object.freeze({
  name: 'the author',
  role: 'a writer',
  writesAbout: 'across their own interests',
  voiceNotes: '',
  factGuard: 'facts, statistics or studies',
});

export const ONBOARDING_QUESTIONS = Object.freeze([
  Object.freeze({ key: 'name', question: 'What should I call you?', placeholder: 'e.g. Maren Holloway — or just Maren' }),
  Object.freeze({ key: 'role', question: 'What do you do, or what are you into?', placeholder: 'e.g. a designer who tinkers with synths' }),
  Object.freeze({ key: 'writesAbout', question: 'What will you write about?', placeholder: 'e.g. design, music, and the odd travel note' }),
  Object.freeze({ key: 'voiceNotes', question: 'How do you like to sound? (optional)', placeholder: 'e.g. dry, a bit nerdy, allergic to buzzwords' }),
]);

// Reading level (Flesch reading ease) and American spellings of the body text.

const WORD = /[A-Za-z0-9'’-]+/g;
const SENTENCE = /[^.!?]+[.!?]+/g;

export function syllables(word) {
  let w = String(word ?? '').toLowerCase().replace(/[^a-z]/g, '');
  if (!w) return 0;
  if (w.length <= 3) return 1;
  w = w.replace(/(?:[^laeiouy]es|ed|[^laeiouy]e)$/, '').replace(/^y/, '');
  const groups = w.match(/[aeiouy]{1,2}/g);
  return groups ? groups.length : 1;
}

export function band(score) {
  if (score < 30) return 'Very dense';
  if (score < 50) return 'Dense — consider shorter sentences';
  if (score < 60) return 'Fairly readable';
  return 'Plain, easy to read';
}

// {wordCount, flesch (whole number), band}; the band follows the reported (rounded) score.
export function readingLevel(text) {
  const s = String(text ?? '');
  const words = s.match(WORD) || [];
  const found = (s.match(SENTENCE) || []).length;
  const sentences = Math.max(1, found || (s.trim() ? 1 : 0));
  let flesch = 0;
  if (words.length) {
    // each distinct word counted once
    const counted = new Map();
    const syl = words.reduce((n, w) => n + (counted.get(w) ?? counted.set(w, syllables(w)).get(w)), 0);
    const raw = 206.835 - 1.015 * (words.length / sentences) - 84.6 * (syl / words.length);
    flesch = Math.round(Math.min(100, Math.max(0, raw)));
  }
  return { wordCount: words.length, flesch, band: band(flesch) };
}

// American spelling → British, in the order they are listed.
export const SPELLINGS = Object.freeze([
  // only what is wrong in British English: "practice" (the noun), "license" (the verb), "meter"
  // (the device) and "dialog" (in computing) are British too
  ['color', 'colour'], ['colors', 'colours'], ['colored', 'coloured'], ['coloring', 'colouring'],
  ['honor', 'honour'], ['honors', 'honours'], ['favor', 'favour'], ['favorite', 'favourite'],
  ['behavior', 'behaviour'], ['behaviors', 'behaviours'], ['neighbor', 'neighbour'], ['flavor', 'flavour'],
  ['labor', 'labour'], ['humor', 'humour'], ['rumor', 'rumour'], ['tumor', 'tumour'],
  ['optimize', 'optimise'], ['optimized', 'optimised'], ['optimizing', 'optimising'], ['optimization', 'optimisation'],
  ['organize', 'organise'], ['organized', 'organised'], ['organization', 'organisation'],
  ['recognize', 'recognise'], ['recognized', 'recognised'], ['realize', 'realise'], ['realized', 'realised'],
  ['analyze', 'analyse'], ['analyzed', 'analysed'], ['analyzing', 'analysing'],
  ['center', 'centre'], ['centers', 'centres'], ['centered', 'centred'], ['fiber', 'fibre'], ['liter', 'litre'],
  ['theater', 'theatre'], ['defense', 'defence'], ['offense', 'offence'],
  ['catalog', 'catalogue'], ['gray', 'grey'], ['mold', 'mould'],
  ['traveled', 'travelled'], ['traveling', 'travelling'], ['canceled', 'cancelled'], ['modeling', 'modelling'],
  ['jewelry', 'jewellery'], ['aluminum', 'aluminium'], ['anesthesia', 'anaesthesia'], ['pediatric', 'paediatric'],
  ['esophagus', 'oesophagus'], ['edema', 'oedema'], ['fetal', 'foetal'], ['hemoglobin', 'haemoglobin'],
]);

const BRITISH = new Map(SPELLINGS);
const AMERICAN = new RegExp('\\b(?:' + SPELLINGS.map(([us]) => us).join('|') + ')\\b', 'gi');

// Each distinct American spelling in the text, lower-cased, in first-seen order, as "us→uk".
export function americanisms(text) {
  const seen = new Set();
  for (const m of String(text ?? '').matchAll(AMERICAN)) seen.add(m[0].toLowerCase());
  return [...seen].map((us) => us + '→' + BRITISH.get(us));
}

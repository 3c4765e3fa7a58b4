// The sticker catalogue: every built-in set in order, flattened for the sticker forge.
import travel from './stickers/travel.js';
import science from './stickers/science.js';
import general from './stickers/general.js';
import foodDrink from './stickers/food-drink.js';
import space from './stickers/space.js';
import weather from './stickers/weather-nature.js';
import emotions from './stickers/emotions-reactions.js';

export const SETS = Object.freeze([travel, science, general, foodDrink, space, weather, emotions]);

// Forge labels that differ from a set's own label.
export const FORGE_LABELS = Object.freeze({ 'emotions-reactions': 'Emotions' });

const VIEWBOX = /viewBox="0 0 ([\d.]+) ([\d.]+)"/;

export function viewBoxOf(svg) {
  const m = VIEWBOX.exec(String(svg || ''));
  return m ? [Number(m[1]), Number(m[2])] : [120, 120];
}

export function listStickers(sets = SETS) {
  const seen = new Set();
  const out = [];
  for (const set of sets) {
    for (const s of set.stickers || []) {
      if (!s || !s.id || seen.has(s.id)) continue;
      seen.add(s.id);
      out.push({ id: s.id, name: s.name, genre: set.genre, viewBox: viewBoxOf(s.svg), svg: s.svg });
    }
  }
  return out;
}

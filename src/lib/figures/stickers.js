// The sticker catalogue: every built-in set in order, flattened for the sticker forge.
import travel from './stickers/travel.js';
import monuments from './stickers/monuments.js';
import science from './stickers/science.js';
import paintings from './stickers/paintings.js';
import floraFauna from './stickers/flora-fauna.js';
import general from './stickers/general.js';
import foodDrink from './stickers/food-drink.js';
import sportGames from './stickers/sport-games.js';
import music from './stickers/music.js';
import medical from './stickers/medical-anatomy.js';
import space from './stickers/space.js';
import weather from './stickers/weather-nature.js';
import tech from './stickers/tech.js';
import emotions from './stickers/emotions-reactions.js';
import transport from './stickers/transport.js';
import history from './stickers/history.js';

export const SETS = Object.freeze([travel, monuments, science, paintings, floraFauna, general, foodDrink, sportGames, music, medical, space, weather, tech, emotions, transport, history]);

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

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sanitise } from '../../src/lib/figures/svg.js';
import { assertClean } from '../../src/lib/figures/stickers/_style.js';
import transport from '../../src/lib/figures/stickers/transport.js';
import history from '../../src/lib/figures/stickers/history.js';
import { SETS, FORGE_LABELS, listStickers, viewBoxOf } from '../../src/lib/figures/stickers.js';
import travel from '../../src/lib/figures/stickers/travel.js';
import monuments from '../../src/lib/figures/stickers/monuments.js';
import science from '../../src/lib/figures/stickers/science.js';
import paintings from '../../src/lib/figures/stickers/paintings.js';
import floraFauna from '../../src/lib/figures/stickers/flora-fauna.js';
import general from '../../src/lib/figures/stickers/general.js';
import foodDrink from '../../src/lib/figures/stickers/food-drink.js';
import sportGames from '../../src/lib/figures/stickers/sport-games.js';
import music from '../../src/lib/figures/stickers/music.js';
import medical from '../../src/lib/figures/stickers/medical-anatomy.js';
import space from '../../src/lib/figures/stickers/space.js';
import weather from '../../src/lib/figures/stickers/weather-nature.js';
import tech from '../../src/lib/figures/stickers/tech.js';
import emotions from '../../src/lib/figures/stickers/emotions-reactions.js';

// id, name, view box per finished set, in catalogue order.
const EXPECTED = {
  travel: ['Travel', [
    ['passport-stamp', 'Passport stamp'], ['vintage-suitcase', 'Vintage suitcase', 120, 100],
    ['paper-plane', 'Paper plane', 120, 110], ['compass-rose', 'Compass rose'],
    ['hot-air-balloon', 'Hot-air balloon', 120, 124], ['ships-anchor', 'Anchor'], ['palm-beach', 'Palm beach'],
    ['mountain-peak', 'Mountain peak'], ['retro-camera', 'Retro camera', 120, 110], ['map-pin', 'Map pin'],
    ['globe-trotter', 'Globe'], ['camping-tent', 'Camping tent', 120, 112], ['travel-postcard', 'Postcard', 120, 110],
  ]],
  monuments: ['Monuments', [
    ['classical-column', 'Classical column', 90, 130], ['roman-arch', 'Roman arch'], ['obelisk', 'Obelisk', 80, 130],
    ['landmark-badge', 'Landmark badge'], ['pyramid-sun', 'Pyramid & sun', 120, 116], ['iron-tower', 'Iron tower', 120, 124],
    ['clock-tower', 'Clock tower', 120, 130], ['leaning-tower', 'Leaning tower', 110, 130], ['domed-palace', 'Domed palace', 120, 124],
    ['liberty-torch', 'Liberty torch', 120, 124], ['stone-trilithon', 'Stonehenge', 120, 122], ['tiered-pagoda', 'Pagoda temple', 120, 126],
  ]],
  science: ['Science', [
    ['atom', 'Atom'], ['beaker', 'Beaker / flask', 100, 120], ['dna', 'DNA helix', 80, 130], ['rocket', 'Rocket', 90, 130],
    ['microscope', 'Microscope'], ['magnet', 'Horseshoe magnet'], ['lightbulb', 'Bright idea'], ['gear', 'Cog wheel'],
    ['telescope', 'Telescope'], ['molecule', 'Benzene ring'], ['prism', 'Prism + light'], ['magnifier', 'Magnifying glass'],
  ]],
  paintings: ['Art', [
    ['palette', 'Artist palette', 120, 110], ['framed-canvas', 'Framed canvas', 120, 110], ['paintbrush', 'Paintbrush', 80, 130],
    ['easel', 'Easel + canvas'], ['gold-frame', 'Ornate frame'], ['brush-jar', 'Brush jar'], ['swatch-strip', 'Colour swatches'],
    ['ink-quill', 'Ink pot + quill'], ['paint-splat', 'Paint splat'], ['spotlight-art', 'Gallery spotlight'],
    ['pencil', 'Charcoal pencil'], ['watercolour-blobs', 'Watercolour blobs'],
  ]],
  'flora-fauna': ['Flora & fauna', [
    ['leaf', 'Leaf', 110, 120], ['bird', 'Bird', 120, 100], ['paw', 'Paw print', 110, 110], ['flower', 'Flower', 110, 120],
    ['cat-face', 'Cat face'], ['dog-face', 'Dog face'], ['fish', 'Fish'], ['butterfly', 'Butterfly'], ['toadstool', 'Toadstool'],
    ['cactus', 'Cactus'], ['sunflower', 'Sunflower'], ['pine-tree', 'Pine tree'], ['snail', 'Snail'], ['ladybird', 'Ladybird'],
  ]],
  general: ['General', [
    ['starburst', 'Star burst'], ['new-badge', '"NEW!" badge'], ['speech-bubble', 'Speech bubble', 120, 110],
    ['arrow-banner', 'Arrow', 130, 80], ['heart', 'Heart', 120, 110], ['thumbs-up', 'Thumbs up'],
    ['lightning', 'Lightning bolt'], ['smiley-sun', 'Smiley sun'], ['rosette', 'Award rosette'], ['gift-box', 'Gift box'],
    ['target', 'Bullseye'], ['crown', 'Crown'], ['padlock', 'Padlock'], ['sparkle', 'Sparkle'],
  ]],
  'food-drink': ['Food & drink', [
    ['coffee-cup', 'Coffee cup'], ['hamburger', 'Hamburger', 120, 110], ['pizza-slice', 'Pizza slice', 120, 110],
    ['ice-cream-cone', 'Ice cream cone'], ['cupcake', 'Cupcake'], ['ring-donut', 'Ring donut'], ['taco', 'Taco', 120, 100],
    ['sushi-nigiri', 'Sushi nigiri', 120, 110], ['fried-egg', 'Fried egg'], ['beer-mug', 'Beer mug'],
    ['wine-glass', 'Wine glass'], ['cocktail-umbrella', 'Cocktail'], ['cherries', 'Cherries'], ['croissant', 'Croissant', 120, 110],
  ]],
  'sport-games': ['Sport & games', [
    ['soccer-ball', 'Football'], ['basketball', 'Basketball'], ['tennis-racket', 'Tennis racket'], ['trophy-cup', 'Trophy cup'],
    ['medal-ribbon', 'Medal'], ['dumbbell', 'Dumbbell'], ['dice-pair', 'Dice'], ['game-controller', 'Controller'],
    ['chess-knight', 'Chess knight'], ['dartboard', 'Dartboard'], ['bowling', 'Bowling'], ['skateboard', 'Skateboard'],
    ['baseball-bat', 'Baseball'], ['whistle', 'Whistle', 120, 110],
  ]],
  music: ['Music', [
    ['electric-guitar', 'Electric guitar', 120, 110], ['vinyl-record', 'Vinyl record'], ['headphones', 'Headphones', 120, 110],
    ['eighth-note', 'Eighth note'], ['cassette-tape', 'Cassette tape'], ['retro-microphone', 'Microphone'],
    ['piano-keys', 'Piano keys'], ['boombox', 'Boombox', 120, 110], ['trumpet', 'Trumpet', 120, 100],
    ['snare-drum', 'Snare drum', 120, 100], ['speaker-waves', 'Speaker'], ['treble-clef', 'Treble clef'],
  ]],
  'medical-anatomy': ['Medical & anatomy', [
    ['long-bone', 'Long bone'], ['vertebra', 'Vertebra'], ['knee-joint', 'Knee joint'], ['ribcage', 'Ribcage', 120, 110],
    ['skull-anatomical', 'Skull', 120, 116], ['stethoscope', 'Stethoscope', 120, 124], ['syringe', 'Syringe', 120, 110],
    ['pill-capsule', 'Pill capsule'], ['sticking-plaster', 'Plaster'], ['first-aid-cross', 'First aid'],
    ['brain', 'Brain', 120, 116], ['tooth', 'Tooth', 120, 116], ['plaster-cast', 'Plaster cast'], ['crutch', 'Crutch'],
  ]],
  space: ['Space', [
    ['rocket-launch', 'Lift-off'], ['ringed-planet', 'Saturn'], ['five-point-star', 'Star', 120, 118],
    ['crescent-moon', 'Crescent moon'], ['flying-saucer', 'UFO', 120, 116], ['astronaut-helmet', 'Helmet'],
    ['comet', 'Comet', 120, 116], ['shooting-star', 'Shooting star'], ['satellite', 'Satellite', 120, 96],
    ['friendly-alien', 'Alien', 120, 112], ['spiral-galaxy', 'Galaxy'], ['blazing-sun', 'Blazing sun'],
  ]],
  'weather-nature': ['Weather & nature', [
    ['sunny-rays', 'Sunshine'], ['fluffy-cloud', 'Cloud', 120, 96], ['rain-cloud', 'Rain cloud', 120, 100],
    ['snowflake', 'Snowflake'], ['rainbow-arc', 'Rainbow', 120, 104], ['lightning-cloud', 'Storm bolt', 120, 118],
    ['sunset-hill', 'Sunset'], ['snow-mountain', 'Mountain', 120, 112], ['ocean-wave', 'Wave'],
    ['campfire', 'Campfire', 120, 112], ['umbrella-rain', 'Umbrella', 120, 116], ['moon-stars', 'Night sky'],
    ['tornado', 'Tornado', 120, 112], ['autumn-leaf', 'Autumn leaf', 120, 116],
  ]],
  tech: ['Tech', [
    ['floppy-disk', 'Floppy disk'], ['crt-monitor', 'Computer'], ['smartphone', 'Smartphone'], ['wifi-signal', 'Wi-Fi'],
    ['robot-head', 'Robot', 120, 110], ['usb-stick', 'USB stick', 120, 110], ['microchip', 'Microchip'],
    ['gear-cog', 'Settings'], ['cloud', 'Cloud sync', 120, 110], ['battery', 'Battery'], ['camera-aperture', 'Camera lens'],
    ['joystick', 'Joystick'], ['satellite-dish', 'Satellite dish'], ['terminal', 'Terminal'],
  ]],
  'emotions-reactions': ['Emotions & reactions', [
    ['grin-face', 'Big grin'], ['sad-face', 'Sad face'], ['angry-face', 'Angry'], ['broken-heart', 'Broken heart'],
    ['star-struck', 'Star-struck'], ['surprised-face', 'Surprised'], ['thumbs-down', 'Thumbs down'], ['ok-hand', 'OK hand'],
    ['waving-hand', 'Waving hand'], ['peace-sign', 'Peace sign'], ['hundred-mark', 'Hundred'],
    ['laughing-tears', 'Laughing tears'], ['cool-shades', 'Cool shades'], ['sleepy-zzz', 'Sleepy face'],
  ]],
  transport: ['Transport', [
    ['classic-car', 'Classic car', 120, 100], ['double-decker-bus', 'Double-decker bus', 120, 108], ['bicycle', 'Bicycle', 120, 104],
    ['motorbike', 'Motorbike', 120, 104], ['steam-engine', 'Steam engine', 120, 108], ['tram', 'Tram', 120, 108],
    ['sailboat', 'Sailboat', 120, 110], ['helicopter', 'Helicopter', 120, 100], ['vintage-scooter', 'Vintage scooter', 120, 104],
    ['delivery-truck', 'Delivery truck', 120, 108], ['taxi-cab', 'Taxi', 120, 100], ['tractor', 'Tractor', 120, 108],
    ['submarine', 'Submarine', 120, 108], ['hot-rod', 'Hot rod', 120, 100],
  ]],
  history: ['History', [
    ['ancient-scroll', 'Scroll', 120, 128], ['hourglass', 'Hourglass'], ['sundial', 'Sundial'], ['royal-crown', 'Royal crown', 120, 112],
    ['sword-shield', 'Sword & shield', 120, 104], ['knight-helmet', 'Knight helmet', 120, 100], ['greek-amphora', 'Amphora'],
    ['ammonite-fossil', 'Ammonite'], ['gramophone', 'Gramophone', 120, 116], ['typewriter', 'Typewriter', 120, 100],
    ['quill-inkpot', 'Quill & ink', 120, 116], ['treasure-chest', 'Treasure chest', 120, 110],
  ]],
};
const MODULES = { travel, monuments, science, paintings, 'flora-fauna': floraFauna, general, 'food-drink': foodDrink, 'sport-games': sportGames, music, 'medical-anatomy': medical, space, 'weather-nature': weather, tech, 'emotions-reactions': emotions, transport, history };
const PALETTE = new Set(['#1c1a17', '#fbf3e0', '#f5e8cf', '#e4572e', '#f08a24', '#f4c145', '#2dab9a', '#3d7ea6', '#2b4257', '#e98ab0', '#5a9e57', '#9a6b3f', '#7a5ea6']);

test('finished sets: ids, names, view boxes and labels exactly as listed', () => {
  for (const [genre, [label, rows]] of Object.entries(EXPECTED)) {
    const set = MODULES[genre];
    assert.equal(set.genre, genre);
    assert.equal(set.label, label);
    assert.deepEqual(set.stickers.map((s) => [s.id, s.name, ...viewBoxOf(s.svg)]),
      rows.map(([id, name, w = 120, h = 120]) => [id, name, w, h]), genre);
  }
});

test('catalogue: sixteen sets in order, 211 unique stickers', () => {
  const order = ['travel', 'monuments', 'science', 'paintings', 'flora-fauna', 'general', 'food-drink', 'sport-games', 'music',
    'medical-anatomy', 'space', 'weather-nature', 'tech', 'emotions-reactions', 'transport', 'history'];
  assert.deepEqual(SETS.map((s) => s.genre), order);
  assert.deepEqual(Object.keys(EXPECTED).sort(), [...order].sort());
  const all = listStickers();
  assert.equal(all.length, 211);
  assert.equal(new Set(all.map((s) => s.id)).size, 211);
  assert.deepEqual(FORGE_LABELS, { 'emotions-reactions': 'Emotions' });
  assert.deepEqual(listStickers().find((s) => s.id === 'arrow-banner').viewBox, [130, 80]);
});

test('every built-in sticker is clean, sanitise-stable and uses only the palette', () => {
  for (const set of SETS) {
    for (const s of set.stickers) {
      assert.equal(assertClean(s.id, s.svg), true);
      assert.equal(sanitise(s.svg), s.svg, s.id);
      assert.match(s.svg, /^<svg viewBox="0 0 [\d.]+ [\d.]+" xmlns="http:\/\/www\.w3\.org\/2000\/svg" role="img">/);
      for (const c of s.svg.match(/#[0-9a-f]{3,8}\b/gi) || []) assert.ok(PALETTE.has(c), s.id + ' uses ' + c);
      assert.doesNotMatch(s.svg, /var\(|gradient|filter|<image|<style|style=/i, s.id);
    }
  }
});

test('listStickers: sets in order, genre and view box per entry, first id wins, blanks skipped', () => {
  const all = listStickers();
  assert.equal(all.length, SETS.reduce((n, s) => n + s.stickers.length, 0));
  assert.equal(new Set(all.map((s) => s.id)).size, all.length);
  assert.deepEqual(all.find((s) => s.id === 'globe-trotter').viewBox, [120, 120]);
  assert.deepEqual(Object.keys(all[0]), ['id', 'name', 'genre', 'viewBox', 'svg']);
  const got = listStickers([
    { genre: 'a', stickers: [{ id: 'x', name: 'X1', svg: '<svg viewBox="0 0 130 80">' }, { name: 'No id', svg: '' }] },
    { genre: 'b', stickers: [{ id: 'x', name: 'X2', svg: '' }, { id: 'y', name: 'Y', svg: '<svg>' }] },
  ]);
  assert.deepEqual(got.map((s) => [s.id, s.name, s.genre, s.viewBox]), [['x', 'X1', 'a', [130, 80]], ['y', 'Y', 'b', [120, 120]]]);
});

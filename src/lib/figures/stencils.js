// The built-in stencils: clean line shapes, each a list of polylines in a box of its own.
import { arc, polar, pt, ring } from './stencils/geometry.js';

const line = (...points) => points.map(([x, y]) => pt(x, y));

function star() {
  const points = [];
  for (let i = 0; i < 10; i++) points.push(polar(50, 50, i % 2 ? 18 : 46, -90 + 36 * i));
  return [[...points, points[0]]];
}

function heart() {
  return [[
    pt(50, 84), pt(12, 44),
    ...arc(31, 44, 19, 180, 360, 12).slice(1),
    ...arc(69, 44, 19, 180, 360, 12).slice(1),
    pt(50, 84),
  ]];
}

function sun() {
  const rays = [];
  for (let k = 0; k < 8; k++) rays.push([polar(50, 50, 28, 45 * k), polar(50, 50, 44, 45 * k)]);
  return [arc(50, 50, 20, 0, 360, 24), ...rays];
}

const stencil = (id, name, category, viewBox, strokes) => ({ id, name, category, viewBox, strokes });

const CATALOGUE = [
  stencil('arrow', 'Arrow', 'Generic', [120, 60], [line([6, 30], [114, 30]), line([92, 12], [114, 30], [92, 48])]),
  stencil('double-arrow', 'Double arrow', 'Generic', [120, 60], [
    line([6, 30], [114, 30]), line([28, 12], [6, 30], [28, 48]), line([92, 12], [114, 30], [92, 48]),
  ]),
  stencil('line', 'Line', 'Generic', [120, 20], [line([6, 10], [114, 10])]),
  stencil('circle', 'Circle', 'Generic', [100, 100], [arc(50, 50, 44, 0, 360, 36)]),
  stencil('square', 'Square', 'Generic', [100, 100], [ring([8, 8], [92, 8], [92, 92], [8, 92])]),
  stencil('brace', 'Curly brace', 'Generic', [40, 120], [
    line([32, 6], [18, 12], [18, 52], [6, 60], [18, 68], [18, 108], [32, 114]),
  ]),
  stencil('bracket', 'Bracket', 'Generic', [40, 120], [line([30, 6], [10, 6], [10, 114], [30, 114])]),
  stencil('plus-cross', 'Plus / cross', 'Generic', [80, 80], [line([40, 8], [40, 72]), line([8, 40], [72, 40])]),
  stencil('star', 'Star', 'Symbols', [100, 100], star()),
  stencil('heart', 'Heart', 'Symbols', [100, 92], heart()),
  stencil('sun', 'Sun', 'Symbols', [100, 100], sun()),
  stencil('speech-bubble', 'Speech bubble', 'Symbols', [120, 90], [
    ring([10, 8], [110, 8], [110, 58], [46, 58], [30, 80], [38, 58], [10, 58]),
  ]),
  stencil('bolt', 'Lightning bolt', 'Symbols', [60, 120], [ring([34, 6], [12, 64], [28, 64], [20, 114], [50, 50], [34, 50])]),
];

const copy = (s) => ({ ...s, viewBox: [...s.viewBox], strokes: s.strokes.map((p) => p.map(([x, y]) => [x, y])) });

// Fresh copies every time, so a caller that edits one never changes the catalogue.
export function listStencils() {
  return CATALOGUE.map(copy);
}

export function getStencil(id) {
  const s = CATALOGUE.find((c) => c.id === id);
  return s ? copy(s) : null;
}

// The palette thumbnail of a stencil or saved shape: inline SVG, one polyline per line.
import { cleanPolyline, shapeBox } from './place.js';

export function stencilThumbSvg(shape) {
  const [w, h] = shapeBox(shape);
  const lines = (Array.isArray(shape?.strokes) ? shape.strokes : [])
    .map((line) => cleanPolyline(line).map(([x, y]) => x + ',' + y).join(' '))
    .filter(Boolean)
    .map((points) => '<polyline points="' + points + '"/>');
  return '<svg viewBox="0 0 ' + w + ' ' + h + '" preserveAspectRatio="xMidYMid meet" fill="none" stroke="var(--ink)"'
    + ' stroke-width="3" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">' + lines.join('') + '</svg>';
}

// Shared pieces of the motion families: parameter coercion (every value that reaches the style
// element is a finite number in its range) and the style of an animated or still figure.
import { motionCss, svgWrap, viewBox } from './emit.js';
import { sanitise } from './svg.js';

export const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
export const isFiniteNum = (v) => typeof v === 'number' && Number.isFinite(v);

// A number parameter of a schema node: the value when finite, else the node's default, held in
// [minimum, maximum].
export function numberOf(value, node) {
  const v = isFiniteNum(value) ? value : node.default;
  return Math.min(Math.max(v, node.minimum), node.maximum);
}

export const fixed4 = (v) => v.toFixed(4);

// "none" is still; anything else, "draw" and a missing value included, moves.
export const moves = (opts) => (opts?.animate ?? 'motion') !== 'none';

// Keyframes with the reduced-motion stop, then the class rules, one per line.
export const animatedCss = (name, frames, rules) => [motionCss(name, frames), ...rules].join('\n');

// The still pose shown while the reader asks for reduced motion, for a family whose stopped
// animation would otherwise leave its subject at rest in a misleading state.
export const stillWhenReduced = (rule) => '@media (prefers-reduced-motion: reduce) { ' + rule + ' }';

export function figure(parts, w, h, css, motion) {
  return { svg: sanitise(svgWrap(parts, viewBox(w, h), css)), supportsDraw: false, motion };
}

// A number schema node with its range and description.
export const num = (def, minimum, maximum, description) => ({ type: 'number', default: def, minimum, maximum, description });

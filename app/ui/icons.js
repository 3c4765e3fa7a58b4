// Icons: symbols of the one sprite, drawn in the current text colour.
import { esc } from './esc.js';

export const SPRITE = '/icons-sprite.svg';
const ICON_NAME = /^[a-z0-9-]+$/;

export function tico(name, extraClass) {
  const extra = extraClass ? ' ' + esc(extraClass) : '';
  if (typeof name === 'string' && ICON_NAME.test(name)) {
    return '<svg class="tico' + extra + '" aria-hidden="true" focusable="false"><use href="' + SPRITE + '#ti-' + name + '"></use></svg>';
  }
  return '<span class="ic' + extra + '" aria-hidden="true">' + esc(name) + '</span>';
}

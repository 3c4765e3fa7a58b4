// Icons: symbols of the one sprite, drawn in the current text colour.
//
// The page carries the symbols it draws itself; any other symbol is copied into the page from the
// sprite on first use (the sprite is fetched once), so no icon makes the webview load the whole
// sprite document again.
import { esc } from './esc.js';

export const SPRITE = '/icons-sprite.svg';
const ICON_NAME = /^[a-z0-9-]+$/;

let _symbols = null;
const _wanted = new Set();

function loadSymbols() {
  if (!_symbols) {
    _symbols = fetch(SPRITE).then((r) => (r.ok ? r.text() : '')).then((text) => {
      const map = new Map();
      for (const m of text.matchAll(/<symbol id="ti-([a-z0-9-]+)"[\s\S]*?<\/symbol>/g)) map.set(m[1], m[0]);
      return map;
    }).catch(() => {
      _symbols = null;
      return new Map();
    });
  }
  return _symbols;
}

function ensureSymbol(name) {
  if (typeof document === 'undefined' || _wanted.has(name) || document.getElementById('ti-' + name)) return;
  _wanted.add(name);
  loadSymbols().then((map) => {
    const host = document.getElementById('ti-sprite');
    const symbol = map.get(name);
    if (host && symbol && !document.getElementById('ti-' + name)) host.insertAdjacentHTML('beforeend', symbol);
    else if (!symbol) _wanted.delete(name);
  });
}

export function tico(name, extraClass) {
  const extra = extraClass ? ' ' + esc(extraClass) : '';
  if (typeof name === 'string' && ICON_NAME.test(name)) {
    ensureSymbol(name);
    return '<svg class="tico' + extra + '" aria-hidden="true" focusable="false"><use href="#ti-' + name + '"></use></svg>';
  }
  return '<span class="ic' + extra + '" aria-hidden="true">' + esc(name) + '</span>';
}

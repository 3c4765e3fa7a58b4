// The blog theme picker: a radio group of theme cards with a roving tab stop, restyled by its host's variables.
import { BAKED_CATALOGUE, DEFAULT_THEME, hasTheme, pickerBodyHTML } from '../core/themeCatalogue.js';

export const PICKER_STYLE_ID = 'vytp-style';

const FONT = "var(--vytp-font,'Space Grotesk',ui-sans-serif,system-ui,sans-serif)";
const FAINT = 'var(--vytp-faint,#6f7e98)';
const LINE = 'var(--vytp-line,rgba(140,160,200,.16))';
const SURFACE = 'var(--vytp-surface,#0b1120)';
const INK = 'var(--vytp-ink,#f4f7fd)';
const ACC = 'var(--vytp-acc,#22d3ee)';
const MUT = 'var(--vytp-mut,#aebbd2)';

export const PICKER_CSS = `
.vytp{display:flex;flex-direction:column;gap:.85rem;font-family:${FONT};color:${INK}}
.vytp *{box-sizing:border-box}
.vytp-cat-h{display:flex;align-items:center;gap:8px;margin:0 0 .45rem;font:600 10.5px/1.2 ${FONT};letter-spacing:.1em;
  text-transform:uppercase;color:${FAINT}}
.vytp-cat-h::after{content:"";flex:1;height:1px;background:${LINE}}
.vytp-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(170px,1fr));gap:.5rem}
.vytp-card{display:flex;align-items:center;gap:10px;width:100%;min-width:0;min-height:58px;margin:0;padding:9px 10px;
  border:1.5px solid ${LINE};border-radius:12px;background:${SURFACE};color:${INK};font:inherit;text-align:left;cursor:pointer;
  -webkit-tap-highlight-color:transparent;transition:border-color .12s ease,box-shadow .12s ease}
.vytp-card:hover{border-color:${MUT}}
.vytp-card:focus{outline:none}
.vytp-card:focus-visible{border-color:${ACC};box-shadow:0 0 0 3px color-mix(in srgb,${ACC} 38%,transparent)}
.vytp-card.sel{border-color:${ACC};box-shadow:0 0 0 1px ${ACC},0 0 16px color-mix(in srgb,${ACC} 30%,transparent)}
.vytp-card.sel:focus-visible{box-shadow:0 0 0 3px color-mix(in srgb,${ACC} 45%,transparent),0 0 16px color-mix(in srgb,${ACC} 30%,transparent)}
.vytp-sw{position:relative;flex:none;width:44px;height:36px;border-radius:8px;box-shadow:inset 0 0 0 1px ${LINE}}
.vytp-dot{position:absolute;top:6px;left:6px;width:12px;height:12px;border-radius:50%}
.vytp-bar{position:absolute;left:6px;right:6px;bottom:6px;height:4px;border-radius:2px}
.vytp-tx{display:flex;flex-direction:column;gap:2px;min-width:0}
.vytp-nm{font-weight:600;font-size:14px;line-height:1.25;overflow-wrap:anywhere}
.vytp-card.sel .vytp-nm{color:${ACC}}
.vytp-ds{display:-webkit-box;-webkit-box-orient:vertical;-webkit-line-clamp:2;line-clamp:2;overflow:hidden;
  font-size:12px;line-height:1.35;color:${MUT}}
@media (prefers-reduced-motion:reduce){.vytp-card{transition:none}}
`;

const NEXT_KEYS = new Set(['ArrowRight', 'ArrowDown']);
const PREV_KEYS = new Set(['ArrowLeft', 'ArrowUp']);
// The listeners of the picker last mounted in each container, so a remount replaces them.
const mounted = new WeakMap();

function ensureStyle(doc) {
  if (doc.getElementById(PICKER_STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = PICKER_STYLE_ID;
  style.textContent = PICKER_CSS;
  (doc.head || doc.documentElement).appendChild(style);
}

// options: {catalogue, selected, onSelect(id)} -> {value, set(id)}, or null without a container in a document.
export function mountThemePicker(container, options = {}) {
  const doc = container?.ownerDocument;
  if (!doc || typeof container.querySelectorAll !== 'function') return null;
  const { selected, onSelect } = options;
  const catalogue = Array.isArray(options.catalogue?.themes) && options.catalogue.themes.length
    ? options.catalogue : BAKED_CATALOGUE;
  let current = hasTheme(catalogue, selected) ? selected
    : hasTheme(catalogue, DEFAULT_THEME) ? DEFAULT_THEME : catalogue.themes[0].id;

  ensureStyle(doc);
  container.classList.add('vytp');
  container.setAttribute('role', 'radiogroup');
  if (!container.hasAttribute('aria-label') && !container.hasAttribute('aria-labelledby')) {
    container.setAttribute('aria-label', 'Blog theme');
  }
  container.innerHTML = pickerBodyHTML(catalogue, current);

  const cards = () => [...container.querySelectorAll('.vytp-card')];

  function select(id, { focus = false } = {}) {
    if (!hasTheme(catalogue, id)) return;
    current = id;
    for (const card of cards()) {
      const on = card.dataset.theme === id;
      card.classList.toggle('sel', on);
      card.setAttribute('aria-checked', String(on));
      card.tabIndex = on ? 0 : -1;
      if (on && focus) card.focus();
    }
    if (typeof onSelect === 'function') onSelect(id);
  }

  const cardOf = (target) => {
    const card = target?.closest?.('.vytp-card');
    return card && container.contains(card) ? card : null;
  };

  function onClick(e) {
    const card = cardOf(e.target);
    if (card) select(card.dataset.theme);
  }

  function onKey(e) {
    const card = cardOf(e.target);
    if (!card || e.altKey || e.ctrlKey || e.metaKey) return;
    const list = cards();
    const at = list.indexOf(card);
    let to;
    if (NEXT_KEYS.has(e.key)) to = list[(at + 1) % list.length];
    else if (PREV_KEYS.has(e.key)) to = list[(at - 1 + list.length) % list.length];
    else if (e.key === 'Home') to = list[0];
    else if (e.key === 'End') to = list[list.length - 1];
    else if (e.key === ' ' || e.key === 'Enter') {
      e.preventDefault();
      select(card.dataset.theme);
      return;
    } else return;
    e.preventDefault();
    select(to.dataset.theme, { focus: true });
  }

  const previous = mounted.get(container);
  if (previous) {
    container.removeEventListener('click', previous.onClick);
    container.removeEventListener('keydown', previous.onKey);
  }
  container.addEventListener('click', onClick);
  container.addEventListener('keydown', onKey);
  mounted.set(container, { onClick, onKey });

  if (typeof onSelect === 'function') onSelect(current);

  return Object.freeze({
    get value() { return current; },
    set(id) { select(id); },
  });
}

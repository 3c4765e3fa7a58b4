// The editor bar's disclosure menus: one open at a time; arrow keys move through the items, Escape
// closes and hands focus back to the menu's button, Tab or a click elsewhere closes.

const shownItems = (menu) => [...menu.querySelectorAll('.ed-menu-list [role^="menuitem"]')]
  .filter((b) => !b.disabled && b.getClientRects().length);

export function makeBarMenus({ doc }) {
  function setOpen(menu, open) {
    menu.classList.toggle('open', open);
    menu.querySelector('.ed-menu-btn')?.setAttribute('aria-expanded', String(open));
  }

  function closeMenus(except) {
    let closed = false;
    for (const m of doc.querySelectorAll('.ed-menu.open')) {
      if (m === except) continue;
      setOpen(m, false);
      closed = true;
    }
    return closed;
  }

  // Escape: closes the open menu and puts focus back on its button.
  function escapeMenu() {
    const menu = doc.querySelector('.ed-menu.open');
    if (!menu) return false;
    setOpen(menu, false);
    menu.querySelector('.ed-menu-btn')?.focus();
    return true;
  }

  function openMenu(menu, focusAt) {
    closeMenus(menu);
    setOpen(menu, true);
    const items = shownItems(menu);
    if (focusAt != null && items.length) items[focusAt < 0 ? items.length - 1 : 0].focus();
  }

  function onListKey(menu, e) {
    const btn = menu.querySelector('.ed-menu-btn');
    const items = shownItems(menu);
    const at = items.indexOf(doc.activeElement);
    const move = { ArrowDown: 1, ArrowUp: -1 }[e.key];
    if (move && items.length) {
      e.preventDefault();
      items[(at + move + items.length) % items.length].focus();
    } else if (e.key === 'Home' || e.key === 'End') {
      e.preventDefault();
      items[e.key === 'Home' ? 0 : items.length - 1]?.focus();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      setOpen(menu, false);
      btn?.focus();
    } else if (e.key === 'Tab') {
      setOpen(menu, false);
    }
  }

  function wireMenu(menu) {
    const btn = menu.querySelector('.ed-menu-btn');
    btn.addEventListener('click', (e) => {
      if (menu.classList.contains('open')) setOpen(menu, false);
      // opened from the keyboard (no pointer position), focus goes to the first item
      else openMenu(menu, e.detail === 0 ? 0 : null);
    });
    btn.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
      e.preventDefault();
      openMenu(menu, e.key === 'ArrowDown' ? 0 : -1);
    });
    const list = menu.querySelector('.ed-menu-list');
    list?.addEventListener('keydown', (e) => onListKey(menu, e));
    menu.addEventListener('click', (e) => { if (e.target.closest('.ed-menu-list button')) closeMenus(); });
  }

  doc.addEventListener('click', (e) => { if (!e.target.closest?.('.ed-menu')) closeMenus(); });

  return { closeMenus, escapeMenu, wireMenu };
}

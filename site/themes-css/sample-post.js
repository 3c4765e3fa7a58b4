// The sample post follows {blogTheme: id} messages from its own origin.
import { ownOrigin, themeFromMessage } from './theme-message.js';

const origin = ownOrigin(window.location);
window.addEventListener('message', (event) => {
  const id = themeFromMessage(event, origin);
  if (id) document.documentElement.setAttribute('data-blog-theme', id);
});

// The header's theme menu and the phone row's menu button.
for (const b of document.querySelectorAll('.theme-menu-list [data-theme]')) {
  b.addEventListener('click', () => {
    document.documentElement.setAttribute('data-blog-theme', b.dataset.theme);
    for (const o of document.querySelectorAll('.theme-menu-list [data-theme]')) o.setAttribute('aria-pressed', String(o === b));
    b.closest('details')?.removeAttribute('open');
  });
}
const toggle = document.querySelector('.nav-toggle');
toggle?.addEventListener('click', () => {
  const open = toggle.getAttribute('aria-expanded') !== 'true';
  toggle.setAttribute('aria-expanded', String(open));
  toggle.closest('.site-header')?.classList.toggle('nav-open', open);
});
// Escape or a click elsewhere closes the theme menu.
const menu = document.querySelector('.theme-menu');
document.addEventListener('keydown', (e) => { if (e.key === 'Escape') menu?.removeAttribute('open'); });
document.addEventListener('click', (e) => { if (menu && !menu.contains(e.target)) menu.removeAttribute('open'); });

// The sample post follows {blogTheme: id} messages from its own origin.
import { ownOrigin, themeFromMessage } from './theme-message.js';

const origin = ownOrigin(window.location);
window.addEventListener('message', (event) => {
  const id = themeFromMessage(event, origin);
  if (id) document.documentElement.setAttribute('data-blog-theme', id);
});

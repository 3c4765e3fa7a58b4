// The Posts page's chunk: the list and its calendar over the same posts.
import { injectStyle } from '../lib/draw.js';
import { makePosts } from './posts.js';
import { CAL_CSS, makeCalendar } from './calendar.js';

export function mount(ctx) {
  const list = makePosts(ctx);
  injectStyle(ctx.doc, 'postsCalStyle', CAL_CSS);
  const calendar = makeCalendar(ctx, () => list.state.posts, list.editorFn);
  list.setOnDrawn(() => calendar.renderPostCalendar());
  return {
    ...list.exposed,
    setPostsView: calendar.setPostsView,
    renderPostCalendar: calendar.renderPostCalendar,
    newPostOnDay: calendar.newPostOnDay,
  };
}

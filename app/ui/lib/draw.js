// Stateless helpers a screen uses to put its markup and styles in the page.

export function injectStyle(doc, id, css) {
  if (doc.getElementById(id)) return;
  const style = doc.createElement('style');
  style.id = id;
  style.textContent = css;
  doc.head.appendChild(style);
}

// Puts the markup in place of the view's placeholder (or at its end), once; false when the view is missing.
export function drawView(doc, viewId, bodyId, markup) {
  if (doc.getElementById(bodyId)) return true;
  const view = doc.getElementById(viewId);
  if (!view) return false;
  const holder = doc.createElement('div');
  holder.innerHTML = markup.trim();
  const body = holder.firstElementChild;
  const placeholder = view.querySelector(':scope > .empty-state');
  if (placeholder) placeholder.replaceWith(body);
  else view.appendChild(body);
  return true;
}

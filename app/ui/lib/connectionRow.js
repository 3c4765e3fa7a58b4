// The Keys view's row "Connection": shown when the configuration seam exists.

export const CONNECTION_STATUS = 'Local-only (this device · bring your own keys)';

// The row element, or null when the page has none.
export function refreshConnectionRow(doc, win) {
  const row = doc.getElementById('connectionRow');
  if (!row) return null;
  row.hidden = !win.__studioConfig;
  const status = doc.getElementById('connectionStatus');
  if (status) status.textContent = CONNECTION_STATUS;
  return row;
}

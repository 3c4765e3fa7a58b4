// The shell's own wiring: navigation buttons, Home cards, the shell's Settings rows and footer.

import { refreshConnectionRow } from './lib/connectionRow.js';

export { CONNECTION_STATUS } from './lib/connectionRow.js';
export const LOCAL_BUILD = 'Vellumry · local build';

export const buildLabel = (stamp) => (stamp ? 'Vellumry ' + stamp : LOCAL_BUILD);

export function wireViews({ doc = document, win = window, shell, theme, legal, openSetup }) {
  const $ = (id) => doc.getElementById(id);
  const on = (el, fn) => el && el.addEventListener('click', fn);

  for (const b of doc.querySelectorAll('#nav [data-section]')) on(b, () => shell.goSection(b.dataset.section));
  for (const el of doc.querySelectorAll('[data-go-section]')) on(el, (e) => { e.preventDefault(); shell.goSection(el.dataset.goSection); });
  for (const el of doc.querySelectorAll('[data-go]')) on(el, (e) => { e.preventDefault(); shell.openView(el.dataset.go); });
  for (const el of doc.querySelectorAll('[data-action="darkroom"]')) on(el, (e) => { e.preventDefault(); shell.openDarkroom(); });
  for (const el of doc.querySelectorAll('[data-action="setup"]')) on(el, (e) => { e.preventDefault(); shell.goSetup(); });
  for (const el of doc.querySelectorAll('[data-legal]')) on(el, (e) => { e.preventDefault(); legal.openLegal(el.dataset.legal); });

  on($('editorBack'), () => shell.goSection(shell.editorSection()));
  for (const id of ['themeToggleMain', 'themeToggleEditor', 'themeToggleSettings']) on($(id), () => theme.toggleTheme());

  if (refreshConnectionRow(doc, win)) on($('connectionChange'), () => openSetup());
  const stamp = $('buildStamp');
  if (stamp) stamp.textContent = buildLabel(typeof win.__STUDIO_BUILD === 'string' ? win.__STUDIO_BUILD : '');
}

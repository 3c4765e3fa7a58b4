// The legal sheet: the privacy notice, the terms and the licences, copied from hidden page content.
import { trapFocus } from './layers.js';

const TITLES = { privacy: 'Privacy', terms: 'Terms of use', licences: 'Licences' };

export function makeLegal({ doc = document, win = window, layers }) {
  const $ = (id) => doc.getElementById(id);
  let wired = false;

  function wire() {
    if (wired) return;
    wired = true;
    $('legalScrim')?.addEventListener('click', closeLegal);
    $('legalClose')?.addEventListener('click', closeLegal);
    $('legalSheet')?.addEventListener('keydown', (e) => trapFocus($('legalSheet'), e));
  }

  function openLegal(kind) {
    const sheet = $('legalSheet');
    const body = $('legalBody');
    if (!sheet || !body) return;
    wire();
    const source = $('legal-' + kind);
    body.innerHTML = source ? source.innerHTML : '';
    $('legalTitle').textContent = TITLES[kind] || 'Vellumry';
    body.scrollTop = 0;
    sheet.setAttribute('aria-hidden', 'false');
    $('legalScrim')?.setAttribute('aria-hidden', 'false');
    if (!layers.isOpen(sheet)) layers.open(sheet, closeLegal);
    const focus = () => $('legalClose')?.focus();
    if (win.requestAnimationFrame) win.requestAnimationFrame(focus); else focus();
  }

  function closeLegal() {
    const sheet = $('legalSheet');
    if (!sheet || sheet.getAttribute('aria-hidden') === 'true') return;
    sheet.setAttribute('aria-hidden', 'true');
    $('legalScrim')?.setAttribute('aria-hidden', 'true');
    layers.remove(sheet);
  }

  return { openLegal, closeLegal };
}

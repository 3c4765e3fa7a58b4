// The editor bodies of heading, text, quote, divider, raw and table blocks, the bodies of blocks
// whose own editors come from other screens, and the layout controls image-like blocks share.
import { EMPTY_TEXT_PH, clampLevel, normaliseTable, safeMediaSrc } from '../model.js';

export const PLACEMENTS = [['standard', 'Standard'], ['wide', 'Wide'], ['left', 'Left'], ['right', 'Right']];
export const HEIGHTS = [['auto', 'Auto'], ['short', 'Short'], ['medium', 'Medium'], ['tall', 'Tall']];

export function makeEditors(ed) {
  const { h, win } = ed;
  const dirty = () => ed.markDirty();

  // Controls of an editor body built only while its card is in use: build() adds them and answers
  // the nodes it added, which hideControls takes away again.
  const lazy = new WeakMap();
  function later(el, build) {
    lazy.set(el, { build, nodes: null });
    return el;
  }
  function showControls(el) {
    const c = el && lazy.get(el);
    if (c && !c.nodes) c.nodes = c.build(el);
  }
  function hideControls(el) {
    const c = el && lazy.get(el);
    if (!c?.nodes) return;
    for (const n of c.nodes) n.remove();
    c.nodes = null;
  }

  // A labelled field; the control gets an id so the label names it.
  let fieldSeq = 0;
  function field(label, control, extra) {
    const id = 'bf' + ++fieldSeq;
    control.id = id;
    return h('div', { class: 'be-field' }, h('label', { for: id, text: label }), extra ? h('div', { class: 'be-row' }, control, extra) : control);
  }

  function textInput(block, key, { placeholder, cls, label, multiline } = {}) {
    const el = h(multiline ? 'textarea' : 'input', {
      class: cls || '', placeholder, 'aria-label': label, value: block[key] ?? '', spellcheck: 'true',
    });
    if (!multiline) el.type = 'text';
    el.addEventListener('input', () => { block[key] = el.value; dirty(); });
    return el;
  }

  // A row of pressed-state buttons writing one field.
  function choiceRow(label, options, current, onPick, cls = 'seg') {
    const group = h('div', { class: cls, role: 'group', 'aria-label': label });
    for (const [value, text] of options) {
      const b = h('button', { type: 'button', 'data-value': value, 'aria-pressed': String(value === current), class: value === current ? 'on' : '', text });
      b.addEventListener('click', () => {
        for (const x of group.children) {
          x.classList.toggle('on', x === b);
          x.setAttribute('aria-pressed', String(x === b));
        }
        onPick(value);
      });
      group.append(b);
    }
    return group;
  }

  function placementTiles(block, { figure = false } = {}) {
    const current = block.placement === 'wide' || block.placement === 'left' || block.placement === 'right' ? block.placement : 'standard';
    const row = choiceRow('Placement', PLACEMENTS, current, (v) => {
      block.placement = figure && v === 'standard' ? 'default' : v;
      dirty();
    }, 'place-tiles');
    for (const b of row.children) b.prepend(h('span', { class: 'pt-pic pt-' + b.dataset.value, 'aria-hidden': 'true' }, h('i'), h('b'), h('i')));
    return h('div', { class: 'be-field' }, h('span', { class: 'label', text: 'Placement' }), row);
  }

  function heightRow(block, label) {
    const current = ['short', 'medium', 'tall'].includes(block.heightCap) ? block.heightCap : 'auto';
    return h('div', { class: 'be-field' }, h('span', { class: 'label', text: label }), choiceRow(label, HEIGHTS, current, (v) => {
      if (v === 'auto') delete block.heightCap;
      else block.heightCap = v;
      dirty();
    }));
  }

  // Layout settings behind a disclosure the author opens: nothing moves on its own.
  const layout = (...kids) => h('details', { class: 'be-layout' }, h('summary', { text: 'Layout' }), h('div', { class: 'be-layout-in' }, kids));

  function edHeading(block) {
    const level = clampLevel(block.level);
    const input = h('input', {
      type: 'text', class: 'be-h-text h' + level, placeholder: block.ph || 'Heading text…', 'aria-label': 'Heading text',
      value: block.text ?? '', 'data-field': 'main',
    });
    input.addEventListener('input', () => { block.text = input.value; dirty(); });
    input.addEventListener('keydown', (e) => ed.headingKey(e, block));
    const levels = () => choiceRow('Heading level', [[2, 'H2'], [3, 'H3'], [4, 'H4']].map(([n, t]) => [String(n), t]), String(clampLevel(block.level)), (v) => {
      block.level = Number(v);
      input.className = 'be-h-text h' + v;
      dirty();
    }, 'seg be-levels');
    return later(h('div', { class: 'be-heading' }, input), (wrap) => {
      const row = levels();
      wrap.prepend(row);
      return [row];
    });
  }

  function edText(block) {
    return ed.editable(block, { tag: 'div', cls: 'be-ce', placeholder: EMPTY_TEXT_PH, label: 'Text' });
  }

  function edQuote(block) {
    const body = ed.editable(block, { tag: 'blockquote', cls: 'be-quote-ce', placeholder: 'Quote text…', label: 'Quote text' });
    const cite = textInput(block, 'cite', { placeholder: '— Source (optional)', cls: 'be-quote-cite', label: 'Quote source' });
    const out = h('div', { class: 'be-quote' }, body, cite);
    if (typeof win.openQuoteLibrary !== 'function') return out;
    return later(out, (wrap) => {
      const browse = h('button', {
        type: 'button', class: 'be-chipbtn be-qlib', title: 'Browse a curated library of quotes',
        onclick: () => win.openQuoteLibrary(block.id),
      }, h('span', { 'aria-hidden': 'true', text: '❝' }), ' Browse library');
      wrap.append(browse);
      return [browse];
    });
  }

  const edDivider = () => h('div', { class: 'be-divider' }, h('hr'));

  function edRaw(block) {
    const ta = textInput(block, 'content', { placeholder: 'Raw HTML / markdown…', cls: 'be-raw', label: 'Raw HTML or markdown', multiline: true });
    ta.setAttribute('data-field', 'main');
    ta.setAttribute('spellcheck', 'false');
    ta.rows = Math.min(16, Math.max(3, String(block.content ?? '').split('\n').length));
    return ta;
  }

  function edTable(block) {
    normaliseTable(block);
    const again = () => { dirty(); ed.rerenderBlock(block); };
    const cols = block.header.length;
    const cell = (value, onInput, label, placeholder) => {
      const el = h('input', { type: 'text', value, 'aria-label': label, placeholder });
      el.addEventListener('input', () => onInput(el.value));
      return el;
    };
    const headRow = h('tr', {}, block.header.map((v, c) => h('th', {},
      h('div', { class: 'tc' },
        cell(v, (x) => { block.header[c] = x; dirty(); }, 'Header, column ' + (c + 1), 'Column ' + (c + 1)),
        h('button', {
          type: 'button', class: 'tx', title: 'Remove column', 'aria-label': 'Remove column ' + (c + 1), disabled: cols <= 1, text: '✕',
          onclick: () => { block.header.splice(c, 1); for (const r of block.rows) r.splice(c, 1); again(); },
        })))), h('th', { class: 'tx-col', 'aria-hidden': 'true' }));
    const bodyRows = block.rows.map((row, r) => h('tr', {}, row.map((v, c) => h('td', {},
      cell(v, (x) => { block.rows[r][c] = x; dirty(); }, 'Row ' + (r + 1) + ', column ' + (c + 1)))),
    h('td', { class: 'tx-col' }, h('button', {
      type: 'button', class: 'tx', title: 'Remove row', 'aria-label': 'Remove row ' + (r + 1), disabled: block.rows.length <= 1, text: '✕',
      onclick: () => { block.rows.splice(r, 1); again(); },
    }))));
    const first = headRow.querySelector('input');
    if (first) first.setAttribute('data-field', 'main');
    return h('div', { class: 'be-table' },
      h('div', { class: 'be-table-scroll' }, h('table', {}, h('thead', {}, headRow), h('tbody', {}, bodyRows))),
      h('div', { class: 'be-table-acts' },
        h('button', { type: 'button', class: 'be-chipbtn', onclick: () => { block.rows.push(Array(block.header.length).fill('')); again(); } }, ed.icon?.('plus'), ' Row'),
        h('button', {
          type: 'button', class: 'be-chipbtn',
          onclick: () => { block.header.push('Column ' + (block.header.length + 1)); for (const r of block.rows) r.push(''); again(); },
        }, ed.icon?.('plus'), ' Col')));
  }

  // Blocks whose editors belong to other screens: what they hold, or an empty state.
  function emptyState(icon, title, line) {
    return h('div', { class: 'be-empty' }, ed.icon(icon), h('b', { text: title }), h('span', { class: 'sub', text: line }));
  }

  function edVideo(block) {
    const url = safeMediaSrc(block.url);
    if (!url) return emptyState('video', 'No video yet', 'This block publishes nothing until a clip from your video storage is added.');
    return h('figure', { class: 'be-media' },
      h('video', { controls: true, playsinline: true, preload: 'metadata', src: url, poster: safeMediaSrc(block.poster) || null }),
      block.caption ? h('figcaption', { text: block.caption }) : null);
  }

  function edPlayground(block) {
    const parts = [['HTML', block.html], ['CSS', block.css], ['Script', block.js]].filter(([, v]) => String(v ?? '').trim());
    if (!parts.length) return emptyState('terminal-2', 'Empty interactive', 'This block publishes nothing until it holds code.');
    return h('div', { class: 'be-later' }, ed.icon('terminal-2'), h('span', {
      text: 'Interactive code · ' + parts.map(([k, v]) => k + ' ' + String(v).split('\n').length + ' line' + (String(v).split('\n').length === 1 ? '' : 's')).join(' · '),
    }));
  }

  function edFigure(block) {
    if (typeof block.svg !== 'string' || !block.svg.trim()) {
      return emptyState('chart-dots', 'Empty figure', 'This block publishes nothing until it holds a drawing or diagram.');
    }
    // shown as a picture, in which no script of the figure can run
    const src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(block.svg);
    return h('figure', { class: 'be-media be-figure' }, h('img', { src, alt: block.alt || '' }), block.caption ? h('figcaption', { text: block.caption }) : null);
  }

  const edUnknown = (block) => h('div', { class: 'be-unknown', text: '[' + String(block?.type) + ' block]' });

  return { later, showControls, hideControls, field, textInput, choiceRow, placementTiles, heightRow, layout, edHeading, edText, edQuote, edDivider, edRaw, edTable, edVideo, edPlayground, edFigure, edUnknown };
}

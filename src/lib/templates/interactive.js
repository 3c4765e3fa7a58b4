// Starter template: a post built around a playground.
const STAGE_HTML = [
  '<div class="pg-stage">Replace this with your interactive — an SVG, a canvas, or a few controls.</div>',
  '<div class="pg-controls">',
  '  <label for="pg-input">Value</label>',
  '  <input id="pg-input" type="range" min="0" max="100" value="50">',
  '  <output id="pg-output" for="pg-input">50</output>',
  '</div>',
].join('\n');

const STAGE_JS = [
  '// Runs after each view transition: copy the slider\'s value into the output on every input.',
  "const input = document.getElementById('pg-input');",
  "const output = document.getElementById('pg-output');",
  'if (input && output) {',
  "  input.addEventListener('input', () => { output.textContent = input.value; });",
  '}',
].join('\n');

export default {
  id: 'interactive',
  name: 'Interactive',
  description: 'A post built around a playground — intro, the interactive itself, and an explainer.',
  doc: {
    version: 1,
    blocks: [
      { id: 't1', type: 'text', html: 'Set up what the reader is about to play with, and what it is meant to show. One or two sentences.' },
      { id: 't2', type: 'playground', placement: 'standard', html: STAGE_HTML, css: '', js: STAGE_JS },
      { id: 't3', type: 'text', html: 'Explain the point the playground makes, or tell the reader how to drive it. Keep it short — the interactive is doing the heavy lifting.' },
    ],
  },
};

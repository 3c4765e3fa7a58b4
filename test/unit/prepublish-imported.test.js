// The pre-publish check over posts opened from a published body without a block file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import { usePurify } from '../../src/lib/sanitise.js';
import { rawDocFromMarkdown } from '../../src/lib/blocks/markdown.js';
import { checkDoc } from '../../src/lib/prepublish.js';

usePurify(createDOMPurify(new JSDOM('').window));

const META = { title: 'Imported', description: 'From the old blog', tags: ['notes'] };
const warningsOf = (blocks) => checkDoc({ doc: { version: 1, blocks }, meta: META }).warnings.map((w) => w.message);
const NO_BODY = 'The post has no body text.';

const BODY = [
  'Notes from the **conference**, with the demo code:',
  '',
  '<script src="https://gist.github.com/ada/1a2b3c.js"></script>',
  '',
  '<script src="https://gist.github.com/ada/4d5e6f.js?file=run.rb"></script>',
  '',
  '<iframe src="https://codepen.io/ada/embed/xyz" height="300"></iframe>',
  '',
  'And a closing line.',
].join('\n');

test('text inside raw blocks is body text; markup alone is not', () => {
  assert.ok(!warningsOf(rawDocFromMarkdown(BODY).blocks).includes(NO_BODY));
  const cases = [
    ['<p>Words &amp; more</p>', false],
    ['<hr>\n<!-- more -->', true],
    ['<p>&nbsp;</p><style>p { color: red }</style>', true],
  ];
  for (const [content, warns] of cases) {
    assert.equal(warningsOf([{ type: 'raw', content }]).includes(NO_BODY), warns, content);
  }
});

test('an edited imported block names the scripts and frames publishing will drop', () => {
  const [block] = rawDocFromMarkdown(BODY).blocks;
  assert.doesNotMatch(block.content, /<script|<iframe/, 'the editor holds the sanitised markup');
  assert.deepEqual(warningsOf([block]).filter((m) => /removed/.test(m)), [], 'unedited, the body is published as written');

  const edited = { ...block, content: block.content.replace('closing line', 'last line') };
  assert.deepEqual(warningsOf([edited]).filter((m) => /removed/.test(m)), [
    '2 scripts and 1 frame from gist.github.com and codepen.io will be removed: the edited block no longer holds them.',
  ]);
  const one = rawDocFromMarkdown('Intro\n\n<script>track()</script>').blocks[0];
  assert.deepEqual(warningsOf([{ ...one, content: one.content + '\n<p>More</p>' }]).filter((m) => /removed/.test(m)), [
    '1 script will be removed: the edited block no longer holds it.',
  ]);
});

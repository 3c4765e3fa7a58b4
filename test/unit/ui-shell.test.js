import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom } from '../support/ui-dom.js';
import { makeShell, SECTIONS, sectionOf } from '../../app/ui/shell.js';
import { wireViews, buildLabel } from '../../app/ui/views.js';

async function setup(t, { loaders = {}, startDarkroom } = {}) {
  const { win, doc, close } = await pageDom();
  t.after(close);
  win.scrollTo = () => {};
  const calls = [];
  const hooks = { onEditorClosed: (token) => calls.push(['closed', token]), onEditorVisibility: (on) => calls.push(['editor', on]) };
  const shell = makeShell({ doc, win, loaders: (name) => loaders[name], hooks, startDarkroom });
  const $ = (id) => doc.getElementById(id);
  const pills = () => [...doc.querySelectorAll('#subnav .pill')].map((b) => (b.classList.contains('on') ? '*' : '') + b.textContent);
  const lit = () => [...doc.querySelectorAll('#nav [data-section].on')].map((b) => b.dataset.section);
  const shown = () => [...doc.querySelectorAll('#app section.view.on')].map((s) => s.id);
  return { win, doc, shell, calls, $, pills, lit, shown };
}

test('every view of the section map exists in the page, and the extra views map to their sections', async (t) => {
  const { doc } = await setup(t);
  for (const s of SECTIONS) for (const v of s.views) assert.ok(doc.getElementById('v-' + v.view), v.view);
  assert.ok(doc.getElementById('v-drafts') && doc.getElementById('v-setup') && doc.getElementById('v-editor'));
  assert.equal(sectionOf('drafts'), 'posts');
  assert.equal(sectionOf('setup'), 'home');
  assert.equal(sectionOf('editor', 'write'), 'write');
  assert.equal(sectionOf('nowhere'), null);
  assert.deepEqual([...doc.querySelectorAll('#nav [data-section]')].map((b) => b.dataset.section), SECTIONS.map((s) => s.id));
});

test('goSection "media" opens the photo uploader view once, with Darkroom, Library and Video pills', async (t) => {
  let started = 0;
  const ran = [];
  const { shell, $, pills, lit, shown } = await setup(t, {
    startDarkroom: () => { started += 1; },
    loaders: { initLibrary: () => ran.push('initLibrary') },
  });
  shell.goSection('media');
  assert.equal(started, 1);
  assert.deepEqual(shown(), ['v-darkroom']);
  assert.deepEqual(pills(), ['*Darkroom', 'Library', 'Video']);
  assert.deepEqual(lit(), ['media']);
  assert.equal($('topbar').hidden, false);
  $('subnav').querySelector('[data-subv="library"]').click();
  assert.deepEqual(shown(), ['v-library']);
  assert.deepEqual(ran, ['initLibrary']);
  $('subnav').querySelector('[data-subv="video"]').click();
  assert.deepEqual(shown(), ['v-video'], 'a missing loader is skipped');
  $('subnav').querySelector('[data-subv="darkroom"]').click();
  assert.equal(started, 2);
});

test('go "drafts" lights Posts with no pills; go "setup" lights Home; single-view sections keep an empty row', async (t) => {
  const { shell, $, pills, lit, shown } = await setup(t);
  shell.go('drafts');
  assert.deepEqual(lit(), ['posts']);
  assert.deepEqual(pills(), []);
  assert.deepEqual(shown(), ['v-drafts']);
  shell.go('setup');
  assert.deepEqual(lit(), ['home']);
  assert.equal($('topbar').hidden, false);
  shell.goSection('posts');
  assert.deepEqual(pills(), []);
  assert.equal(shell.currentView(), 'posts');
});

test('the top bar hides in the editor and for an unknown view; leaving the editor issues a new post token', async (t) => {
  const { shell, doc, $, calls, lit } = await setup(t);
  shell.go('posts');
  const first = shell.postToken();
  shell.go('settings');
  assert.equal(shell.postToken(), first, 'view to view keeps the token');
  shell.setEditorSection('write');
  shell.go('editor');
  assert.equal($('topbar').hidden, true);
  assert.equal($('subnav').innerHTML, '');
  assert.equal($('app').style.display, 'none');
  assert.ok($('v-editor').classList.contains('on'));
  assert.ok(doc.body.classList.contains('editor-open'));
  assert.deepEqual(lit(), ['write']);
  assert.equal(shell.currentView(), 'editor');
  shell.go('getting-started');
  assert.equal(shell.postToken(), first + 1);
  assert.deepEqual(calls.filter((c) => c[0] === 'closed'), [['closed', first + 1]]);
  assert.equal($('app').style.display, 'block');
  assert.ok(!doc.body.classList.contains('editor-open'));
  shell.go('no-such-view');
  assert.equal($('topbar').hidden, true);
  assert.deepEqual(lit(), []);
});

test('the Compose pill switches view without a loader; unknown sections do nothing', async (t) => {
  const ran = [];
  const { shell, $, shown } = await setup(t, {
    loaders: { initShareReview: () => ran.push('review'), loadQueue: () => ran.push('queue') },
  });
  shell.goSection('share');
  assert.deepEqual(ran, ['review']);
  $('subnav').querySelector('[data-subv="compose"]').click();
  assert.deepEqual(shown(), ['v-compose']);
  assert.deepEqual(ran, ['review']);
  shell.goSection('nope');
  assert.deepEqual(shown(), ['v-compose']);
});

test('a loader that throws or rejects never stops navigation', async (t) => {
  const { shell, shown } = await setup(t, {
    loaders: { enterNewPost: () => { throw new Error('x'); }, loadPosts: () => Promise.reject(new Error('y')) },
  });
  assert.doesNotThrow(() => shell.goSection('write'));
  assert.deepEqual(shown(), ['v-newpost']);
  shell.goSection('posts');
  assert.deepEqual(shown(), ['v-posts']);
});

test('views: nav buttons, Home cards, Settings rows and the build stamp', async (t) => {
  const { win, doc, shell, $, shown } = await setup(t, { startDarkroom: () => {} });
  let setupOpened = 0;
  let toggled = 0;
  const legalOpened = [];
  win.__studioConfig = {};
  win.__STUDIO_BUILD = '';
  wireViews({ doc, win, shell, theme: { toggleTheme: () => { toggled += 1; } }, legal: { openLegal: (k) => legalOpened.push(k) }, openSetup: () => { setupOpened += 1; } });
  doc.querySelector('#nav [data-section="share"]').click();
  assert.deepEqual(shown(), ['v-review']);
  doc.querySelector('.home-card[data-go-section="write"]').click();
  assert.deepEqual(shown(), ['v-newpost']);
  doc.querySelector('.home-card[data-action="darkroom"]').click();
  assert.deepEqual(shown(), ['v-darkroom']);
  doc.querySelector('#v-getting-started [data-action="setup"]').click();
  assert.deepEqual(shown(), ['v-setup']);
  assert.equal($('buildStamp').textContent, 'Vellumry · local build');
  assert.equal($('connectionRow').hidden, false);
  assert.equal($('connectionStatus').textContent, 'Local-only (this device · bring your own keys)');
  $('connectionChange').click();
  assert.equal(setupOpened, 1);
  $('themeToggleSettings').click();
  $('themeToggleMain').click();
  assert.equal(toggled, 2);
  doc.querySelector('[data-legal="terms"]').click();
  assert.deepEqual(legalOpened, ['terms']);
  assert.equal(buildLabel('2026.05.01'), 'Vellumry 2026.05.01');
});

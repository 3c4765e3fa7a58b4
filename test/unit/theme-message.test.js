import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ownOrigin, themeFromMessage } from '../../site/themes-css/theme-message.js';

const loc = (href) => {
  const u = new URL(href);
  return { origin: u.origin, protocol: u.protocol, host: u.host };
};

test('the page origin of a custom scheme is its scheme and host, never the opaque "null"', () => {
  // the URL rule makes a non-special scheme's origin opaque
  assert.equal(new URL('vellumry://localhost/themes-css/sample-post.html').origin, 'null');
  assert.equal(ownOrigin(loc('vellumry://localhost/themes-css/sample-post.html')), 'vellumry://localhost');
  assert.equal(ownOrigin({ origin: 'vellumry://localhost', protocol: 'vellumry:', host: 'localhost' }), 'vellumry://localhost');
  assert.equal(ownOrigin(loc('http://vellumry.localhost/themes')), 'http://vellumry.localhost');
  assert.equal(ownOrigin(loc('https://vellumry.app/themes')), 'https://vellumry.app');
  // nothing to name an origin by: stays opaque
  assert.equal(ownOrigin({ origin: 'null', protocol: 'data:', host: '' }), 'null');
  assert.equal(ownOrigin(undefined), 'null');
});

test('a theme message is honoured only from the own origin with a lower-case hyphenated id', () => {
  const own = 'vellumry://localhost';
  const cases = [
    [{ origin: own, data: { blogTheme: 'kiosk' } }, own, 'kiosk'],
    [{ origin: own, data: { blogTheme: 'field-atlas' } }, own, 'field-atlas'],
    [{ origin: own, data: { blogTheme: 'sepia' } }, own, 'sepia'],
    [{ origin: own, data: { blogTheme: 'Kiosk' } }, own, null],
    [{ origin: own, data: { blogTheme: 'kiosk1' } }, own, null],
    [{ origin: own, data: { blogTheme: '' } }, own, null],
    [{ origin: own, data: { blogTheme: 'kiosk"] *' } }, own, null],
    [{ origin: own, data: 'kiosk' }, own, null],
    [{ origin: own, data: null }, own, null],
    [{ origin: 'https://evil.example', data: { blogTheme: 'kiosk' } }, own, null],
    [{ origin: 'vellumry://localhost.evil', data: { blogTheme: 'kiosk' } }, own, null],
    // a sandboxed frame reports "null"; a page whose own origin is opaque trusts nobody
    [{ origin: 'null', data: { blogTheme: 'kiosk' } }, 'null', null],
    [{ origin: 'null', data: { blogTheme: 'kiosk' } }, own, null],
  ];
  for (const [event, origin, want] of cases) assert.equal(themeFromMessage(event, origin), want, JSON.stringify(event));
});

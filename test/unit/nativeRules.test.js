import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  isNativeOrigin, externalUrlToOpen, viewportContentFor, DEFAULT_VIEWPORT,
} from '../../src/lib/nativeLinks.js';
import {
  MIME_EXT, FILTER_LABELS, downloadUrlKind, mimeFromDataUrl, decodeDataUrl, extensionForMime,
  deriveDownloadFilename, dialogFiltersFor,
} from '../../src/lib/nativeSave.js';

const loc = (href) => {
  const u = new URL(href);
  return { href, protocol: u.protocol, hostname: u.hostname, origin: u.origin };
};
const NATIVE = loc('vellumry://localhost/app/index.html');
const WEB = loc('https://vellumry.app/app/index.html');

test('isNativeOrigin', () => {
  const cases = [
    [NATIVE, true],
    [loc('VELLUMRY://localhost/app/'), true],
    [loc('http://vellumry.localhost/app/index.html'), true],
    [loc('https://VELLUMRY.localhost/'), true],
    [loc('http://main.vellumry.localhost/'), true],
    [loc('http://localhost:8080/app/'), false],
    [loc('http://notvellumry.localhost/'), false],
    [loc('http://vellumry.localhost.example.com/'), false],
    [WEB, false],
    [{ protocol: 'vellumry:' }, true],
    [{}, false],
    [null, false],
    [undefined, false],
  ];
  for (const [l, want] of cases) assert.equal(isNativeOrigin(l), want, JSON.stringify(l));
});

test('externalUrlToOpen', () => {
  const http = loc('http://vellumry.localhost/app/index.html');
  const cases = [
    ['https://example.com/a?b=1#c', NATIVE, 'https://example.com/a?b=1#c'],
    ['http://example.com', NATIVE, 'http://example.com/'],
    ['/app', NATIVE, null],
    ['posts', NATIVE, null],
    ['/app', http, null],
    ['http://vellumry.localhost/other', http, null],
    ['//example.com/x', http, 'http://example.com/x'],
    ['https://vellumry.localhost/x', http, 'https://vellumry.localhost/x'],
    ['mailto:a@b.c', NATIVE, null],
    ['tel:+441234', NATIVE, null],
    ['blob:vellumry://localhost/1234', NATIVE, null],
    ['data:text/plain,hi', NATIVE, null],
    ['javascript:alert(1)', NATIVE, null],
    ['http://[bad', NATIVE, null],
    [new URL('https://example.com/u'), NATIVE, 'https://example.com/u'],
    [null, NATIVE, null],
    [undefined, NATIVE, null],
    ['https://example.com', null, null],
    ['https://vellumry.app/app/x', WEB, null],
  ];
  for (const [href, l, want] of cases) assert.equal(externalUrlToOpen(href, l), want, String(href));
});

test('externalUrlToOpen takes the location origin when the page address is missing', () => {
  const odd = { protocol: 'vellumry:', hostname: 'localhost', origin: 'https://example.com' };
  assert.equal(externalUrlToOpen('https://example.com/x', odd), null);
  assert.equal(externalUrlToOpen('https://other.example/x', odd), 'https://other.example/x');
});

test('viewportContentFor', () => {
  const LOCKED = DEFAULT_VIEWPORT + ', maximum-scale=1, user-scalable=no';
  const cases = [
    [NATIVE, DEFAULT_VIEWPORT, LOCKED],
    [NATIVE, '', LOCKED],
    [NATIVE, undefined, LOCKED],
    [WEB, DEFAULT_VIEWPORT, DEFAULT_VIEWPORT],
    [WEB, '', DEFAULT_VIEWPORT],
    [null, 'width=320', 'width=320'],
    [NATIVE, 'width=device-width, user-scalable = NO', 'width=device-width, user-scalable = NO'],
    [NATIVE, 'user-scalable=no', 'user-scalable=no'],
    [NATIVE, 'width=device-width, user-scalable=yes', 'width=device-width, user-scalable=yes, maximum-scale=1, user-scalable=no'],
  ];
  for (const [l, base, want] of cases) assert.equal(viewportContentFor(l, base), want, String(base));
});

test('media type and label tables', () => {
  assert.equal(Object.keys(MIME_EXT).length, 23);
  assert.equal(Object.keys(FILTER_LABELS).length, 21);
  assert.equal(FILTER_LABELS.weba, undefined);
  // every extension but "weba" has a label
  for (const ext of new Set(Object.values(MIME_EXT))) if (ext !== 'weba') assert.ok(FILTER_LABELS[ext], ext);
});

test('downloadUrlKind and mimeFromDataUrl', () => {
  const cases = [
    ['blob:vellumry://localhost/abc', 'blob', ''],
    ['BLOB:x', 'blob', ''],
    ['data:image/png;base64,AAAA', 'data', 'image/png'],
    ['DATA: Image/PNG ,xx', 'data', 'image/png'],
    ['data:,hello', 'data', ''],
    ['data:text/plain', 'data', 'text/plain'],
    ['https://example.com/a.png', null, ''],
    ['/app/x', null, ''],
    ['', null, ''],
    [42, null, ''],
    [null, null, ''],
  ];
  for (const [url, kind, mime] of cases) {
    assert.equal(downloadUrlKind(url), kind, String(url));
    assert.equal(mimeFromDataUrl(url), mime, String(url));
  }
});

test('decodeDataUrl', () => {
  const text = (s) => Array.from(new TextEncoder().encode(s));
  const cases = [
    ['data:image/png;base64,iVBORw0K', 'image/png', [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]],
    ['data:text/plain;charset=utf-8;base64,aGk=', 'text/plain', text('hi')],
    ['data:text/plain;BASE64;x=y,aGk=', 'text/plain', text('hi')],
    ['data:base64,aGk=', 'base64', text('hi')],
    ['data:;base64,aG\n k=', '', text('hi')],
    ['DATA:Text/Markdown,%23%20T%C3%ADtulo%0A', 'text/markdown', text('# Título\n')],
    ['data:text/plain,caf\u00e9', 'text/plain', text('café')],
    ['data:application/octet-stream,%FF%00%80', 'application/octet-stream', [0xff, 0x00, 0x80]],
    ['data:,', '', []],
    ['data:text/plain,a,b', 'text/plain', text('a,b')],
  ];
  for (const [url, mime, bytes] of cases) {
    const got = decodeDataUrl(url);
    assert.ok(got, url);
    assert.equal(got.mime, mime, url);
    assert.deepEqual(Array.from(got.bytes), bytes, url);
  }
  for (const bad of ['data:text/plain', 'data:;base64,@@@', 'data:text/plain,100%', 'data:,%G1', 'blob:x,1', 'x', null, 7]) {
    assert.equal(decodeDataUrl(bad), null, String(bad));
  }
});

test('extensionForMime', () => {
  const cases = [
    ['image/png', 'png'], [' IMAGE/JPEG ', 'jpg'], ['image/jpg', 'jpg'], ['audio/webm', 'weba'],
    ['image/svg+xml', 'svg'], ['application/x-unknown', ''], ['', ''], ['constructor', ''], ['__proto__', ''],
    [null, ''], [undefined, ''], [{}, ''],
  ];
  for (const [mime, want] of cases) assert.equal(extensionForMime(mime), want, String(mime));
});

test('deriveDownloadFilename', () => {
  const cases = [
    ['card.png', 'image/png', 'download', 'card.png'],
    ['../notes/a.md', 'text/markdown', 'download', '_notes_a.md'],
    ['..\\\\x//y\\z.txt', '', 'download', '_x_y_z.txt'],
    ['', 'image/png', 'download', 'download.png'],
    ['', 'application/x-thing', 'download', 'download'],
    [undefined, 'image/png', 'download', 'download.png'],
    ['   ', '', '  base  ', 'base'],
    ['', '', '', 'download'],
    ['', '', null, 'download'],
    ['archive.tar.gz', 'application/zip', 'download', 'archive.tar.gz'],
    ['report.extension1', 'application/pdf', 'download', 'report.extension1.pdf'],
    ['report.abcdefgh', 'application/pdf', 'download', 'report.abcdefgh'],
    ['clip', 'audio/webm', 'download', 'clip.weba'],
    ['clip', 'Audio/WebM', 'download', 'clip.weba'],
    ['...', 'text/plain', 'download', 'download.txt'],
    ['  .hidden  ', '', 'download', 'hidden'],
    ['notes.', 'text/plain', 'download', 'notes..txt'],
    ['photo.JPG', 'image/png', 'download', 'photo.JPG'],
    ['a b.c d', 'text/css', 'download', 'a b.c d.css'],
  ];
  for (const [attr, mime, base, want] of cases) assert.equal(deriveDownloadFilename(attr, mime, base), want, String(attr));
});

test('dialogFiltersFor', () => {
  const cases = [
    ['card.png', [{ name: 'PNG image', extensions: ['png'] }]],
    ['clip.weba', [{ name: 'WEBA file', extensions: ['weba'] }]],
    ['photo.JPEG', [{ name: 'JPEG image', extensions: ['jpeg'] }]],
    ['archive.tar.gz', [{ name: 'GZ file', extensions: ['gz'] }]],
    ['drafts.json', [{ name: 'JSON file', extensions: ['json'] }]],
    ['x.valueOf', [{ name: 'VALUEOF file', extensions: ['valueof'] }]],
    ['download', []],
    ['report.extension1', []],
    ['notes.', []],
    ['', []],
    [null, []],
  ];
  for (const [name, want] of cases) assert.deepEqual(dialogFiltersFor(name), want, String(name));
});

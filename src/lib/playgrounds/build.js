// One widget instance from a family: the family's build, the frame, the accent and the script wrapper.
import { widgetId, idHash } from './ids.js';
import { frameParams, frameWrap } from './frame.js';
import { applyAccent } from './accent.js';

const text = (v) => (v === null || v === undefined ? '' : String(v));

// JSON for a script: "<" and the two line separators escaped, so author text can neither close the
// script element nor break an older parser; the value read back is the same.
export function scriptJson(value) {
  return JSON.stringify(value).replace(/</g, '\\u003c').replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');
}

function paramsError() {
  return Object.assign(new Error('Playground params must be an object'), { code: 'PG_PARAMS', status: 400 });
}

export function wrapScript(id, params, frameJs, jsBody) {
  return [
    '(function(){',
    'var CONFIG=' + scriptJson({ domId: id, ...params }) + ';',
    'var root=document.getElementById(' + scriptJson(id) + ');',
    'if(!root)return;',
    "var reduced=window.matchMedia&&window.matchMedia('(prefers-reduced-motion: reduce)').matches;",
    'var $=function(s){return root.querySelector(s);};',
    'var $$=function(s){return Array.prototype.slice.call(root.querySelectorAll(s));};',
    text(frameJs).trim(),
    text(jsBody).trim(),
    '})();',
  ].join('\n');
}

export function buildWith(family, params = {}, domId) {
  const p = params === undefined || params === null ? {} : params;
  if (typeof p !== 'object' || Array.isArray(p)) throw paramsError();
  const id = widgetId(family.id, p, domId);
  const built = family.build(p, id) || {};
  const fp = frameParams(p);
  const frame = frameWrap({ html: built.html, domId: id, ...fp });
  const familyCss = text(built.css);
  const css = frame.css ? frame.css + '\n' + familyCss : familyCss;
  return {
    id: 'pg-' + idHash(id),
    type: 'playground',
    domId: id,
    html: frame.html,
    css: applyAccent(css, fp.accent, fp.accentCustom, id),
    js: wrapScript(id, p, frame.js, built.jsBody),
  };
}

// The safety check of a widget script, read from its syntax tree: a published widget runs on the
// author's public blog for every reader, so it may not reach the network, storage, cookies, other
// frames or code built from text. `scriptFaults` answers what it found; an empty list passes.
import { parse } from 'acorn';

// Free names that reach outside the widget.
const GLOBALS = {
  fetch: 'network', XMLHttpRequest: 'network', WebSocket: 'network', EventSource: 'network', WebTransport: 'network',
  RTCPeerConnection: 'network', Worker: 'network', SharedWorker: 'network', importScripts: 'network', open: 'network',
  location: 'network', Image: 'network', Audio: 'network',
  localStorage: 'storage', sessionStorage: 'storage', indexedDB: 'storage', caches: 'storage', cookieStore: 'storage',
  openDatabase: 'storage', name: 'storage',
  parent: 'frames', top: 'frames', opener: 'frames', frames: 'frames', postMessage: 'frames', frameElement: 'frames',
  eval: 'code', Function: 'code', execScript: 'code', Reflect: 'code',
  // the interfaces whose prototypes hand out the same powers
  Document: 'global', HTMLDocument: 'global', Window: 'global', Navigator: 'global', Storage: 'storage', Location: 'network',
};

// Names that a literal text only holds to reach one of them at run time ("cookie" alone is too common a word).
const LOADED_NAMES = new Set(['fetch', 'XMLHttpRequest', 'WebSocket', 'EventSource', 'sendBeacon', 'localStorage', 'sessionStorage',
  'indexedDB', 'cookieStore', 'openDatabase', 'postMessage', 'contentWindow', 'contentDocument', 'defaultView', 'ownerDocument',
  'constructor', '__proto__', 'importScripts', 'serviceWorker']);

// Properties that reach outside whatever object holds them.
const PROPERTIES = {
  fetch: 'network', XMLHttpRequest: 'network', WebSocket: 'network', EventSource: 'network', sendBeacon: 'network',
  serviceWorker: 'network', importScripts: 'network',
  localStorage: 'storage', sessionStorage: 'storage', indexedDB: 'storage', caches: 'storage', cookieStore: 'storage',
  openDatabase: 'storage', storage: 'storage',
  cookie: 'cookies',
  postMessage: 'frames', opener: 'frames', contentWindow: 'frames', contentDocument: 'frames', frameElement: 'frames',
  defaultView: 'global', ownerDocument: 'global', getRootNode: 'global', globalThis: 'global',
  eval: 'code', Function: 'code', constructor: 'code', __proto__: 'code', execScript: 'code',
  __defineGetter__: 'code', __defineSetter__: 'code', __lookupGetter__: 'code', __lookupSetter__: 'code',
  // reflection hands out the getters and prototypes the names above guard
  getOwnPropertyDescriptor: 'code', getOwnPropertyDescriptors: 'code', getPrototypeOf: 'code', setPrototypeOf: 'code',
};

// Further properties of the global object (window, self, globalThis, a top-level this).
const ON_GLOBAL = {
  ...GLOBALS, window: 'global', self: 'global', document: null, navigator: null,
};
const GLOBAL_OBJECTS = new Set(['window', 'self', 'globalThis']);

const ON_DOCUMENT = { write: 'markup', writeln: 'markup', domain: 'cookies', location: 'network', open: 'markup', execCommand: 'markup' };
const NAVIGATOR_OK = new Set(['clipboard', 'language', 'languages', 'userAgent', 'maxTouchPoints', 'vibrate', 'platform',
  'hardwareConcurrency', 'onLine']);

// Properties and attributes that make the browser load an address.
const LOADS = new Set(['src', 'srcset', 'href', 'action', 'formAction', 'poster', 'xlink:href']);
const ELEMENTS = new Set(['script', 'iframe', 'frame', 'object', 'embed', 'link', 'base', 'meta', 'form', 'portal']);
const TIMERS = new Set(['setTimeout', 'setInterval', 'setImmediate']);

const MARKUP = /<\s*(script|iframe|frame|object|embed|link|base|meta|form|portal)\b/i;
const HANDLER = /<[^>]*\son[a-z]+\s*=/i;
const ADDRESS = /\b(?:https?|wss?|ftp):\/\/([^\s/'"`]*)/gi;
const NAMESPACE_HOST = 'www.w3.org';

const WHY = {
  network: 'reaches the network',
  storage: 'uses browser storage',
  cookies: 'reads or writes cookies',
  frames: 'reaches other frames or windows',
  code: 'runs code built from text',
  global: 'reaches the page\'s global object other than by name',
  markup: 'writes markup that loads or runs something',
};

export const SCRIPT_RULES = Object.freeze(Object.keys(WHY));

const isNode = (v) => !!v && typeof v === 'object' && typeof v.type === 'string';

function patternNames(p, out = []) {
  if (!p) return out;
  if (p.type === 'Identifier') out.push(p.name);
  else if (p.type === 'ObjectPattern') for (const q of p.properties) patternNames(q.type === 'RestElement' ? q.argument : q.value, out);
  else if (p.type === 'ArrayPattern') for (const q of p.elements) patternNames(q, out);
  else if (p.type === 'AssignmentPattern') patternNames(p.left, out);
  else if (p.type === 'RestElement') patternNames(p.argument, out);
  return out;
}

const FUNCTIONS = new Set(['FunctionDeclaration', 'FunctionExpression', 'ArrowFunctionExpression']);

// Names a function body hoists: var declarations and function declarations, not inside nested functions.
function hoisted(node, out = new Set()) {
  if (!isNode(node)) return out;
  if (node.type === 'VariableDeclaration' && node.kind === 'var') for (const d of node.declarations) patternNames(d.id).forEach((n) => out.add(n));
  if (node.type === 'FunctionDeclaration' && node.id) out.add(node.id.name);
  if (FUNCTIONS.has(node.type) || node.type === 'ClassExpression' || node.type === 'ClassDeclaration') return out;
  for (const [k, v] of Object.entries(node)) {
    if (k === 'type') continue;
    if (Array.isArray(v)) v.forEach((c) => hoisted(c, out));
    else if (isNode(v)) hoisted(v, out);
  }
  return out;
}

// Names a block declares itself: let, const, class and function declarations directly in it.
function lexical(statements, out = new Set()) {
  for (const s of statements || []) {
    if (s.type === 'VariableDeclaration' && s.kind !== 'var') for (const d of s.declarations) patternNames(d.id).forEach((n) => out.add(n));
    if ((s.type === 'ClassDeclaration' || s.type === 'FunctionDeclaration') && s.id) out.add(s.id.name);
  }
  return out;
}

// A value that makes the browser load nothing from outside: an in-page fragment, inline data, or the
// page's own canvas and object addresses.
function loadsNothing(v) {
  const t = textOf(v);
  if (t !== null) return /^\s*(?:#|data:)/i.test(t);
  const callee = v.type === 'CallExpression' && v.callee.type === 'MemberExpression' && !v.callee.computed ? v.callee.property.name : '';
  return callee === 'toDataURL' || callee === 'createObjectURL';
}

const literalKey = (m) => (m.computed ? (m.property.type === 'Literal' ? String(m.property.value) : null) : m.property.name ?? null);

// The names a computed key can take when it is made of literals only (`cond ? 'add' : 'remove'`), else null.
function possibleKeys(n) {
  if (n.type === 'Literal') return [String(n.value)];
  if (n.type === 'TemplateLiteral' && !n.expressions.length) return [textOf(n)];
  if (n.type === 'ConditionalExpression' || n.type === 'LogicalExpression') {
    const a = possibleKeys(n.type === 'ConditionalExpression' ? n.consequent : n.left);
    const b = possibleKeys(n.type === 'ConditionalExpression' ? n.alternate : n.right);
    return a && b ? [...a, ...b] : null;
  }
  return null;
}

const isStringy = (x) => (x.type === 'Literal' && typeof x.value === 'string') || x.type === 'TemplateLiteral'
  || ((x.type === 'ConditionalExpression' || x.type === 'LogicalExpression') && !!possibleKeys(x)?.some((k) => Number.isNaN(Number(k))));

// Calls that turn values into text: a key made with them is a name nobody wrote down.
const TEXT_CALLS = new Set(['fromCharCode', 'fromCodePoint', 'atob', 'decodeURIComponent', 'decodeURI', 'unescape', 'join',
  'concat', 'reverse', 'replace', 'replaceAll', 'split', 'slice', 'substr', 'substring', 'toString', 'toLowerCase',
  'toUpperCase', 'trim', 'repeat', 'padStart', 'padEnd', 'charAt', 'String', 'raw']);

// A computed key made from text at run time: concatenation, templates with values, or text-making calls.
function builtFromText(node) {
  let found = false;
  (function look(n) {
    if (found || !isNode(n)) return;
    const callee = n.type === 'CallExpression' ? n.callee : null;
    const calls = callee && (callee.type === 'Identifier' ? callee.name : callee.type === 'MemberExpression' && !callee.computed ? callee.property.name : null);
    if ((n.type === 'TemplateLiteral' && n.expressions.length) || (calls && TEXT_CALLS.has(calls))
      || (n.type === 'BinaryExpression' && n.operator === '+' && [n.left, n.right].some(isStringy))) {
      found = true;
      return;
    }
    for (const [k, v] of Object.entries(n)) {
      if (k === 'type' || k === 'loc') continue;
      if (Array.isArray(v)) v.forEach(look);
      else if (isNode(v)) look(v);
    }
  })(node);
  return found;
}

function textOf(node) {
  if (node.type === 'Literal' && typeof node.value === 'string') return node.value;
  if (node.type === 'TemplateLiteral') return node.quasis.map((q) => q.value.cooked ?? q.value.raw).join('');
  return null;
}

// The text a concatenation of literals adds up to, or null when a piece is not a literal.
function folded(n) {
  if (n.type === 'Literal') return n.value == null ? null : String(n.value);
  if (n.type === 'TemplateLiteral') return n.expressions.length ? null : textOf(n);
  if (n.type === 'BinaryExpression' && n.operator === '+') {
    const a = folded(n.left);
    const b = a === null ? null : folded(n.right);
    return b === null ? null : a + b;
  }
  return null;
}

function checkText(s, fault, node) {
  if (MARKUP.test(s) || HANDLER.test(s)) fault('markup', 'markup with ' + (MARKUP.exec(s)?.[1] || 'an inline handler'), node);
  for (const m of s.matchAll(ADDRESS)) {
    if (m[1].toLowerCase() !== NAMESPACE_HOST) {
      fault('network', 'an address (' + m[0].slice(0, 60) + ')', node);
      return;
    }
  }
}

/**
 * What a widget script does that a published widget may not: [{rule, what, line, column, message}].
 * A script that does not parse answers one fault of rule "syntax". `js` is run as a function body.
 */
export function scriptFaults(js) {
  const source = String(js ?? '');
  let ast;
  try {
    ast = parse(source, { ecmaVersion: 'latest', sourceType: 'script', allowReturnOutsideFunction: true, locations: true });
  } catch (err) {
    const where = err?.loc ? { line: err.loc.line, column: err.loc.column + 1 } : { line: 0, column: 0 };
    return [{ rule: 'syntax', what: String(err?.message || err), ...where, message: 'does not parse: ' + String(err?.message || err) }];
  }
  const faults = [];
  const seen = new Set();
  function fault(rule, what, node) {
    const line = node?.loc?.start.line ?? 0;
    const column = (node?.loc?.start.column ?? 0) + 1;
    const key = rule + '|' + line + '|' + column;
    if (seen.has(key)) return;
    seen.add(key);
    faults.push({ rule, what, line, column, message: WHY[rule] + ' (' + what + ') at line ' + line });
  }

  const scopes = [];
  const local = (name) => scopes.some((s) => s.has(name));

  // A free use of the global object is allowed only as `window.x` with a harmless x.
  function globalMember(holder, m) {
    const key = literalKey(m);
    if (key === null) {
      fault('global', holder + '[…]', m);
      return;
    }
    if (Object.hasOwn(ON_GLOBAL, key) && ON_GLOBAL[key]) fault(ON_GLOBAL[key], holder + '.' + key, m);
    if (key === 'navigator' || key === 'document') return key;
    if (TIMERS.has(key)) return 'timer';
    return null;
  }

  function checkMemberOf(kind, m) {
    const key = literalKey(m);
    if (kind === 'document') {
      if (key === null) fault('global', 'document[…]', m);
      else if (Object.hasOwn(ON_DOCUMENT, key)) fault(ON_DOCUMENT[key], 'document.' + key, m);
    } else if (kind === 'navigator') {
      if (key === null || !NAVIGATOR_OK.has(key)) fault('network', 'navigator.' + (key ?? '[…]'), m);
    }
  }

  // What a free name stands for: 'global', 'document', 'navigator', 'timer' or null.
  function freeKind(name) {
    if (local(name)) return null;
    if (GLOBAL_OBJECTS.has(name)) return 'global';
    if (name === 'document' || name === 'navigator') return name;
    if (TIMERS.has(name)) return 'timer';
    return null;
  }

  function checkTimerCall(call) {
    const first = call.arguments[0];
    if (!first) return;
    const ok = FUNCTIONS.has(first.type) || first.type === 'Identifier' || first.type === 'MemberExpression'
      || (first.type === 'CallExpression' && first.callee.type === 'MemberExpression' && literalKey(first.callee) === 'bind');
    if (!ok) fault('code', 'a timer given text', call);
  }

  function checkCall(call) {
    const callee = call.callee;
    if (callee.type === 'Identifier' && freeKind(callee.name) === 'timer') checkTimerCall(call);
    if (callee.type === 'MemberExpression') {
      const key = literalKey(callee);
      const obj = callee.object;
      if (TIMERS.has(key) && obj.type === 'Identifier' && freeKind(obj.name) === 'global') checkTimerCall(call);
      if (key === 'createElement' || key === 'createElementNS') {
        const arg = call.arguments[key === 'createElement' ? 0 : 1];
        const tag = arg && textOf(arg);
        if (tag && ELEMENTS.has(tag.trim().toLowerCase())) fault('markup', 'a ' + tag.trim().toLowerCase() + ' element', call);
      }
      if (key === 'setAttribute' || key === 'setAttributeNS') {
        const arg = call.arguments[key === 'setAttribute' ? 0 : 1];
        const name = arg && textOf(arg);
        if (name && (LOADS.has(name.trim()) || /^on/i.test(name.trim()))) fault(/^on/i.test(name.trim()) ? 'code' : 'network', 'the ' + name.trim() + ' attribute', call);
      }
    }
  }

  function checkMember(m, parent, key) {
    const prop = literalKey(m);
    const names = prop !== null ? [prop] : m.computed ? possibleKeys(m.property) || [] : [];
    for (const name of names) if (Object.hasOwn(PROPERTIES, name)) fault(PROPERTIES[name], '.' + name, m);
    if (m.computed && prop === null && !names.length && builtFromText(m.property)) fault('code', 'a property name built from text', m);
    if (prop !== null && LOADS.has(prop) && parent?.type === 'AssignmentExpression' && key === 'left' && !loadsNothing(parent.right)) {
      fault('network', 'setting .' + prop, m);
    }
  }

  // The object of a member expression that is the global object, document or navigator.
  function objectKind(obj) {
    if (obj.type === 'Identifier') return freeKind(obj.name);
    if (obj.type === 'ThisExpression' && functionDepth === 0) return 'global';
    if (obj.type === 'MemberExpression' && isGlobalRef(obj.object)) {
      const k = literalKey(obj);
      return k === 'document' || k === 'navigator' ? k : null;
    }
    return null;
  }
  const isGlobalRef = (n) => (n.type === 'Identifier' && freeKind(n.name) === 'global') || (n.type === 'ThisExpression' && functionDepth === 0);

  let functionDepth = 0;

  function visitPattern(p) {
    if (!isNode(p)) return;
    if (p.type === 'Identifier') return;
    if (p.type === 'ObjectPattern') {
      for (const q of p.properties) {
        if (q.type === 'RestElement') visitPattern(q.argument);
        else {
          if (q.computed) visit(q.key, q, 'key');
          visitPattern(q.value);
        }
      }
    } else if (p.type === 'ArrayPattern') p.elements.forEach(visitPattern);
    else if (p.type === 'AssignmentPattern') {
      visitPattern(p.left);
      visit(p.right, p, 'right');
    } else if (p.type === 'RestElement') visitPattern(p.argument);
    else visit(p, null, null);
  }

  function children(node) {
    for (const [k, v] of Object.entries(node)) {
      if (k === 'type' || k === 'loc') continue;
      if (Array.isArray(v)) v.forEach((c) => isNode(c) && visit(c, node, k));
      else if (isNode(v)) visit(v, node, k);
    }
  }

  function visitFunction(node) {
    const names = new Set();
    for (const p of node.params) patternNames(p).forEach((n) => names.add(n));
    if (node.type === 'FunctionExpression' && node.id) names.add(node.id.name);
    if (node.body.type === 'BlockStatement') {
      hoisted(node.body, names);
      lexical(node.body.body, names);
    }
    if (node.type !== 'ArrowFunctionExpression') names.add('arguments');
    scopes.push(names);
    const arrow = node.type === 'ArrowFunctionExpression';
    if (!arrow) functionDepth += 1;
    node.params.forEach(visitPattern);
    if (node.body.type === 'BlockStatement') node.body.body.forEach((s) => visit(s, node.body, 'body'));
    else visit(node.body, node, 'body');
    if (!arrow) functionDepth -= 1;
    scopes.pop();
  }

  function visit(node, parent, key) {
    if (!isNode(node)) return;
    switch (node.type) {
      case 'Program': {
        const names = hoisted(node);
        lexical(node.body, names);
        scopes.push(names);
        node.body.forEach((s) => visit(s, node, 'body'));
        scopes.pop();
        return;
      }
      case 'FunctionDeclaration':
      case 'FunctionExpression':
      case 'ArrowFunctionExpression':
        visitFunction(node);
        return;
      case 'BlockStatement':
      case 'StaticBlock': {
        scopes.push(lexical(node.body));
        node.body.forEach((s) => visit(s, node, 'body'));
        scopes.pop();
        return;
      }
      case 'ForStatement':
      case 'ForInStatement':
      case 'ForOfStatement': {
        const head = node.init || node.left;
        const names = new Set(head?.type === 'VariableDeclaration' && head.kind !== 'var' ? head.declarations.flatMap((d) => patternNames(d.id)) : []);
        scopes.push(names);
        children(node);
        scopes.pop();
        return;
      }
      case 'SwitchStatement': {
        visit(node.discriminant, node, 'discriminant');
        scopes.push(lexical(node.cases.flatMap((c) => c.consequent)));
        node.cases.forEach((c) => visit(c, node, 'cases'));
        scopes.pop();
        return;
      }
      case 'CatchClause': {
        scopes.push(new Set(patternNames(node.param)));
        if (node.param) visitPattern(node.param);
        visit(node.body, node, 'body');
        scopes.pop();
        return;
      }
      case 'ClassDeclaration':
      case 'ClassExpression': {
        scopes.push(new Set(node.id ? [node.id.name] : []));
        if (node.superClass) visit(node.superClass, node, 'superClass');
        functionDepth += 1;
        visit(node.body, node, 'body');
        functionDepth -= 1;
        scopes.pop();
        return;
      }
      case 'VariableDeclarator':
        visitPattern(node.id);
        if (node.init) visit(node.init, node, 'init');
        return;
      case 'LabeledStatement':
        visit(node.body, node, 'body');
        return;
      case 'BreakStatement':
      case 'ContinueStatement':
      case 'MetaProperty':
        return;
      case 'WithStatement':
        fault('code', 'a with statement', node);
        children(node);
        return;
      case 'ImportExpression':
        fault('network', 'import()', node);
        children(node);
        return;
      case 'Property':
      case 'MethodDefinition':
      case 'PropertyDefinition': {
        if (node.computed) visit(node.key, node, 'key');
        if (node.value) visit(node.value, node, 'value');
        return;
      }
      case 'AssignmentExpression':
        if (node.left.type === 'ObjectPattern' || node.left.type === 'ArrayPattern') visitPattern(node.left);
        else visit(node.left, node, 'left');
        visit(node.right, node, 'right');
        return;
      case 'CallExpression':
      case 'NewExpression':
        checkCall(node);
        children(node);
        return;
      case 'MemberExpression': {
        const kind = objectKind(node.object);
        if (kind === 'global') {
          const inner = globalMember(node.object.type === 'ThisExpression' ? 'this' : node.object.name, node);
          if (inner === 'document' || inner === 'navigator') {
            if (parent?.type === 'MemberExpression' && key === 'object') checkMemberOf(inner, parent);
            else if (!(parent?.type === 'CallExpression' && key === 'callee')) fault('global', 'the ' + inner + ' held as a value', node);
          }
        } else if ((kind === 'document' || kind === 'navigator') && node.object.type === 'Identifier') {
          checkMemberOf(kind, node);
        }
        checkMember(node, parent, key);
        if (!(kind === 'global' && node.object.type === 'Identifier')) visit(node.object, node, 'object');
        // a literal key reads as a name (checked above), not as content
        if (node.computed && !possibleKeys(node.property)) visit(node.property, node, 'property');
        return;
      }
      case 'ThisExpression':
        if (functionDepth === 0 && !(parent?.type === 'MemberExpression' && key === 'object')) fault('global', 'a top-level this held as a value', node);
        return;
      case 'Identifier':
        identifier(node, parent, key);
        return;
      case 'Literal':
        if (typeof node.value === 'string') {
          checkText(node.value, fault, node);
          if (LOADED_NAMES.has(node.value.trim())) fault(PROPERTIES[node.value.trim()] || GLOBALS[node.value.trim()], '"' + node.value.trim() + '" in text', node);
        }
        return;
      case 'BinaryExpression': {
        // text put together from pieces: judged by what it adds up to
        const whole = node.operator === '+' ? folded(node) : null;
        if (whole !== null && (LOADED_NAMES.has(whole) || whole === 'cookie')) fault(PROPERTIES[whole] || GLOBALS[whole], '"' + whole + '" put together from pieces', node);
        if (whole !== null) checkText(whole, fault, node);
        children(node);
        return;
      }
      case 'TemplateLiteral':
        checkText(textOf(node), fault, node);
        children(node);
        return;
      default:
        children(node);
    }
  }

  function identifier(node, parent, key) {
    const name = node.name;
    if (local(name)) return;
    if (Object.hasOwn(GLOBALS, name)) {
      fault(GLOBALS[name], name, node);
      return;
    }
    const kind = freeKind(name);
    if (!kind || kind === 'timer') return;
    const asObject = parent?.type === 'MemberExpression' && key === 'object';
    const typeOf = parent?.type === 'UnaryExpression' && parent.operator === 'typeof';
    if (asObject || typeOf) return;
    if (kind === 'global') fault('global', name + ' held as a value', node);
    else if (kind === 'navigator') fault('network', 'navigator held as a value', node);
    else if (kind === 'document' && !(parent?.type === 'CallExpression' && key === 'arguments')) fault('global', 'document held as a value', node);
  }

  visit(ast, null, null);
  return faults;
}

const HTML_RULES = [
  [/<\s*script\b/i, 'markup', 'a script element in the markup'],
  [/<\s*(iframe|frame|object|embed|portal)\b/i, 'frames', 'an embedded frame in the markup'],
  [/<\s*(link|meta|base|form)\b/i, 'network', 'a link, meta, base or form element in the markup'],
  [/<[^>]*\son[a-z]+\s*=/i, 'code', 'an inline event handler in the markup'],
  [/\b(?:javascript|vbscript):/i, 'code', 'a script address in the markup'],
];
const CSS_RULES = [
  [/@import\b/i, 'network', 'an @import in the styles'],
  [/url\(\s*(?!['"]?\s*(?:data:|#))/i, 'network', 'an outside url() in the styles'],
  [/expression\s*\(|behavior\s*:|-moz-binding/i, 'code', 'a scripted style'],
];

function textFaults(s, rules, fault) {
  for (const [re, rule, what] of rules) if (re.test(s)) fault(rule, what);
  for (const m of s.matchAll(ADDRESS)) {
    if (m[1].toLowerCase() !== NAMESPACE_HOST) {
      fault('network', 'an address (' + m[0].slice(0, 60) + ')');
      return;
    }
  }
}

/** The faults of a whole widget {html, css, js}: the script's (parsed), then its markup's and styles'. */
export function widgetFaults({ html = '', css = '', js = '' } = {}) {
  const out = scriptFaults(js);
  const add = (where) => (rule, what) => out.push({ rule, what, line: 0, column: 0, message: WHY[rule] + ' (' + what + ') in the ' + where });
  textFaults(String(html ?? ''), HTML_RULES, add('HTML'));
  textFaults(String(css ?? ''), CSS_RULES, add('CSS'));
  return out;
}

// The refusal an author sees for a widget that fails the check (null when it passes, or when its
// script does not parse: that script never runs, and the syntax error is reported on its own).
export function widgetRefusal(widget) {
  const faults = widgetFaults(widget).filter((f) => f.rule !== 'syntax');
  if (!faults.length) return null;
  // two reasons at most, so the whole message fits the screens' detail line
  const shown = faults.slice(0, 2).map((f) => f.message).join('; ') + (faults.length > 2 ? '; and ' + (faults.length - 2) + ' more' : '');
  const err = new Error('This widget was not accepted: it ' + shown
    + '. A published widget may not use the network, storage, cookies, other frames or code built from text — try again, or describe it without those.');
  err.status = 422;
  err.code = 'PG_UNSAFE';
  err.faults = faults;
  return err;
}

export const scriptRefusal = (js) => widgetRefusal({ js });

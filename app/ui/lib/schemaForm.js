// The schema form: a family's parameter schema drawn as controls bound to a live parameter object.
// Edits write into that object in place and ask for a preview; adding, removing and reordering rows
// re-render the form. Drawing the form never writes: containers (an object, a list) are created in
// the parameters on the first edit that needs them, so merely showing a widget leaves it unchanged.

export const PALETTE_SWATCHES = Object.freeze(['#2dd4bf', '#22d3ee', '#818cf8', '#f59e0b', '#fb7185', '#e2e8f0']);
// Standard parameters never chosen as the block's inline key field.
export const STD_ONLY = Object.freeze(['subtitle', 'caption', 'accent', 'accentCustom']);
export const NO_SETTINGS = 'No settings.';
const CONTROLS = new Set(['color', 'slider', 'textarea', 'segmented']);
const HEX6 = /^#[0-9a-f]{6}$/i;
const DEFAULT_COLOUR = '#2dd4bf';

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isSchema = (s) => isObj(s);
const isNumType = (t) => t === 'number' || t === 'integer';

// The control kind for one schema node; the first match wins.
export function resolveControl(schema) {
  const s = isSchema(schema) ? schema : {};
  if (CONTROLS.has(s['x-control'])) return s['x-control'];
  if (s.type === 'boolean') return 'checkbox';
  if (isNumType(s.type)) return Number.isFinite(s.minimum) && Number.isFinite(s.maximum) ? 'slider' : 'number';
  if (s.type === 'string' && Array.isArray(s.enum) && s.enum.length) return s.enum.length <= 4 ? 'segmented' : 'select';
  return 'text';
}

// Property keys gathered by `x-group` in order of first appearance, the ungrouped ones first.
export function groupFields(properties) {
  const groups = new Map();
  for (const [key, node] of Object.entries(isObj(properties) ? properties : {})) {
    const g = isSchema(node) && typeof node['x-group'] === 'string' ? node['x-group'] : '';
    if (!groups.has(g)) groups.set(g, []);
    groups.get(g).push(key);
  }
  const out = [...groups].map(([group, keys]) => ({ group, keys }));
  const i = out.findIndex((g) => g.group === '');
  if (i > 0) out.unshift(...out.splice(i, 1));
  return out;
}

// The keys edited on the block itself: those marked `x-inline`, else the title and one key text field.
export function collectInlineFields(schema) {
  const props = isSchema(schema) && isObj(schema.properties) ? schema.properties : {};
  const keys = Object.keys(props);
  const marked = keys.filter((k) => props[k]?.['x-inline'] === true);
  const out = marked.length ? marked : (Object.hasOwn(props, 'title') ? ['title'] : []);
  if (out.length === 1 && out[0] === 'title') {
    const key = keys.find((k) => k !== 'title' && !STD_ONLY.includes(k) && props[k]?.type === 'string' && !Array.isArray(props[k].enum));
    if (key) out.push(key);
  }
  return out;
}

export function schemaDefault(schema) {
  if (!isSchema(schema)) return undefined;
  if ('default' in schema) return structuredClone(schema.default);
  switch (schema.type) {
    case 'object': {
      const out = {};
      for (const [k, node] of Object.entries(isObj(schema.properties) ? schema.properties : {})) out[k] = schemaDefault(node);
      return out;
    }
    case 'array': return [];
    case 'number': case 'integer': return 0;
    case 'boolean': return false;
    case 'string': return Array.isArray(schema.enum) && schema.enum.length ? schema.enum[0] : '';
    default: return undefined;
  }
}

export function coerceParams(schema, params) {
  if (params !== null && typeof params === 'object') return params;
  const d = schemaDefault(schema);
  return isObj(d) ? d : {};
}

// Arrays in `over` replace whole (copied); objects merge key by key; undefined keeps `base`.
export function deepMerge(base, over) {
  if (Array.isArray(over)) return structuredClone(over);
  if (isObj(over)) {
    const out = isObj(base) ? { ...base } : {};
    for (const [k, v] of Object.entries(over)) out[k] = deepMerge(out[k], v);
    return out;
  }
  return over === undefined ? base : over;
}

export function moveItem(arr, from, to) {
  if (!Array.isArray(arr) || from === to) return arr;
  const ok = (i) => Number.isInteger(i) && i >= 0 && i < arr.length;
  if (!ok(from) || !ok(to)) return arr;
  const [item] = arr.splice(from, 1);
  arr.splice(to, 0, item);
  return arr;
}

export const cssEscape = (s) => String(s).replace(/["\\]/g, '\\$&');

export function nodeLabel(schema, key) {
  if (isSchema(schema) && typeof schema.title === 'string' && schema.title) return schema.title;
  if (typeof key === 'number') return String(key);
  if (key == null) return '';
  const text = String(key).replace(/[_-]+/g, ' ');
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// A list row's label: the item's title (or "Item") and its place from 1, so no row reads as a bare index.
export function itemLabel(items, index) {
  const title = isSchema(items) && typeof items.title === 'string' && items.title.trim() ? items.title.trim() : 'Item';
  return title + ' ' + (Number(index) + 1);
}

// The value shown for parent[key]: a null key is the parent itself; missing reads as the default.
export function getVal(parent, key, schema) {
  if (key == null) return parent;
  const v = parent != null && typeof parent === 'object' ? parent[key] : undefined;
  return v === undefined && isSchema(schema) ? schema.default : v;
}

export function setVal(parent, key, value) {
  if (key == null || parent == null || typeof parent !== 'object') return;
  if (value === undefined) delete parent[key];
  else parent[key] = value;
}

const firstStringKey = (schema) => Object.entries(isObj(schema?.properties) ? schema.properties : {})
  .find(([, n]) => n?.type === 'string')?.[0];
const isPrimitive = (v) => typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean';

// Where a value lives. read() never creates anything; write() and container() create the
// containers on the path at the first edit.
function valueSlot(value) {
  return { read: () => value, stored: () => value, write() {}, container: () => value };
}

function childSlot(parent, key, holder) {
  const slot = {
    // The value as stored, or undefined.
    stored() {
      const c = parent.stored();
      return c !== null && typeof c === 'object' ? c[key] : undefined;
    },
    // The value shown: a member missing from a stored object, or of an object not stored at all,
    // shows the object's own default for it.
    read() {
      const c = parent.read();
      const fallback = holder?.default !== null && typeof holder?.default === 'object' ? holder.default[key] : undefined;
      if (c !== null && typeof c === 'object') return c[key] === undefined ? fallback : c[key];
      // A list stored as plain strings shows each string in its item's first text field.
      if (isPrimitive(c) && key === firstStringKey(holder)) return String(c);
      return fallback;
    },
    write(value) { setVal(parent.container(holder), key, value); },
    // This slot's value as the container `schema` describes, put in place when it is not one yet;
    // what was shown (a default, the text of a plain string) is what it starts from.
    container(schema) {
      const v = slot.stored();
      if (schema?.type === 'array') {
        if (Array.isArray(v)) return v;
        const shown = slot.read();
        const list = Array.isArray(shown) ? structuredClone(shown) : Array.isArray(schema.default) ? structuredClone(schema.default) : [];
        slot.write(list);
        return list;
      }
      if (isObj(v)) return v;
      const shown = slot.read();
      const d = isObj(shown) ? structuredClone(shown) : schemaDefault(schema);
      const obj = isObj(d) ? d : {};
      const first = firstStringKey(schema);
      if (isPrimitive(v) && first) obj[first] = String(v);
      slot.write(obj);
      return obj;
    },
  };
  return slot;
}

let seq = 0;
const nextId = () => 'tlf-' + (++seq);

function make(doc, tag, cls, text) {
  const node = doc.createElement(tag);
  if (cls) node.className = cls;
  if (text != null) node.textContent = text;
  return node;
}

function inputOf(doc, type) {
  const input = doc.createElement('input');
  input.type = type;
  input.id = nextId();
  return input;
}

// min, max and step of a number control from its schema.
function bounds(input, schema) {
  if (Number.isFinite(schema.minimum)) input.min = String(schema.minimum);
  if (Number.isFinite(schema.maximum)) input.max = String(schema.maximum);
  input.step = Number.isFinite(schema.multipleOf) ? String(schema.multipleOf) : schema.type === 'integer' ? '1' : 'any';
}

const PLUS_ICON = '<svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-plus"></use></svg>';

function button(doc, cls, text, title) {
  const b = make(doc, 'button', cls, text);
  b.type = 'button';
  if (title) { b.title = title; b.setAttribute('aria-label', title); }
  return b;
}

// A labelled field around one control; `labelFor` ties the label to a single input.
function field(doc, schema, label, control, labelFor) {
  const box = make(doc, 'div', 'tlf-field');
  const lbl = make(doc, 'label', 'tlf-lbl', label);
  lbl.id = nextId();
  if (labelFor) lbl.htmlFor = labelFor;
  box.append(lbl, control);
  if (typeof schema['x-help'] === 'string' && schema['x-help']) box.append(make(doc, 'p', 'tlf-help', schema['x-help']));
  return { box, labelId: lbl.id };
}

const shown = (slot, schema) => {
  const v = slot.read();
  return v === undefined ? schema.default : v;
};

function renderControl(doc, schema, slot, label, ctx) {
  const kind = resolveControl(schema);
  const cur = shown(slot, schema);
  const changed = (value) => { slot.write(value); ctx.preview(); };
  if (kind === 'checkbox') {
    const row = make(doc, 'div', 'tlf-check');
    const box = inputOf(doc, 'checkbox');
    box.checked = !!cur;
    box.addEventListener('change', () => changed(box.checked));
    const lbl = make(doc, 'label', null, label);
    lbl.htmlFor = box.id;
    row.append(box, lbl);
    if (typeof schema['x-help'] === 'string' && schema['x-help']) row.append(make(doc, 'p', 'tlf-help', schema['x-help']));
    return row;
  }
  if (kind === 'segmented') {
    const group = make(doc, 'div', 'tlf-seg');
    group.setAttribute('role', 'group');
    const values = Array.isArray(schema.enum) ? schema.enum : [];
    const buttons = values.map((v) => {
      const b = button(doc, 'tlf-seg-btn', String(v));
      const mark = (on) => { b.classList.toggle('on', on); b.setAttribute('aria-pressed', String(on)); };
      mark(String(cur) === String(v));
      b.addEventListener('click', () => {
        for (const other of buttons) { other.classList.remove('on'); other.setAttribute('aria-pressed', 'false'); }
        mark(true);
        changed(String(v));
      });
      return b;
    });
    group.append(...buttons);
    const { box, labelId } = field(doc, schema, label, group);
    group.setAttribute('aria-labelledby', labelId);
    return box;
  }
  if (kind === 'select') {
    const sel = doc.createElement('select');
    sel.id = nextId();
    for (const v of schema.enum) {
      const o = make(doc, 'option', null, String(v));
      o.value = String(v);
      if (String(cur) === String(v)) o.selected = true;
      sel.append(o);
    }
    sel.addEventListener('input', () => changed(sel.value));
    return field(doc, schema, label, sel, sel.id).box;
  }
  if (kind === 'color') {
    const wrap = make(doc, 'div', 'tlf-colour');
    const input = inputOf(doc, 'color');
    input.value = typeof cur === 'string' && HEX6.test(cur) ? cur.toLowerCase() : DEFAULT_COLOUR;
    const swatches = PALETTE_SWATCHES.map((hex) => {
      const b = button(doc, 'tlf-swatch', null, hex);
      b.style.background = hex;
      b.dataset.hex = hex;
      return b;
    });
    const choose = (hex) => {
      for (const s of swatches) {
        const on = s.dataset.hex === String(hex).toLowerCase();
        s.classList.toggle('on', on);
        s.setAttribute('aria-pressed', String(on));
      }
      if (HEX6.test(hex)) input.value = hex.toLowerCase();
    };
    choose(typeof cur === 'string' ? cur : '');
    for (const s of swatches) s.addEventListener('click', () => { choose(s.dataset.hex); changed(s.dataset.hex); });
    input.addEventListener('input', () => { choose(input.value); changed(input.value); });
    wrap.append(...swatches, input);
    return field(doc, schema, label, wrap, input.id).box;
  }
  if (kind === 'slider') {
    const wrap = make(doc, 'div', 'tlf-slider');
    const range = inputOf(doc, 'range');
    bounds(range, schema);
    const start = cur === undefined || cur === null || cur === '' ? schema.minimum : cur;
    range.value = String(start);
    const out = make(doc, 'span', 'tlf-val', String(start ?? ''));
    range.addEventListener('input', () => { out.textContent = range.value; changed(Number(range.value)); });
    wrap.append(range, out);
    return field(doc, schema, label, wrap, range.id).box;
  }
  if (kind === 'number') {
    const input = inputOf(doc, 'number');
    bounds(input, schema);
    input.value = typeof cur === 'number' && Number.isFinite(cur) ? String(cur) : '';
    input.addEventListener('input', () => {
      const n = input.value === '' ? undefined : Number(input.value);
      if (n === undefined || Number.isFinite(n)) changed(n);
    });
    return field(doc, schema, label, input, input.id).box;
  }
  const area = kind === 'textarea';
  const input = doc.createElement(area ? 'textarea' : 'input');
  if (area) input.rows = 2;
  else input.type = 'text';
  input.id = nextId();
  input.value = cur == null ? '' : String(cur);
  input.addEventListener('input', () => changed(input.value));
  return field(doc, schema, label, input, input.id).box;
}

function renderObject(doc, schema, slot, label, ctx, { root = false } = {}) {
  const props = isObj(schema.properties) ? schema.properties : {};
  const group = make(doc, 'div', root ? 'tlf-root' : 'tlf-group');
  if (!root && label) group.append(make(doc, 'div', 'tlf-group-lbl', label));
  for (const key of Object.keys(props)) group.append(renderNode(doc, props[key], childSlot(slot, key, schema), key, ctx));
  return group;
}

function rowIndex(row) {
  return [...row.parentElement.children].filter((n) => n.dataset.row !== undefined).indexOf(row);
}

// Pointer drag on a row's handle: entering another row of the same list moves the item there.
function wireDrag(doc, handle, row, list, ctx) {
  handle.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    row.classList.add('dragging');
    const win = doc.defaultView;
    const end = () => {
      row.classList.remove('dragging');
      win.removeEventListener('pointermove', move);
      win.removeEventListener('pointerup', end);
      win.removeEventListener('pointercancel', end);
    };
    const move = (ev) => {
      const under = doc.elementFromPoint(ev.clientX, ev.clientY);
      const target = under?.closest?.('[data-row]');
      if (!target || target === row || target.parentElement !== row.parentElement) return;
      const from = rowIndex(row);
      const to = rowIndex(target);
      end();
      moveItem(list(), from, to);
      ctx.rebuild();
      ctx.preview();
    };
    win.addEventListener('pointermove', move);
    win.addEventListener('pointerup', end);
    win.addEventListener('pointercancel', end);
  });
}

function renderArray(doc, schema, slot, label, ctx) {
  const items = isSchema(schema.items) ? schema.items : {};
  const group = make(doc, 'div', 'tlf-group tlf-arr');
  if (label) group.append(make(doc, 'div', 'tlf-group-lbl', label));
  const rows = make(doc, 'div', 'tlf-rows');
  const current = slot.read();
  const values = Array.isArray(current) ? current : Array.isArray(schema.default) ? schema.default : [];
  const list = () => slot.container(schema);
  const objectItems = items.type === 'object';
  values.forEach((_, i) => {
    const row = make(doc, 'div', objectItems ? 'tlf-arr-row' : 'tlf-prim-row');
    row.dataset.row = String(i);
    const handle = button(doc, 'tlf-drag', '⠿', 'Drag to reorder');
    const rm = button(doc, 'tlf-arr-rm', '−', 'Remove');
    rm.addEventListener('click', () => {
      list().splice(i, 1);
      ctx.rebuild();
      ctx.preview();
    });
    wireDrag(doc, handle, row, list, ctx);
    const itemSlot = childSlot(slot, i, schema);
    if (objectItems) {
      row.append(handle, rm, renderObject(doc, items, itemSlot, '', ctx, { root: true }));
    } else {
      row.append(handle, renderControl(doc, items, itemSlot, itemLabel(items, i), ctx), rm);
    }
    rows.append(row);
  });
  const add = button(doc, 'tlf-add', ' Add');
  add.insertAdjacentHTML('afterbegin', PLUS_ICON);
  const full = Number.isFinite(schema.maxItems) && values.length >= schema.maxItems;
  if (full) { add.disabled = true; add.style.opacity = '0.5'; }
  add.addEventListener('click', () => {
    if (full) return;
    const d = schemaDefault(items);
    list().push(d === undefined ? '' : d);
    ctx.rebuild();
    ctx.preview();
  });
  group.append(rows, add);
  return group;
}

function renderNode(doc, schema, slot, key, ctx) {
  const s = isSchema(schema) ? schema : {};
  const label = nodeLabel(s, key);
  if (s.type === 'object') return renderObject(doc, s, slot, label, ctx);
  if (s.type === 'array') return renderArray(doc, s, slot, label, ctx);
  return renderControl(doc, s, slot, label, ctx);
}

const noop = () => {};
const formCtx = (form, rebuild) => ({
  rebuild: typeof form?.rebuild === 'function' ? form.rebuild : rebuild,
  preview: typeof form?.preview === 'function' ? form.preview : noop,
});

// One node bound to parent[key] (a null key binds to nothing); `form` is the active {rebuild, preview}.
export function renderSchemaNode(schema, parent, key, form, doc = globalThis.document) {
  const ctx = formCtx(form, noop);
  const slot = key == null ? valueSlot(parent ?? schema?.default) : childSlot(valueSlot(parent), key, { type: 'object' });
  return renderNode(doc, schema, slot, key, ctx);
}

// Empties `host` and draws the form for `schema` bound to `params`.
export function renderSchemaForm(host, schema, params, form) {
  const doc = host.ownerDocument;
  host.replaceChildren();
  if (!isSchema(schema)) {
    host.append(make(doc, 'p', 'tpl-loading', NO_SETTINGS));
    return;
  }
  const bound = coerceParams(schema, isObj(params) ? params : null);
  const ctx = formCtx(form, () => renderSchemaForm(host, schema, bound, form));
  if (schema.type !== 'object') {
    host.append(renderNode(doc, schema, valueSlot(undefined), null, ctx));
    return;
  }
  const props = isObj(schema.properties) ? schema.properties : {};
  const root = valueSlot(bound);
  for (const { group, keys } of groupFields(props)) {
    const nodes = keys.map((k) => renderNode(doc, props[k], childSlot(root, k, schema), k, ctx));
    if (!group) { host.append(...nodes); continue; }
    const section = make(doc, 'div', 'tlf-section');
    const head = button(doc, 'tlf-section-hd', group);
    head.setAttribute('aria-expanded', 'true');
    head.addEventListener('click', () => {
      const collapsed = section.classList.toggle('collapsed');
      head.setAttribute('aria-expanded', String(!collapsed));
    });
    const body = make(doc, 'div', 'tlf-section-body');
    body.append(...nodes);
    section.append(head, body);
    host.append(section);
  }
}

export const SCHEMA_FORM_CSS = `
.tlf-field{display:grid;gap:6px;margin:0 0 12px}
.tlf-lbl,.tlf-group-lbl{font:600 12.5px/1.3 var(--font-display,system-ui);color:var(--mut)}
.tlf-help{margin:0;font-size:12px;color:var(--faint)}
.tlf-check{display:flex;flex-wrap:wrap;align-items:center;gap:8px;margin:0 0 12px;min-height:44px}
.tlf-check input{width:20px;height:20px;accent-color:var(--acc)}
.tlf-seg{display:flex;flex-wrap:wrap;gap:6px}
.tlf-seg-btn,.tlf-add,.tlf-arr-rm,.tlf-drag,.tlf-section-hd{min-height:40px;border-radius:10px;border:1px solid var(--line);background:var(--bg-1);color:var(--ink);font:600 13px/1 var(--font-display,system-ui);padding:0 12px;cursor:pointer}
.tlf-seg-btn.on{border-color:var(--acc);color:var(--acc)}
.tlf-colour{display:flex;flex-wrap:wrap;align-items:center;gap:8px}
.tlf-swatch{width:32px;height:32px;border-radius:50%;border:2px solid transparent;cursor:pointer;padding:0}
.tlf-swatch.on{border-color:var(--ink)}
.tlf-field .tlf-colour input[type=color]:not([hidden]){display:inline-block;width:44px;min-height:0;height:36px;border:1px solid var(--line);border-radius:8px;background:none;padding:2px}
.tlf-slider{display:flex;align-items:center;gap:10px}
.tlf-field .tlf-slider input[type=range]:not([hidden]){flex:1;min-height:36px;padding:0;border:0;background:none;box-shadow:none;accent-color:var(--acc)}
.tlf-val{min-width:3ch;font-variant-numeric:tabular-nums;color:var(--ink)}
.tlf-group{border:1px solid var(--line);border-radius:12px;padding:10px;margin:0 0 12px;display:grid;gap:4px}
.tlf-rows{display:grid;gap:8px}
.tlf-arr-row,.tlf-prim-row{display:grid;grid-template-columns:auto auto 1fr;gap:8px;align-items:start;border-radius:10px;padding:6px;background:var(--bg-1)}
.tlf-prim-row{grid-template-columns:auto 1fr auto}
.tlf-arr-row.dragging,.tlf-prim-row.dragging{outline:2px dashed var(--acc)}
.tlf-drag{cursor:grab;touch-action:none;padding:0 10px}
.tlf-add{justify-self:start}
.tlf-section{margin:4px 0 12px}
.tlf-section-hd{width:100%;text-align:left;margin-bottom:10px;background:none}
.tlf-section-hd::after{content:"▾";float:right;color:var(--mut)}
.tlf-section.collapsed .tlf-section-hd::after{content:"▸"}
.tlf-section.collapsed .tlf-section-body{display:none}
`;

// Slider-driven formulas shared by the explorer and the mixer: the slider schema and markup, and the
// browser-side compiler that turns a formula over V.* into a guarded function.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

export const sliderSchema = Object.freeze({
  type: 'object',
  additionalProperties: false,
  required: ['key', 'label', 'min', 'max', 'value'],
  properties: {
    key: { type: 'string', title: 'Variable name (used in formulas as V.key)' },
    label: { type: 'string', title: 'Label' },
    min: { type: 'number', title: 'Minimum' },
    max: { type: 'number', title: 'Maximum' },
    value: { type: 'number', title: 'Start value' },
    step: { type: 'number', title: 'Step', default: 1 },
    unit: { type: 'string', title: 'Unit', default: '' },
  },
});

export const bandSchema = Object.freeze({
  type: 'object',
  additionalProperties: false,
  required: ['max', 'label'],
  properties: {
    max: { type: 'number', title: 'Value up to which this band applies' },
    label: { type: 'string', title: 'Verdict text' },
    colour: { type: 'string', title: 'Verdict colour', 'x-control': 'color' },
  },
});

const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const str = (v) => (v === null || v === undefined ? '' : String(v));

// The usable sliders: records only, at most `limit` of them.
export function slidersOf(list, limit) {
  return (Array.isArray(list) ? list : []).filter((s) => s && typeof s === 'object' && !Array.isArray(s)).slice(0, limit);
}

// One labelled range input per slider; the script reads data-key and data-unit.
export function sliderFields(sliders, id, cls) {
  return sliders.map((s) => {
    const key = str(s.key);
    const fid = id + '-' + key;
    const num = (v, d) => scriptJson(isNum(v) ? v : d);
    return '<div class="pg-field"><label for="' + esc(fid) + '">' + esc(s.label) + ' <b data-val="' + esc(key) + '"></b></label>'
      + '<input type="range" class="' + cls + '" id="' + esc(fid) + '" data-key="' + esc(key) + '" data-unit="' + esc(s.unit) + '"'
      + ' min="' + num(s.min, 0) + '" max="' + num(s.max, 100) + '" step="' + num(s.step, 1) + '" value="' + num(s.value, 0) + '"></div>';
  }).join('');
}

// Browser-side helpers (ES5): read the sliders into V, compile formulas, format numbers, pick a band.
// A key that is a plain identifier (and not a reserved word or an argument name) is also a bare local.
export const FORMULA_SCRIPT = [
  "var RESERVED=' break case catch class const continue debugger default delete do else enum export extends false finally for function if import in instanceof new null return super switch this throw true try typeof var void while with yield let static implements interface package private protected public await arguments eval undefined NaN Infinity ';",
  'function bare(k,args){return /^[A-Za-z_$][\\w$]*$/.test(k)&&RESERVED.indexOf(\' \'+k+\' \')<0&&args.indexOf(k)<0;}',
  'function compile(expr,keys,args,empty,fallback){',
  "var src=typeof expr==='string'&&expr.replace(/\\s+/g,'')!==''?expr:empty,decl='',f;",
  "for(var i=0;i<keys.length;i++){if(bare(keys[i],args))decl+='var '+keys[i]+'=V['+JSON.stringify(keys[i])+'];';}",
  "try{f=Function.apply(null,args.concat([decl+'return (\\n'+src+'\\n);']));}catch(e){f=null;}",
  'return function(){if(!f)return fallback;try{return f.apply(null,arguments);}catch(e){return fallback;}};',
  '}',
  'function sliderKeys(list){var out=[];for(var i=0;i<list.length;i++)out.push(list[i].getAttribute(\'data-key\'));return out;}',
  'function readV(list){var V={};for(var i=0;i<list.length;i++){var s=list[i],k=s.getAttribute(\'data-key\'),v=Number(s.value);V[k]=v;',
  "var b=root.querySelector('[data-val=\"'+String(k).replace(/[\"\\\\]/g,'\\\\$&')+'\"]');if(b)b.textContent=s.value+(s.getAttribute('data-unit')||'');}return V;}",
  "function fmtNum(v,d){v=Number(v);return isFinite(v)?v.toFixed(d):'–';}",
  'function pickBand(bands,v){if(!Array.isArray(bands)||!bands.length)return null;',
  'for(var i=0;i<bands.length;i++){if(bands[i]&&Number(bands[i].max)>=v)return bands[i];}return bands[bands.length-1]||null;}',
  "function decimalsOf(v,d){return typeof v==='number'&&isFinite(v)?Math.min(10,Math.max(0,Math.round(v))):d;}",
].join('\n');

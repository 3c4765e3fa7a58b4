// Slider-driven formulas shared by the explorer and the mixer: the slider schema and markup, and the
// browser-side reader that turns a formula over V.* into a guarded function.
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
// A formula is read by a small interpreter, never turned into code: numbers, text, the sliders' keys
// (bare, or as V.key and V["key"]), the named arguments, Math.* and a few number functions, the
// arithmetic, comparison and logical operators, "?:" and brackets. Anything else does not compile.
// A key that is a plain identifier (and not a reserved word or an argument name) is also a bare name.
export const FORMULA_SCRIPT = [
  "var RESERVED=' break case catch class const continue debugger default delete do else enum export extends false finally for function if import in instanceof new null return super switch this throw true try typeof var void while with yield let static implements interface package private protected public await arguments eval undefined NaN Infinity ';",
  'function bare(k,args){return /^[A-Za-z_$][\\w$]*$/.test(k)&&RESERVED.indexOf(\' \'+k+\' \')<0&&args.indexOf(k)<0;}',
  'var OWN=Object.prototype.hasOwnProperty;',
  'var FNS={Number:Number,String:String,Boolean:Boolean,isFinite:isFinite,isNaN:isNaN,parseFloat:parseFloat,parseInt:parseInt};',
  'var CONSTS={"true":true,"false":false,"null":null,"undefined":void 0,NaN:NaN,Infinity:Infinity};',
  'var PREC={"||":1,"&&":2,"==":3,"!=":3,"===":3,"!==":3,"<":4,"<=":4,">":4,">=":4,"+":5,"-":5,"*":6,"/":6,"%":6,"**":7};',
  "var TOKEN=/\\s*(?:((?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)|([A-Za-z_$][\\w$]*)|(\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*')|(\\*\\*|===|!==|==|!=|<=|>=|&&|\\|\\||[-+*\\/%<>!?:(),.\\[\\]]))/g;",
  'function lex(src){var out=[],i=0,m;src=String(src);',
  "for(;;){if(/^\\s*$/.test(src.slice(i)))return out;TOKEN.lastIndex=i;m=TOKEN.exec(src);if(!m||m.index!==i)throw new SyntaxError('formula');i=TOKEN.lastIndex;",
  "if(m[1])out.push({k:'num',v:Number(m[1])});else if(m[2])out.push({k:'id',v:m[2]});",
  "else if(m[3])out.push({k:'str',v:m[3].charAt(0)==='\"'?JSON.parse(m[3]):m[3].slice(1,-1).replace(/\\\\(.)/g,'$1')});else out.push({k:'op',v:m[4]});}}",
  'function binary(o,l,r){switch(o){',
  "case'||':return function(a){return l(a)||r(a);};case'&&':return function(a){return l(a)&&r(a);};",
  "case'==':return function(a){return l(a)==r(a);};case'!=':return function(a){return l(a)!=r(a);};",
  "case'===':return function(a){return l(a)===r(a);};case'!==':return function(a){return l(a)!==r(a);};",
  "case'<':return function(a){return l(a)<r(a);};case'<=':return function(a){return l(a)<=r(a);};",
  "case'>':return function(a){return l(a)>r(a);};case'>=':return function(a){return l(a)>=r(a);};",
  "case'+':return function(a){return l(a)+r(a);};case'-':return function(a){return l(a)-r(a);};",
  "case'*':return function(a){return l(a)*r(a);};case'/':return function(a){return l(a)/r(a);};",
  "case'%':return function(a){return l(a)%r(a);};default:return function(a){return Math.pow(l(a),r(a));};}}",
  // parse(src, keys, args) -> a function of the argument list; throws when the formula does not compile
  'function parseFormula(src,keys,args){var t=lex(src),p=0,vAt=args.indexOf(\'V\');',
  "function is(v){return p<t.length&&t[p].k==='op'&&t[p].v===v;}",
  "function eat(v){if(!is(v))throw new SyntaxError('formula');p++;}",
  "function fromV(key){return function(a){var V=vAt<0?null:a[vAt],k=String(key(a));return V&&OWN.call(V,k)?V[k]:void 0;};}",
  "function keyAfter(){if(is('.')){p++;var n=t[p++];if(!n||n.k!=='id')throw new SyntaxError('formula');return function(){return n.v;};}",
  "eat('[');var e=cond();eat(']');return e;}",
  'function callArgs(){var list=[];eat(\'(\');if(!is(\')\'))for(;;){list.push(cond());if(is(\')\'))break;eat(\',\');}p++;return list;}',
  "function call(fn,self,list){return function(a){var vals=[];for(var i=0;i<list.length;i++)vals.push(list[i](a));return fn.apply(self,vals);};}",
  'function primary(){var x=t[p++];if(!x)throw new SyntaxError(\'formula\');',
  "if(x.k==='num'||x.k==='str')return function(){return x.v;};",
  "if(x.k==='op'){if(x.v!=='(')throw new SyntaxError('formula');var e=cond();eat(')');return e;}",
  "if(x.v==='Math'){var k=keyAfter()();if(!OWN.call(Math,k))throw new SyntaxError('formula');",
  "if(typeof Math[k]==='function'){if(!is('('))throw new SyntaxError('formula');return call(Math[k],Math,callArgs());}return function(){return Math[k];};}",
  "if(x.v==='V'&&vAt>=0)return fromV(keyAfter());",
  "if(OWN.call(FNS,x.v)&&is('('))return call(FNS[x.v],null,callArgs());",
  "var at=args.indexOf(x.v);if(at>=0)return function(a){return a[at];};",
  "if(keys.indexOf(x.v)>=0&&bare(x.v,args))return fromV(function(){return x.v;});",
  "if(OWN.call(CONSTS,x.v))return function(){return CONSTS[x.v];};throw new SyntaxError('formula');}",
  "function unary(){if(is('-')||is('+')||is('!')){var o=t[p++].v,e=unary();",
  "return o==='-'?function(a){return -e(a);}:o==='+'?function(a){return +e(a);}:function(a){return !e(a);};}return primary();}",
  "function chain(min){var l=unary();for(;;){var x=t[p];if(!x||x.k!=='op'||!OWN.call(PREC,x.v)||PREC[x.v]<min)return l;p++;",
  "l=binary(x.v,l,chain(x.v==='**'?7:PREC[x.v]+1));}}",
  "function cond(){var c=chain(1);if(!is('?'))return c;p++;var y=cond();eat(':');var n=cond();return function(a){return c(a)?y(a):n(a);};}",
  "var f=cond();if(p!==t.length)throw new SyntaxError('formula');return f;}",
  'function compile(expr,keys,args,empty,fallback){',
  "var src=typeof expr==='string'&&expr.replace(/\\s+/g,'')!==''?expr:empty,f;",
  'try{f=parseFormula(src,keys,args);}catch(e){f=null;}',
  'return function(){if(!f)return fallback;try{return f(arguments);}catch(e){return fallback;}};',
  '}',
  'function sliderKeys(list){var out=[];for(var i=0;i<list.length;i++)out.push(list[i].getAttribute(\'data-key\'));return out;}',
  'function readV(list){var V={};for(var i=0;i<list.length;i++){var s=list[i],k=s.getAttribute(\'data-key\'),v=Number(s.value);V[k]=v;',
  "var b=root.querySelector('[data-val=\"'+String(k).replace(/[\"\\\\]/g,'\\\\$&')+'\"]');if(b)b.textContent=s.value+(s.getAttribute('data-unit')||'');}return V;}",
  "function fmtNum(v,d){v=Number(v);return isFinite(v)?v.toFixed(d):'–';}",
  'function pickBand(bands,v){if(!Array.isArray(bands)||!bands.length)return null;',
  'for(var i=0;i<bands.length;i++){if(bands[i]&&Number(bands[i].max)>=v)return bands[i];}return bands[bands.length-1]||null;}',
  "function decimalsOf(v,d){return typeof v==='number'&&isFinite(v)?Math.min(10,Math.max(0,Math.round(v))):d;}",
].join('\n');

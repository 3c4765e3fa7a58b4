// Keyboard layout reach: how often a text sends the fingers off the home row on three layouts.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { textDiv } from './helpers.js';

export const DEFAULT_TEXT = 'the quick brown fox jumps over the lazy dog';

// Letter keys only: top, home and bottom rows.
export const LAYOUTS = Object.freeze([
  Object.freeze({ key: 'qwerty', label: 'QWERTY', rows: Object.freeze(['qwertyuiop', 'asdfghjkl', 'zxcvbnm']) }),
  Object.freeze({ key: 'dvorak', label: 'Dvorak', rows: Object.freeze(['pyfgcrl', 'aoeuidhtns', 'qjkxbmwvz']) }),
  Object.freeze({ key: 'colemak', label: 'Colemak', rows: Object.freeze(['qwfpgjluy', 'arstdhneio', 'zxcvbkm']) }),
]);

const presets = [
  {
    name: 'The pangram',
    params: {
      title: 'How far do your fingers travel?',
      text: DEFAULT_TEXT,
      caption: 'Every letter of the alphabet in one sentence.',
    },
  },
  {
    name: 'A tongue-twister',
    params: {
      title: 'A tongue-twister on three keyboards',
      text: 'she sells sea shells by the sea shore',
      caption: 'Lots of s, e and h: watch where those keys sit on each layout.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: { title: { type: 'string' }, text: { type: 'string' }, caption: { type: 'string' } },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.kl-stage', 'display:grid;gap:.8rem'),
    r('.kl-title', 'font-weight:600;color:var(--ink,#e9eef8)'),
    r('.kl-svg', 'width:100%;height:auto;display:block'),
    r('.kl-cap', 'border-left:3px solid #22d3ee;padding:.2rem 0 .2rem .7rem;color:var(--ink-dim,#cdd6e6);min-height:1.4em'),
    r('.kl-label', 'display:grid;gap:.3rem;font-weight:600;color:var(--ink-dim,#cdd6e6)'),
    r('.kl-text', 'font:inherit;font-weight:400;padding:.5rem .7rem;border-radius:10px;border:1px solid var(--line,#23304a);background:#0b1220;'
      + 'color:var(--ink,#e9eef8);resize:vertical'),
    r('.kl-lays', 'display:flex;flex-wrap:wrap;gap:.45rem'),
    r('.kl-lay', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.35rem .9rem;font:inherit;cursor:pointer;min-height:36px'),
    r('.kl-lay.on', 'border-color:#2dd4bf;background:rgba(45,212,191,.14);color:#2dd4bf'),
    r('.kl-readout', 'color:var(--ink-dim,#cdd6e6)'),
    r('.kl-readout b', 'color:#fff'),
  ].join('\n');
}

function script(layouts) {
  return [
    'var LAYOUTS=' + scriptJson(layouts) + ',NS=\'http://www.w3.org/2000/svg\';',
    "var keysG=$('[data-role=\"keys\"]'),cmp=$('[data-role=\"cmpg\"]'),cap=$('[data-role=\"cap\"]'),text=$('[data-role=\"text\"]'),",
    "lays=$$('[data-role=\"lay\"]'),reach=$('[data-role=\"reach\"]'),home=$('[data-role=\"home\"]');",
    'if(!keysG||!cmp||!cap||!text||!lays.length)return;',
    'var cur=0;',
    "function el(parent,tag,a,txt){var e=document.createElementNS(NS,tag);for(var k in a)e.setAttribute(k,String(a[k]));if(txt!==undefined)e.textContent=txt;parent.appendChild(e);return e;}",
    'function empty(g){while(g.firstChild)g.removeChild(g.firstChild);}',
    "function counts(){var c={},s=String(text.value).toLowerCase();for(var i=0;i<s.length;i++){var ch=s.charAt(i);if(ch>='a'&&ch<='z')c[ch]=(c[ch]||0)+1;}return c;}",
    'function tally(L,c){var h=0,r=0;for(var k in c){if(L.rows[1].indexOf(k)>=0)h+=c[k];else r+=c[k];}return {home:h,reach:r,total:h+r};}',
    'function draw(){var c=counts(),L=LAYOUTS[cur],top=1,t=LAYOUTS.map(function(x){return tally(x,c);});',
    'for(var k in c)if(c[k]>top)top=c[k];',
    'empty(keysG);L.rows.forEach(function(row,ri){var w=row.length*40+(row.length-1)*6,x0=(460-w)/2,y=10+ri*46;',
    'for(var i=0;i<row.length;i++){var ch=row.charAt(i),n=c[ch]||0,x=x0+i*46;',
    "var fill=n?'rgba(45,212,191,'+(Math.round((0.16+0.64*n/top)*100)/100)+')':'#0c1424';",
    "el(keysG,'rect',{x:x,y:y,width:40,height:40,rx:7,fill:fill,stroke:ri===1?'#2dd4bf':'#2a3a5e','stroke-width':ri===1?1.6:1,'data-key':ch});",
    "el(keysG,'text',{x:x+20,y:y+20,'text-anchor':'middle','dominant-baseline':'central','font-size':15,'font-weight':300,fill:'#e9eef8'},ch);}});",
    'var most=1;t.forEach(function(x){if(x.reach>most)most=x.reach;});',
    'empty(cmp);LAYOUTS.forEach(function(x,i){var y=10+i*34,w=Math.round(300*t[i].reach/most*100)/100,on=i===cur;',
    "el(cmp,'text',{x:100,y:y+11,'text-anchor':'end','dominant-baseline':'central','font-size':13,fill:on?'#fff':'#9fb3c8'},x.label);",
    "el(cmp,'rect',{x:110,y:y,width:w,height:22,rx:4,fill:on?'#22d3ee':'#39496e','data-layout':x.key});",
    "el(cmp,'text',{x:110+w+8,y:y+11,'dominant-baseline':'central','font-size':13,fill:on?'#fff':'#9fb3c8'},String(t[i].reach));});",
    'var me=t[cur],q=t[0];',
    'if(reach)reach.textContent=String(me.reach);',
    "if(home)home.textContent=(me.total?Math.round(me.home/me.total*100):0)+'%';",
    "if(me.total<=8)cap.textContent='Type a longer sentence to see the layouts pull apart.';",
    "else if(cur===0)cap.textContent='QWERTY sends your fingers off the home row '+q.reach+' times for this text. Flip to Dvorak or Colemak and watch that fall.';",
    "else cap.textContent=L.label+' keeps far more typing on the home row than QWERTY ('+me.reach+' reaches against '+q.reach+').';",
    '}',
    "lays.forEach(function(b,i){b.addEventListener('click',function(){cur=i;lays.forEach(function(o,j){o.classList.toggle('on',j===i);",
    "o.setAttribute('aria-pressed',j===i?'true':'false');});draw();});});",
    "text.addEventListener('input',draw);",
    'draw();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const start = typeof p.text === 'string' && p.text !== '' ? p.text : DEFAULT_TEXT;
  const buttons = LAYOUTS.map((l, i) => '<button type="button" class="kl-lay' + (i ? '' : ' on') + '" data-role="lay" aria-pressed="' + (i ? 'false' : 'true') + '">'
    + l.label + '</button>').join('');
  const html = '<div class="pg-stage kl-stage">'
    + textDiv('kl-title', p.title)
    + '<svg class="kl-svg" viewBox="0 0 460 170" role="img" aria-label="Keyboard heatmap: each key shaded by how often the current text uses that letter">'
    + '<g data-role="keys"></g></svg>'
    + '<svg class="kl-svg" viewBox="0 0 460 110" role="img" aria-label="Total finger reaches off the home row, compared across layouts">'
    + '<g data-role="cmpg"></g></svg>'
    + '<div class="kl-cap" data-role="cap" aria-live="polite">' + esc(typeof p.caption === 'string' ? p.caption : '') + '</div>'
    + '<label class="kl-label">Your text<textarea class="kl-text" data-role="text" rows="2" spellcheck="false">' + esc(start) + '</textarea></label>'
    + '<div class="kl-lays" role="group" aria-label="Keyboard layout">' + buttons + '</div>'
    + '<div class="pg-readout kl-readout">reaches off home row <b data-role="reach">0</b> · on home row <b data-role="home">0%</b></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(LAYOUTS) };
}

export default Object.freeze({
  id: 'keyboard-layout',
  name: 'Keyboard layout reach',
  category: 'language',
  description: 'Type a phrase and compare how far QWERTY, Dvorak and Colemak send your fingers off the home row; keys heat-shade by use.',
  paramsSchema,
  presets,
  build,
});

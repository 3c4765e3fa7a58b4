// Key change: a four-chord loop played twice through Web Audio, the second time optionally a tone higher.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { textDiv } from './helpers.js';

// C major, G major, A minor, F major as MIDI note numbers.
export const LOOP = Object.freeze([[60, 64, 67], [67, 71, 74], [69, 72, 76], [65, 69, 72]]);
export const BEAT = 0.62;

// The eight chords of a mode: the loop twice, the second four raised a whole tone in "lift".
export function chords(mode) {
  return [...LOOP, ...LOOP].map((notes, i) => ({ notes: notes.map((m) => (mode === 'lift' && i >= 4 ? m + 2 : m)), lifted: mode === 'lift' && i >= 4 }));
}

const presets = [
  {
    name: 'The classic lift',
    params: {
      title: 'Hear a key change',
      caption: 'The truck-driver’s gear change: the same four chords, then everything a whole tone up. Use headphones or speakers.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: { title: { type: 'string' }, caption: { type: 'string' } },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.kc-stage', 'display:grid;gap:.85rem'),
    r('.kc-title', 'font-weight:600;color:var(--ink,#e9eef8)'),
    r('.kc-status', 'border-left:3px solid #f472b6;padding:.25rem 0 .25rem .7rem;color:var(--ink-dim,#cdd6e6);min-height:1.4em'),
    r('.kc-pips', 'display:flex;gap:.5rem;align-items:center;flex-wrap:wrap'),
    r('.kc-pip', 'position:relative;width:1.5rem;height:1.5rem;border-radius:50%;background:#1a2336;border:1px solid var(--line,#23304a);'
      + 'transition:background .12s,transform .12s,box-shadow .12s'),
    r('.kc-pip:nth-child(5)', 'margin-left:1rem'),
    r('.kc-pip:nth-child(5)::before', 'content:"";position:absolute;left:-.8rem;top:-.3rem;bottom:-.3rem;border-left:2px dashed var(--ink-faint,#717d99)'),
    r('.kc-pip.on', 'background:#f472b6;border-color:#f472b6;box-shadow:0 0 12px rgba(244,114,182,.8);transform:scale(1.12)'),
    r('.kc-pip.on.lift', 'background:#2dd4bf;border-color:#2dd4bf;box-shadow:0 0 12px rgba(45,212,191,.8)'),
    r('.kc-buttons', 'display:flex;flex-wrap:wrap;gap:.5rem'),
    r('.kc-btn', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.45rem 1rem;font:inherit;cursor:pointer;min-height:40px'),
    r('.kc-btn[aria-pressed="true"]', 'border-color:#2dd4bf;color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.kc-cap', 'font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script() {
  return [
    LIFECYCLE_SCRIPT,
    'var PLAIN=' + scriptJson(chords('plain')) + ',LIFT=' + scriptJson(chords('lift')) + ',BEAT=' + scriptJson(BEAT) + ';',
    "var status=$('[data-role=\"status\"]'),pips=$$('[data-role=\"pip\"]'),plays=$$('[data-role=\"play\"]'),stopBtn=$('[data-role=\"stop\"]');",
    'if(!status||pips.length!==8||!plays.length)return;',
    'var ctx=null,run=null;',
    "function unlight(){pips.forEach(function(p){p.classList.remove('on');p.classList.remove('lift');});}",
    "function unpress(){plays.forEach(function(b){b.setAttribute('aria-pressed','false');});}",
    // One run: its own master gain, voices and timers. The master leaves the output once every voice has ended.
    'function release(r){if(r.master){try{r.master.disconnect();}catch(e){}r.master=null;}}',
    'function ended(r,v){try{v.o.disconnect();}catch(e){}try{v.g.disconnect();}catch(e){}r.left--;if(r.left<=0)release(r);}',
    'function halt(r){if(!r)return;r.jobs.forEach(function(j){life.cancel(j);});r.jobs=[];',
    'if(r.watch){r.watch.disconnect();r.watch=null;}',
    'var t=ctx.currentTime;',
    'if(r.master){try{var g=r.master.gain;g.cancelScheduledValues(t);g.setValueAtTime(g.value,t);g.linearRampToValueAtTime(0.0001,t+0.05);}catch(e){}}',
    'r.voices.forEach(function(v){try{v.o.stop(t+0.05);}catch(e){}});',
    'if(!r.voices.length)release(r);}',
    "function stop(quiet){var r=run;run=null;halt(r);unlight();unpress();if(!quiet)status.textContent='Stopped.';}",
    'function voice(r,m,at){var o=ctx.createOscillator(),g=ctx.createGain(),v={o:o,g:g};',
    "o.type='triangle';o.frequency.setValueAtTime(440*Math.pow(2,(m-69)/12),at);",
    'g.gain.setValueAtTime(0.0001,at);g.gain.exponentialRampToValueAtTime(0.09,at+0.02);g.gain.exponentialRampToValueAtTime(0.0001,at+BEAT*0.96);',
    'o.connect(g);g.connect(r.master);o.onended=function(){ended(r,v);};o.start(at);o.stop(at+BEAT*0.96+0.05);r.voices.push(v);r.left++;}',
    'function play(mode,btn){',
    'var A=window.AudioContext||window.webkitAudioContext;',
    "if(!A){status.textContent='Audio not available in this browser';return;}",
    'stop(true);',
    "if(!ctx){try{ctx=new A();}catch(e){ctx=null;}if(!ctx){status.textContent='Audio not available in this browser';return;}}",
    "if(ctx.state==='suspended'&&ctx.resume){try{var p=ctx.resume();if(p&&p.catch)p.catch(function(){});}catch(e){}}",
    "var list=mode==='lift'?LIFT:PLAIN,r={master:ctx.createGain(),voices:[],left:0,jobs:[],watch:null};run=r;",
    'r.master.gain.value=0.9;r.master.connect(ctx.destination);',
    "plays.forEach(function(b){b.setAttribute('aria-pressed',b===btn?'true':'false');});",
    "status.textContent=mode==='lift'?'Playing… listen for the lift halfway':'Playing… same key throughout';",
    'var t0=ctx.currentTime+0.08;',
    'list.forEach(function(c,i){c.notes.forEach(function(m){voice(r,m,t0+i*BEAT);});',
    "r.jobs.push(life.later(function(){unlight();pips[i].classList.add('on');if(c.lifted)pips[i].classList.add('lift');},Math.round(i*BEAT*1000)));});",
    "r.jobs.push(life.later(function(){if(run!==r)return;run=null;r.jobs=[];if(r.watch){r.watch.disconnect();r.watch=null;}unlight();unpress();",
    "status.textContent='Done — play it again, or try the other one.';},Math.round(8*BEAT*1000)+200));",
    // The page may drop the widget mid-loop: the sound stops with it.
    "if(typeof MutationObserver==='function'){r.watch=new MutationObserver(function(){if(!root.isConnected&&run===r)stop(true);});",
    'r.watch.observe(document,{childList:true,subtree:true});}',
    '}',
    "plays.forEach(function(b){b.addEventListener('click',function(){play(b.getAttribute('data-mode'),b);});});",
    "if(stopBtn)stopBtn.addEventListener('click',function(){stop(false);});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const pips = Array.from({ length: 8 }, () => '<span class="kc-pip" data-role="pip"></span>').join('');
  const html = '<div class="pg-stage kc-stage">'
    + textDiv('kc-title', p.title)
    + '<div class="kc-status" data-role="status" aria-live="polite">Pick a version and press play.</div>'
    + '<div class="kc-pips" role="img" aria-label="Eight chords; the current chord lights as it plays">' + pips + '</div>'
    + '<div class="kc-buttons" role="group" aria-label="Play options">'
    + '<button type="button" class="kc-btn" data-role="play" data-mode="plain" aria-pressed="false">Play the loop (same key)</button>'
    + '<button type="button" class="kc-btn" data-role="play" data-mode="lift" aria-pressed="false">Play with the key change</button>'
    + '<button type="button" class="kc-btn" data-role="stop">Stop</button></div>'
    + textDiv('kc-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script() };
}

export default Object.freeze({
  id: 'key-change',
  name: 'Key change (modulation)',
  category: 'music',
  description: 'Play a four-chord loop twice — once in one key, once with the second half lifted up a tone — and hear the modulation everyone knows.',
  paramsSchema,
  presets,
  build,
});

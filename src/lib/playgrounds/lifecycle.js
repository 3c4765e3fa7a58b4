// Timers that end with their widget. LIFECYCLE_SCRIPT is ES5 text for a family's script (after the
// wrapper, so `root` is in scope); it defines `life`:
//   life.every(fn, ms), life.later(fn, ms), life.frame(fn): start an interval, a timeout or an animation
//     frame and return its handle (null once the widget is gone); life.cancel(handle) stops one;
//   life.alive(): false once the wrapper has left the document, everything then being stopped;
//   life.stop(): stops everything now.
// Each callback checks first that the wrapper is still in the document; where MutationObserver exists,
// removing the wrapper stops everything at once. Running a script again on the same root stops the
// earlier run's timers, so a re-run never doubles them.
export const LIFECYCLE_SCRIPT = [
  'var life=(function(){',
  'var live=[],done=false,watch=null;',
  'if(root.__pgLife&&typeof root.__pgLife.stop===\'function\')root.__pgLife.stop();',
  'var hasRaf=typeof window.requestAnimationFrame===\'function\'&&typeof window.cancelAnimationFrame===\'function\';',
  'function raf(f){return hasRaf?window.requestAnimationFrame(f):setTimeout(function(){f(new Date().getTime());},16);}',
  'function inDoc(){return typeof root.isConnected===\'boolean\'?root.isConnected:document.documentElement.contains(root);}',
  "function clear(t){if(t.kind==='i')clearInterval(t.h);else if(t.kind==='f'&&hasRaf)window.cancelAnimationFrame(t.h);else clearTimeout(t.h);}",
  'function unwatch(){if(watch){watch.disconnect();watch=null;}}',
  'function drop(t){var i=live.indexOf(t);if(i>=0)live.splice(i,1);if(!live.length)unwatch();}',
  'function stop(){done=true;while(live.length)clear(live.pop());unwatch();}',
  'function alive(){if(!done&&!inDoc())stop();return !done;}',
  'function track(t){live.push(t);',
  "if(!watch&&typeof MutationObserver==='function'){watch=new MutationObserver(function(){alive();});watch.observe(document,{childList:true,subtree:true});}",
  'return t;}',
  // A one-shot callback is dropped after it runs, so a frame loop that asks for the next frame keeps the observer.
  'function once(t,fn,arg){try{if(alive())fn(arg);}finally{drop(t);}}',
  "function every(fn,ms){if(!alive())return null;var t={kind:'i'};t.h=setInterval(function(){if(alive())fn();},ms);return track(t);}",
  "function later(fn,ms){if(!alive())return null;var t={kind:'t'};t.h=setTimeout(function(){once(t,fn);},ms);return track(t);}",
  "function frame(fn){if(!alive())return null;var t={kind:'f'};t.h=raf(function(ts){once(t,fn,ts);});return track(t);}",
  'function cancel(t){if(t){clear(t);drop(t);}}',
  'var api={every:every,later:later,frame:frame,cancel:cancel,alive:alive,stop:stop};',
  'root.__pgLife=api;',
  'return api;',
  '})();',
].join('\n');

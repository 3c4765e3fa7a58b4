// ES5 for the top of a family script. The first run keeps the family's markup as built; a later run on
// the same wrapper puts a fresh copy of it in place (and the wrapper's classes back), so listeners and
// state of the earlier run fall away with the old elements instead of doubling up.
export const RERUN_SCRIPT = [
  '(function(){',
  "var st=root.querySelector('.pg-stage');if(!st)return;",
  'if(st.__pgMarkup===undefined){st.__pgMarkup=st.outerHTML;root.__pgClass=root.className;return;}',
  "var box=document.createElement('div');box.innerHTML=st.__pgMarkup;var fresh=box.firstChild;",
  'fresh.__pgMarkup=st.__pgMarkup;st.parentNode.replaceChild(fresh,st);',
  'if(typeof root.__pgClass===\'string\')root.className=root.__pgClass;',
  '})();',
].join('\n');

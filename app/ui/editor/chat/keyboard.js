// The editor under a phone's on-screen keyboard: its height in --kb and "kb-open" on the body, the
// editor bar kept at the top of what is visible, the caret kept clear of the keyboard, and the scroll
// position given back when the author leaves the fields. Does nothing without a visual viewport.
import { injectStyle } from '../../lib/draw.js';
import {
  CARET_WAIT_MS, FOCUS_WAIT_MS, LEAVE_WAIT_MS, caretScroll, keyboardHeight, keyboardOpen,
} from './keyboardModel.js';

const STYLE_ID = 'kbStyle';
const CSS = `
body.kb-open .nav{display:none !important}
@media (max-width:640px){
  #v-editor{padding-bottom:calc(100px + var(--kb,0px))}
  #v-editor.chat-on{padding-bottom:calc(10rem + var(--kb,0px))}
}`;

const TEXT_FIELD = 'input:not([type]),input[type=text],input[type=search],input[type=url],textarea,[contenteditable="true"],[contenteditable=""]';

export function startPhoneKeyboard({ doc, win, editorOpen, onScroll = () => {} }) {
  const vv = win.visualViewport;
  if (!vv) return { update() {}, reset() {} };
  injectStyle(doc, STYLE_ID, CSS);
  const root = doc.documentElement;
  const $ = (id) => doc.getElementById(id);
  const st = { open: false, kb: 0, remembered: null, caretT: 0, leaveT: 0 };
  const active = () => win.innerWidth <= 640 && editorOpen();

  // a field of the editor, for the focus-leave test (the compose bar counts)
  const editorField = (el) => !!el?.matches?.(TEXT_FIELD) && !!$('v-editor')?.contains(el);
  // a field that scrolls with the page: the title and the block list's fields
  const pageField = (el) => editorField(el) && (el.id === 'postTitle' || !!$('blockList')?.contains(el));

  function paint(kb) {
    const open = keyboardOpen(kb);
    root.style.setProperty('--kb', (open ? kb : 0) + 'px');
    doc.body.classList.toggle('kb-open', open);
    const bar = $('editorBar');
    if (bar) bar.style.transform = open && vv.offsetTop > 0 ? `translateY(${Math.round(vv.offsetTop)}px)` : '';
  }

  function update() {
    if (!active()) { if (st.open) reset(); return; }
    const kb = keyboardHeight({ innerHeight: win.innerHeight, height: vv.height, offsetTop: vv.offsetTop });
    const open = keyboardOpen(kb);
    if (open && !st.open) st.remembered = win.scrollY;
    const moved = open && kb !== st.kb;
    st.open = open;
    st.kb = open ? kb : 0;
    paint(kb);
    // a keyboard still rising may cover the caret the focus just placed
    if (moved && pageField(doc.activeElement)) caretSoon(CARET_WAIT_MS);
  }

  // clears the keyboard state; `restore` scrolls back to where the page was when it opened
  function reset(restore = false) {
    const back = st.remembered;
    st.open = false;
    st.kb = 0;
    st.remembered = null;
    paint(0);
    if (restore && back != null && Math.abs(win.scrollY - back) >= 1) {
      onScroll();
      win.scrollTo({ top: back, behavior: 'auto' });
    }
  }

  // the caret's box, or the field's bottom edge when there is no caret rectangle
  function caretBox(el) {
    if (el.isContentEditable) {
      const sel = doc.getSelection();
      if (sel?.rangeCount && el.contains(sel.focusNode)) {
        const r = doc.createRange();
        try { r.setStart(sel.focusNode, sel.focusOffset); } catch { r.selectNodeContents(el); }
        r.collapse(true);
        const box = [...r.getClientRects()].find((b) => b.height > 0) || r.getBoundingClientRect();
        if (box.height > 0) return { top: box.top, bottom: box.bottom };
      }
    }
    const b = el.getBoundingClientRect();
    return { top: b.bottom, bottom: b.bottom };
  }

  function band() {
    let top = vv.offsetTop;
    const bar = $('editorBar');
    if (bar?.getClientRects().length) top = Math.max(top, bar.getBoundingClientRect().bottom);
    let bottom = vv.offsetTop + vv.height;
    // the compose bar rides on the keyboard and covers the page above it as well
    const chat = $('chatBar');
    if (chat?.getClientRects().length) bottom = Math.min(bottom, chat.getBoundingClientRect().top);
    return { top, bottom };
  }

  function keepCaret() {
    const el = doc.activeElement;
    if (!st.open || !active() || !pageField(el)) return;
    const delta = caretScroll(caretBox(el), band());
    if (!delta) return;
    onScroll();
    win.scrollBy({ top: delta, behavior: 'auto' });
  }
  const caretSoon = (ms) => { clearTimeout(st.caretT); st.caretT = setTimeout(keepCaret, ms); };

  vv.addEventListener('resize', update);
  vv.addEventListener('scroll', update);
  win.addEventListener('resize', update);
  doc.addEventListener('focusin', (e) => {
    if (!editorField(e.target)) return;
    clearTimeout(st.leaveT);
    if (pageField(e.target)) caretSoon(FOCUS_WAIT_MS);
  });
  doc.addEventListener('focusout', () => {
    clearTimeout(st.leaveT);
    st.leaveT = setTimeout(() => {
      if (editorField(doc.activeElement)) return;
      clearTimeout(st.caretT);
      if (st.remembered != null) reset(true);
    }, LEAVE_WAIT_MS);
  });
  doc.addEventListener('selectionchange', () => { if (st.open && pageField(doc.activeElement)) caretSoon(CARET_WAIT_MS); });
  // raw HTML grows with what is typed into it
  doc.addEventListener('input', (e) => {
    const ta = e.target;
    if (!active() || !ta?.classList?.contains('be-raw')) return;
    ta.style.height = 'auto';
    ta.style.height = ta.scrollHeight + 2 + 'px';
  });

  update();
  return { update, reset };
}

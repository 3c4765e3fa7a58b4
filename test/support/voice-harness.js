// The test page's script: the dictation controls mounted on a plain input as the compose bar will mount
// them, with a two-block stand-in of the compose bar's binding, and two figure-panel fields.
import * as stt from '/stt.js';
import { chatInitMic } from '../../app/ui/lib/voice/composeMic.js';
import { makeFigureDictation } from '../../app/ui/lib/voice/fieldDictation.js';
import { makeDialog } from '../../app/ui/dialog.js';
import { makeLayers } from '../../app/ui/layers.js';
import { makeToast } from '../../app/ui/toast.js';

const $ = (id) => document.getElementById(id);
const layers = makeLayers(window);
const showToast = makeToast(document);
const { zundConfirm } = makeDialog({ doc: document, win: window, layers });
window.toasts = [];
const toast = (m) => { window.toasts.push(m); showToast(m); };

// The bar edits the bound block live; binding another block sets the input's value (no input event).
const blocks = { a: 'First block.', b: 'Second block.' };
let bound = 'a';
const input = $('chatInput');
const paint = () => { $('blockA').textContent = blocks.a; $('blockB').textContent = blocks.b; };
input.value = blocks[bound];
input.addEventListener('input', () => { blocks[bound] = input.value; paint(); });
paint();
window.blocks = blocks;

window.mic = chatInitMic({ doc: document, win: window, stt, input, mount: $('chatVoice'), toast, confirm: zundConfirm });
window.bind = (id, { tell = false } = {}) => {
  if (tell) window.mic.rebind();
  bound = id;
  input.value = blocks[id];
};

const fig = makeFigureDictation({ doc: document, win: window, stt, toast });
fig.attach();
Object.assign(window, fig);
$('figMicBtn').addEventListener('click', () => fig.startFigDictation());
$('figTweakMic').addEventListener('click', () => fig.startFigTweakDictation());
window.fieldInputs = [];
for (const id of ['figDescribeText', 'figTweakText']) $(id).addEventListener('input', () => window.fieldInputs.push(id));
window.harnessReady = true;

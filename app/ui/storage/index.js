// The Video storage screen's chunk: where clips and their posters are uploaded.
import { drawView, injectStyle } from '../lib/draw.js';
import { makeVideoStorage, storageCardHtml } from './videoStorage.js';

export const STORAGE_STYLE_ID = 'videoStorageStyle';

const CSS = `
#r2Card textarea{resize:vertical;line-height:1.45}
#r2Card .wrap-row{flex-wrap:wrap;margin-top:14px}
#r2Card .wrap-row .btn{flex:1 1 150px}
.r2-steps{margin:8px 0 4px;padding-left:20px}
.r2-steps li{margin:2px 0}
.r2-check{display:flex;align-items:center;gap:8px;margin:16px 0 6px;text-transform:none;letter-spacing:0;font:600 14.5px/1.35 var(--font-display);color:var(--ink);cursor:pointer}
.r2-check input{width:18px;height:18px;margin:0;accent-color:var(--acc)}
.r2-note{margin-top:12px}
#r2Cors{margin-top:14px}
.r2-cors{margin:8px 0 10px;font:12.5px/1.5 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace}
`;

export function mount(ctx) {
  const { doc, esc } = ctx;
  const storage = makeVideoStorage(ctx);
  if (drawView(doc, 'v-video-storage', 'r2Card', storageCardHtml(esc))) {
    injectStyle(doc, STORAGE_STYLE_ID, CSS);
    storage.wire();
  }
  return {
    loadR2Settings: storage.loadR2Settings,
    saveR2Settings: storage.saveR2Settings,
    toggleR2Worker: storage.toggleR2Worker,
    clearR2Settings: storage.clearR2Settings,
    showCorsPolicy: storage.showCorsPolicy,
    copyCorsJson: storage.copyCorsJson,
  };
}

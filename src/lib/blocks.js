// The block library: the codec, markdown import and preview HTML. Modules that only need the codec
// import './blocks/codec.js', so markdown import stays a chunk of its own.
export * from './blocks/codec.js';
export { inlineMdToHtml, blocksFromMarkdown, rawDocFromMarkdown } from './blocks/markdown.js';
export { renderPreviewHtml } from './blocks/preview.js';

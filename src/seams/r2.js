// The object-storage seam; its requests live in src/core/r2.
export { makeR2 } from '../core/r2.js';

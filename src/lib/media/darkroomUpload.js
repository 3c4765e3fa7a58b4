// The page module /darkroom-upload.js: the photo intake's rules with the EXIF reader the app serves.
import { readExif as readWith } from './darkroom.js';

export * from './darkroom.js';

let reader = null;
const exifr = () => (reader ??= import('/vendor/exifr.esm.js').catch((err) => { reader = null; throw err; }));

export const readExif = (file) => readWith(file, { parse: async (f, opts) => (await exifr()).parse(f, opts) });

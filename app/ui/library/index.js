// The Library screen's chunk.
import { makeLibrary } from './library.js';

export function mount(ctx) {
  const lib = makeLibrary(ctx);
  if (lib.draw()) lib.wire();
  return {
    initLibrary: lib.initLibrary,
    renderLibSaved: lib.renderLibSaved,
    insertSavedIntoPost: lib.insertSavedIntoPost,
    openInteractiveMakerFromSaved: lib.openInteractiveMakerFromSaved,
    saveToLibrary: lib.saveToLibrary,
    saveInteractiveToLibrary: lib.saveInteractiveToLibrary,
    saveFigureToLibrary: lib.saveFigureToLibrary,
    loadSavedLibrary: lib.loadSavedLibrary,
    listSavedLibrary: lib.listSavedLibrary,
    deleteFromLibrary: lib.deleteFromLibrary,
  };
}

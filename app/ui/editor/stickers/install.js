// The sticker composer's installer: thin, the forge itself loads when the sticker box first opens.

export function installFigStickers(ed) {
  const { doc, win } = ed;
  let forge = null;
  const load = () => (forge ??= import('./forge.js').then((m) => m.makeForge(ed)).catch((err) => {
    forge = null;
    ed.toast?.('The stickers could not be loaded — check your connection and try again.');
    throw err;
  }));
  const call = (name) => async (...args) => (await load())[name](...args);

  ed.figStickers = {
    open: (host) => load().then((f) => f.open(host), () => undefined),
    close: () => { if (forge) forge.then((f) => f.close(), () => {}); },
  };

  // The composer from anywhere: the figure sheet opened at the end of the post when it is closed.
  async function openFigStickers() {
    const $ = (id) => doc.getElementById(id);
    if ($('figLib')?.getAttribute('aria-hidden') !== 'false') {
      if (typeof win.openFigLib !== 'function') return false;
      await win.openFigLib(ed.state?.doc?.blocks?.length ?? null);
    }
    const tile = $('figTileSticker');
    if (!tile) return false;
    if ($('figBrowse')?.hidden) $('figBack')?.click();
    if (tile.getAttribute('aria-expanded') !== 'true') tile.click();
    return true;
  }

  return {
    openFigStickers,
    renderFigStickers: call('renderFigStickers'),
    placeFigSticker: call('placeFigSticker'),
    runFigSticker: call('runFigSticker'),
  };
}

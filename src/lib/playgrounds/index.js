// The playground library: the catalogue, presets and instance building over a family registry.
import { makeRegistry } from './registry.js';
import { withStdProps } from './stdProps.js';
import { buildWith } from './build.js';

export { esc } from './esc.js';
export { SAFE_ID, idHash } from './ids.js';
export { ACCENTS, SRC, RAMPS, applyAccent, hexToRgb, rgbToHex } from './accent.js';
export { CLIP_HEIGHTS, frameParams, frameWrap } from './frame.js';
export { STD_PROPS } from './stdProps.js';
export { CATEGORIES, familyFaults, builtFaults } from './contract.js';
export { FAMILY_ORDER, orderFaults } from './registry.js';

// The library over a family list (the built-in families when none is given).
export function makePlaygrounds({ families } = {}) {
  const registry = makeRegistry(families);
  const { getFamily } = registry;

  function listFamilies() {
    registry.getFamilies();
    return registry.all().map((f) => ({
      id: f.id,
      name: f.name,
      category: f.category,
      description: f.description,
      paramsSchema: withStdProps(f.paramsSchema),
      presets: f.presets.map((p) => ({ name: p.name })),
    }));
  }

  // A copy of the named preset's params, or null; the name must match exactly.
  function getPreset(id, name) {
    const preset = getFamily(id).presets.find((p) => p.name === name);
    return preset ? structuredClone(preset.params) : null;
  }

  const buildInstance = (familyId, params = {}, domId) => buildWith(getFamily(familyId), params, domId);

  return { all: registry.all, getFamilies: registry.getFamilies, getFamily, listFamilies, getPreset, buildInstance };
}

const library = makePlaygrounds();
export const { all, getFamilies, getFamily, listFamilies, getPreset, buildInstance } = library;

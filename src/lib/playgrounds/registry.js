// The family registry: the catalogue order, the family list and the memoised id map.
import { familyFaults } from './contract.js';
import forecastStrip from './forecast-strip.js';
import tempConverter from './temp-converter.js';
import weatherScene from './weather-scene.js';
import doneness from './doneness.js';
import functionExplorer from './function-explorer.js';
import scatterSim from './scatter-sim.js';
import mixer from './mixer.js';
import leverGeometry from './lever-geometry.js';
import chartData from './chart-data.js';
import tappableMeter from './tappable-meter.js';
import sortablePriority from './sortable-priority.js';
import hotspots from './hotspots.js';
import poll from './poll.js';
import scratchReveal from './scratch-reveal.js';
import swipeCarousel from './swipe-carousel.js';
import layerPeel from './layer-peel.js';
import mapRoute from './map-route.js';
import decisionTree from './decision-tree.js';
import imageAnnotator from './image-annotator.js';
import algorithmBuilder from './algorithm-builder.js';
import relationshipNetwork from './relationship-network.js';
import chordDiagram from './chord-diagram.js';
import beatSequencer from './beat-sequencer.js';
import keyboardNotes from './keyboard-notes.js';
import keyChange from './key-change.js';
import morseCode from './morse-code.js';
import caesarCipher from './caesar-cipher.js';
import natoPhonetic from './nato-phonetic.js';
import keyboardLayout from './keyboard-layout.js';
import starRating from './star-rating.js';
import toggleSwitches from './toggle-switches.js';
import tabsPanel from './tabs-panel.js';
import easingCurves from './easing-curves.js';
import colourPalette from './colour-palette.js';
import gradientMaker from './gradient-maker.js';
import colourHarmony from './colour-harmony.js';

// The catalogue order every family takes its place in.
export const FAMILY_ORDER = Object.freeze([
  'toggle-ab', 'function-explorer', 'stepper-timeline', 'scatter-sim', 'tappable-meter', 'mixer', 'stopwatch', 'lever-geometry',
  'sortable-priority', 'quiz-reveal', 'chart-data', 'before-after', 'hotspots', 'risk-grid', 'gauge-dial', 'flip-cards', 'layer-peel',
  'dice-roller', 'reaction-timer', 'tip-split', 'compound-growth', 'countdown', 'bpm-tap', 'word-stats', 'wheel-spinner', 'memory-match',
  'star-rating', 'emoji-slider', 'odometer', 'word-scramble', 'colour-palette', 'world-clocks', 'book-shelf', 'map-route', 'recipe-scaler',
  'spectrum-scale', 'guess-slider', 'bracket', 'chord-diagram', 'budget-donut', 'moon-phase', 'morse-code', 'timeline-scrubber',
  'higher-lower', 'forecast-strip', 'quadrant-plot', 'checklist', 'toggle-switches', 'tabs-panel', 'gradient-maker', 'colour-harmony',
  'beat-sequencer', 'keyboard-notes', 'caesar-cipher', 'nato-phonetic', 'chronology-game', 'time-since', 'temp-converter', 'weather-scene',
  'pros-cons', 'accordion', 'decision-tree', 'poll', 'scratch-reveal', 'swipe-carousel', 'keyboard-layout', 'doneness', 'key-change',
  'easing-curves', 'image-annotator', 'step-explainer', 'scored-quiz', 'sortable-table', 'self-assessment', 'formula-calculator',
  'branching-scenario', 'dataset-explorer', 'drag-to-label', 'algorithm-builder', 'relationship-network',
]);

// The family modules, in catalogue order. Each family module's default export is added here.
export const FAMILIES = Object.freeze([
  functionExplorer,
  scatterSim,
  tappableMeter,
  mixer,
  leverGeometry,
  sortablePriority,
  chartData,
  hotspots,
  layerPeel,
  starRating,
  colourPalette,
  mapRoute,
  chordDiagram,
  morseCode,
  forecastStrip,
  toggleSwitches,
  tabsPanel,
  gradientMaker,
  colourHarmony,
  beatSequencer,
  keyboardNotes,
  caesarCipher,
  natoPhonetic,
  tempConverter,
  weatherScene,
  decisionTree,
  poll,
  scratchReveal,
  swipeCarousel,
  keyboardLayout,
  doneness,
  keyChange,
  easingCurves,
  imageAnnotator,
  algorithmBuilder,
  relationshipNetwork,
]);

export function familyError(id) {
  return Object.assign(new Error('Unknown playground family: ' + id), { code: 'PG_FAMILY', status: 400 });
}

// Places where a list leaves the catalogue order: ids outside it or out of sequence.
export function orderFaults(families) {
  const out = [];
  let last = -1;
  for (const f of families) {
    const at = FAMILY_ORDER.indexOf(f?.id);
    if (at < 0) out.push(JSON.stringify(f?.id) + ' is not in the catalogue order');
    else if (at <= last) out.push('"' + f.id + '" comes out of order');
    else last = at;
  }
  return out;
}

// A registry over a family list; every family is checked when the id map is first built.
export function makeRegistry(families = FAMILIES) {
  const list = Object.freeze([...families]);
  let map = null;

  function getFamilies() {
    if (map) return map;
    const built = new Map();
    for (const f of list) {
      const faults = familyFaults(f);
      if (faults.length) throw new Error('Playground family ' + JSON.stringify(f?.id) + ': ' + faults.join('; '));
      if (built.has(f.id)) throw new Error('Playground family "' + f.id + '" is registered twice');
      built.set(f.id, f);
    }
    map = built;
    return map;
  }

  function getFamily(id) {
    const f = typeof id === 'string' ? getFamilies().get(id) : undefined;
    if (!f) throw familyError(id);
    return f;
  }

  return { all: () => list, getFamilies, getFamily };
}

const registry = makeRegistry();
export const { all, getFamilies, getFamily } = registry;

// The family registry: the catalogue order, the family list and the memoised id map.
import { familyFaults } from './contract.js';
import toggleAb from './toggle-ab.js';
import forecastStrip from './forecast-strip.js';
import quadrantPlot from './quadrant-plot.js';
import checklist from './checklist.js';
import tempConverter from './temp-converter.js';
import weatherScene from './weather-scene.js';
import doneness from './doneness.js';
import sortableTable from './sortable-table.js';
import formulaCalculator from './formula-calculator.js';
import datasetExplorer from './dataset-explorer.js';
import functionExplorer from './function-explorer.js';
import scatterSim from './scatter-sim.js';
import mixer from './mixer.js';
import leverGeometry from './lever-geometry.js';
import chartData from './chart-data.js';
import riskGrid from './risk-grid.js';
import gaugeDial from './gauge-dial.js';
import tipSplit from './tip-split.js';
import compoundGrowth from './compound-growth.js';
import countdown from './countdown.js';
import bpmTap from './bpm-tap.js';
import wordStats from './word-stats.js';
import emojiSlider from './emoji-slider.js';
import odometer from './odometer.js';
import worldClocks from './world-clocks.js';
import recipeScaler from './recipe-scaler.js';
import spectrumScale from './colour-band-scale.js';
import budgetDonut from './budget-donut.js';
import moonPhase from './moon-phase.js';
import beforeAfter from './before-after.js';
import diceRoller from './dice-roller.js';
import reactionTimer from './reaction-timer.js';
import wheelSpinner from './wheel-spinner.js';
import memoryMatch from './memory-match.js';
import wordScramble from './word-scramble.js';
import bookShelf from './book-shelf.js';
import guessSlider from './guess-slider.js';
import bracket from './bracket.js';
import timelineScrubber from './timeline-scrubber.js';
import higherLower from './higher-lower.js';
import chronologyGame from './chronology-game.js';
import timeSince from './time-since.js';
import prosCons from './pros-cons.js';
import accordion from './accordion.js';
import stepperTimeline from './stepper-timeline.js';
import stopwatch from './stopwatch.js';
import quizReveal from './quiz-reveal.js';
import flipCards from './flip-cards.js';
import stepExplainer from './step-explainer.js';
import scoredQuiz from './scored-quiz.js';
import selfAssessment from './self-assessment.js';
import branchingScenario from './branching-scenario.js';
import dragToLabel from './drag-to-label.js';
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

// Every family module; FAMILIES puts them in catalogue order.
const MODULES = [
  toggleAb, forecastStrip, quadrantPlot, checklist, tempConverter, weatherScene, doneness, sortableTable,
  formulaCalculator, datasetExplorer, functionExplorer, scatterSim, mixer, leverGeometry, chartData, riskGrid,
  gaugeDial, tipSplit, compoundGrowth, countdown, bpmTap, wordStats, emojiSlider, odometer,
  worldClocks, recipeScaler, spectrumScale, budgetDonut, moonPhase, beforeAfter, diceRoller, reactionTimer,
  wheelSpinner, memoryMatch, wordScramble, bookShelf, guessSlider, bracket, timelineScrubber, higherLower,
  chronologyGame, timeSince, prosCons, accordion, stepperTimeline, stopwatch, quizReveal, flipCards,
  stepExplainer, scoredQuiz, selfAssessment, branchingScenario, dragToLabel, tappableMeter, sortablePriority, hotspots,
  poll, scratchReveal, swipeCarousel, layerPeel, mapRoute, decisionTree, imageAnnotator, algorithmBuilder,
  relationshipNetwork, chordDiagram, beatSequencer, keyboardNotes, keyChange, morseCode, caesarCipher, natoPhonetic,
  keyboardLayout, starRating, toggleSwitches, tabsPanel, easingCurves, colourPalette, gradientMaker, colourHarmony,
];

// The family modules, in catalogue order.
export const FAMILIES = Object.freeze([...MODULES].sort((a, b) => FAMILY_ORDER.indexOf(a.id) - FAMILY_ORDER.indexOf(b.id)));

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

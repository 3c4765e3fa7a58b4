// The six parameters every family accepts, appended to a family's schema for the catalogue.
import { ACCENTS } from './accent.js';

export const MAX_HEIGHTS = Object.freeze(['auto', 'short', 'medium', 'tall']);

export const STD_PROPS = Object.freeze({
  title: { type: 'string', title: 'Title (heading above the widget)', 'x-inline': true, 'x-group': 'Heading' },
  subtitle: { type: 'string', title: 'Subtitle', 'x-group': 'Heading' },
  caption: { type: 'string', title: 'Caption (footnote under the widget)', 'x-control': 'textarea', 'x-group': 'Heading' },
  accent: { type: 'string', title: 'Accent colour', enum: [...ACCENTS], default: 'default', 'x-control': 'segmented', 'x-group': 'Style' },
  accentCustom: { type: 'string', title: 'Custom accent (hex — used when accent = custom)', 'x-control': 'color', 'x-group': 'Style' },
  maxHeight: {
    type: 'string', title: 'Height cap (taller content clips with a Show-all button)', enum: [...MAX_HEIGHTS], default: 'auto',
    'x-control': 'segmented', 'x-group': 'Style',
  },
});

// A copy of the schema with each standard parameter the family does not declare itself appended.
export function withStdProps(schema) {
  const out = structuredClone(schema);
  const props = { ...(out.properties || {}) };
  for (const [key, node] of Object.entries(STD_PROPS)) {
    if (!Object.hasOwn(props, key)) props[key] = structuredClone(node);
  }
  out.properties = props;
  return out;
}

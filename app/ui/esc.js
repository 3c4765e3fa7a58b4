// HTML escaping for text placed into markup or attribute values.
export { esc } from '../../src/app/html.js';

// The Connect screen's chunk.
import { makeConnect } from './connect.js';

export function mount({ doc, win, api }) {
  const { loadConnect } = makeConnect({ doc, win, api });
  return { loadConnect };
}

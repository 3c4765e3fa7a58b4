// The Partner screen's chunk.
import { makePartner } from './partner.js';

export function mount(ctx) {
  const partner = makePartner(ctx);
  return { initPartner: partner.initPartner };
}

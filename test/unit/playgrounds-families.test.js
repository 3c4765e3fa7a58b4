// Each widget family's tests (playgrounds/<family>.js), run in this one process: as files of their own, each
// loaded jsdom and the families again, and together they took five times the CPU they take here.
// One family alone: node --test test/unit/playgrounds/<family>.js
import { readdir } from 'node:fs/promises';

const dir = new URL('./playgrounds/', import.meta.url);
for (const name of (await readdir(dir)).filter((n) => n.endsWith('.js')).sort()) await import(new URL(name, dir));

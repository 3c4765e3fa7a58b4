// The README's layout table follows the tree: every folder of the editor's chunk is named in its row, and
// every folder the row names exists.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const readme = readFileSync(join(root, 'README.md'), 'utf8');
const rowOf = (folder) => readme.split('\n').find((line) => line.startsWith('| `' + folder + '`'));

test('the layout table names the editor folders as they are on disk', () => {
  const row = rowOf('app/ui/editor/');
  assert.ok(row, 'the table has a row for app/ui/editor/');
  const named = [...row.matchAll(/`([a-z-]+)\/`/g)].map((m) => m[1]).sort();
  const onDisk = readdirSync(join(root, 'app/ui/editor'), { withFileTypes: true }).filter((d) => d.isDirectory()).map((d) => d.name).sort();
  assert.deepEqual(named, onDisk);
});

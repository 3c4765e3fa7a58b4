// An author's edit of a settings file rebuilt on a fresh read of it: only what the author changed is
// written, a change made elsewhere meanwhile is kept, and a field both changed differently is named.

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// JSON with object keys sorted, so two reads of one value compare equal.
function canonical(v) {
  if (Array.isArray(v)) return '[' + v.map((x) => canonical(x ?? null)).join(',') + ']';
  if (isObject(v)) {
    return '{' + Object.keys(v).sort().filter((k) => v[k] !== undefined).map((k) => JSON.stringify(k) + ':' + canonical(v[k])).join(',') + '}';
  }
  return JSON.stringify(v) ?? 'null';
}

export const sameValue = (a, b) => canonical(a) === canonical(b);

// base: the values as the author was shown them; mine: as the author left them; fresh: as the file
// holds them now. Each key lands in one list: `mine` (the author's to write), `theirs` (changed only
// elsewhere, kept as the file has it), `conflicts` (changed on both sides to different values; the
// author's value is in `mine` too) or `untouched`.
export function rebaseFields(base, mine, fresh, keys) {
  const out = { mine: [], theirs: [], conflicts: [], untouched: [] };
  for (const key of keys) {
    const authored = !sameValue(mine[key], base[key]);
    const moved = !sameValue(fresh[key], base[key]);
    if (authored) {
      out.mine.push(key);
      if (moved && !sameValue(fresh[key], mine[key])) out.conflicts.push(key);
    } else {
      out[moved ? 'theirs' : 'untouched'].push(key);
    }
  }
  return out;
}

// The id git gives a blob: the SHA-1 of "blob <length>\0" followed by the bytes.
export async function gitBlobId(bytes) {
  const head = new TextEncoder().encode('blob ' + bytes.length + '\0');
  const all = new Uint8Array(head.length + bytes.length);
  all.set(head);
  all.set(bytes, head.length);
  const digest = new Uint8Array(await globalThis.crypto.subtle.digest('SHA-1', all));
  return [...digest].map((x) => x.toString(16).padStart(2, '0')).join('');
}

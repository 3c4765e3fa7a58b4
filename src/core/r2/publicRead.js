// Whether an uploaded object can be read without credentials.

export async function checkPublicReadable(url, { fetch }) {
  if (!url) return { readable: null, status: 0 };
  let res;
  try {
    res = await fetch(url, { method: 'GET', headers: { Range: 'bytes=0-0' }, cache: 'no-store', credentials: 'omit' });
  } catch {
    return { readable: null, status: 0 };
  }
  try {
    await res.body?.cancel();
  } catch {}
  const { status } = res;
  if ((status >= 200 && status < 300) || status === 206) return { readable: true, status };
  if (status === 401 || status === 403 || status === 404) return { readable: false, status };
  return { readable: null, status };
}

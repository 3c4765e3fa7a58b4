// Widget element ids: the pattern a usable id follows and the short hash that makes one.
export const SAFE_ID = /^[a-zA-Z][\w-]*$/;

export const isSafeId = (id) => typeof id === 'string' && SAFE_ID.test(id);

// h = (h * 31 + code unit) mod 1e9 over the text, written in base 36.
export function idHash(s) {
  const text = String(s);
  let h = 0;
  for (let i = 0; i < text.length; i++) h = (h * 31 + text.charCodeAt(i)) % 1000000000;
  return h.toString(36);
}

// The given id when usable, else one derived from the family and the params' JSON text.
export function widgetId(familyId, params, domId) {
  return isSafeId(domId) ? domId : 'pg-' + familyId + '-' + idHash(JSON.stringify(params));
}

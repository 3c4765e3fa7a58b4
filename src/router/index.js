// The in-page request router: every api call of the UI is answered here.
import { httpError, normaliseRequest } from './request.js';
import { makeLocalAnswers } from './local.js';
import { ROUTES } from './routes.js';

// A collaborator that is not part of this build answers 501 rather than silently.
function need(collab, name, fn) {
  const f = collab && collab[fn];
  if (typeof f !== 'function') {
    const err = httpError(name + '.' + fn + ' is not available in this build', 501, 'NOT_IMPLEMENTED');
    err.unavailable = true;
    throw err;
  }
  return f.bind(collab);
}

export function matchRoute(method, seg, routes = ROUTES) {
  return routes.find((r) => (r.method === 'any' || r.method === method) && r.test(seg)) || null;
}

export function makeRouter(collaborators = {}, { now, uuid } = {}) {
  const c = collaborators;
  const L = makeLocalAnswers({ ...c, need, now, uuid });

  async function api(rawPath, options = {}) {
    const req = normaliseRequest(rawPath, options);
    const r = matchRoute(req.method, req.seg);
    if (!r) throw httpError('not found: ' + req.rawPath, 404);
    try {
      return await r.handle({ ...req, c, L, need });
    } catch (err) {
      if (err && err.unavailable && !err.route) {
        err.route = r.n;
        err.message = req.method + ' ' + r.label + ': ' + err.message;
      }
      throw err;
    }
  }

  return { api };
}

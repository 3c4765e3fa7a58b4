// The router and the repository facade, built from the configuration as it stands when refresh runs.
import { makeRouter } from '../router/index.js';

// Sets the handles in the order given, skipping those this build does not have.
export function publishHandles(win, handles) {
  for (const [name, value] of handles) {
    if (value !== undefined && value !== null) win[name] = value;
  }
}

// collaborators: router collaborators that do not depend on the configuration (blocks, templates, ...).
export function makeEngine({ win, config, storage, makeGithub, makePosts, makeAi, makeR2, draftExists, collaborators = {} }) {
  const client = () => makeGithub(config.getGithub());

  function buildApi() {
    const gh = client();
    const ai = typeof makeAi === 'function' ? makeAi(config) : undefined;
    const posts = typeof makePosts === 'function' ? makePosts(gh, { draftExists }) : undefined;
    return makeRouter({ ...collaborators, config, storage, gh, ai, posts }).api;
  }

  function facade() {
    const byok = config.isConfigured();
    const gh = client();
    return {
      byok,
      getFile: gh.getFile,
      commitMany: gh.commitMany,
      whoami: gh.whoami,
      listTree: gh.listTree,
      listDir: gh.listDir,
      getBinary: gh.getBinary,
      setPagesDomain: gh.setPagesDomain,
      getPages: gh.getPages,
      repo() {
        const { owner, repo, branch } = config.getGithub();
        return { owner, repo, branch };
      },
    };
  }

  function refresh() {
    win.__studioApi = buildApi();
    win.__studioGh = facade();
    win.__studioR2 = typeof makeR2 === 'function' ? makeR2(config) : null;
  }

  return { buildApi, refresh };
}

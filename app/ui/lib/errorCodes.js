// Codes the engine's seams put on their failures (the repository client and the local store).
export const CODES = {
  rateLimit: 'GH_RATE_LIMIT', timeout: 'GH_TIMEOUT', unconfirmed: 'GH_UNCONFIRMED', cancelled: 'ABORTED',
  storageFull: 'STORAGE_FULL', storageBlocked: 'STORAGE_BLOCKED', storageFailed: 'STORAGE_FAILED', storageNewer: 'STORAGE_NEWER',
  storageClosed: 'STORAGE_CLOSED', signedOut: 'SIGNED_OUT',
};

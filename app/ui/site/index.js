// The Site screen's chunk: site settings, navigation tabs, blog theme and custom domain.
import { makeSite } from './site.js';

export function mount(ctx) {
  const site = makeSite(ctx);
  return {
    loadSiteSettings: site.loadSiteSettings,
    saveSiteSettings: site.saveSiteSettings,
    renderDnsPreview: site.renderDnsPreview,
    saveCustomDomain: site.saveCustomDomain,
    verifyCustomDomain: site.verifyCustomDomain,
  };
}

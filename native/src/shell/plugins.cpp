/*
 * Turns the context's capability lists into scope objects and hands them to the plug-ins, which
 * end up in one command table. The HTTP client is returned beside the table because the caller
 * also needs it directly.
 */
#include "shell/plugins.hpp"

#include "plugins/fs.hpp"
#include "plugins/http.hpp"
#include "shell/shell.hpp"
#include "shell/user_dirs.hpp"

namespace vellumry {

Plugins registerPlugins(const Context& context, std::shared_ptr<WindowHandle> window,
                        const std::string& caFile) {
  const Capability& cap = context.capability;
  HttpClientOptions http;
  http.scope = UrlScope(cap.httpScope);
  http.caFile = caFile;
  http.proxy = systemProxyFor;
  http.userAgent = context.identity.productName + "/" + context.identity.version;
  Plugins p;
  p.http = std::make_shared<HttpClient>(std::move(http));
  // The dialog and the file-system plug-ins share this one scope object, so both work from the
  // same folder list.
  auto paths =
      std::make_shared<PathScope>(expandFolderScope(cap.fsScope, userFolders()), homeFolder());

  p.table.add(makeOpenerPlugin(OpenerScope(cap.openerScope), window));
  p.table.add(makeHttpPlugin(p.http));
  p.table.add(makeDialogPlugin(paths, window));
  p.table.add(makeFsPlugin(paths));
  p.table.add(makeClipboardPlugin());
  p.table.add(makeAppPlugin(context.identity));
  p.table.add(makeEventPlugin(window));
  p.table.add(makeWindowPlugin(window));
  return p;
}

}  // namespace vellumry

// The two IPC channels from the page: JSON calls through the script message channel, which only
// the host's relay in the top document reaches, and byte calls as POSTs to the host's scheme.
// Both hand the call to the dispatcher.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "ipc/dispatch.hpp"
#include "shell/guard.hpp"

namespace vellumry {

struct IpcEndpoint {
  const Dispatcher* dispatcher = nullptr;
  std::string windowLabel;
  WebKitWebView* view = nullptr;  // calls count only while this view shows the app's origin
  PageLog log;                    // refused calls, once a page
};

void attachMessageChannel(WebKitUserContentManager* manager, std::shared_ptr<IpcEndpoint> endpoint);

void handleBytePost(WebKitURISchemeRequest* request, std::shared_ptr<IpcEndpoint> endpoint);

}  // namespace vellumry

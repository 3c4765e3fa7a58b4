// HTTP plug-in commands over the HTTP client.
#pragma once

#include <memory>

#include "ipc/command.hpp"
#include "plugins/http_client.hpp"

namespace vellumry {

// Body reads answer the chunk followed by one marker byte: 0 for data, 1 for the final empty read.
std::vector<uint8_t> withMarker(const BodyChunk& chunk);

Plugin makeHttpPlugin(std::shared_ptr<HttpClient> client);

}  // namespace vellumry

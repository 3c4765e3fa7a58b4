// Content type of a served asset: by signature first, then by the name's last extension.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellumry {

// The type the file's leading bytes show, or "" when they show none.
std::string sniffContentType(const uint8_t* data, size_t size);

// The type for a name by its last extension; unknown or missing extensions give "text/html".
std::string typeForExtension(std::string_view name);

std::string contentTypeFor(std::string_view name, const uint8_t* data, size_t size);

// The media type without parameters, in lower case: "text/html" for "TEXT/HTML; charset=utf-8".
std::string mediaTypeOf(std::string_view type);

}  // namespace vellumry

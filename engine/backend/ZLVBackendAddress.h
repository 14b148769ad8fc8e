#pragma once

#include <string_view>

namespace ZLV {

// Whether the engine may send its login (which carries the client secret) and its requests to this
// base address: an "https" address with a host, or an "http" one whose host is a loopback host
// ("localhost", 127.0.0.0/8 or [::1]), for a backend on the same machine. The scheme is matched without
// regard to case; an address with blanks or control characters is refused.
bool isAllowedBackendAddress(std::string_view address);

} // namespace ZLV

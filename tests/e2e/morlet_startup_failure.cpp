// morlet with a sockets start-up that fails, as a system without the library would.
#include "ipv4_run.h"
#include "wsa_error_codes.h"

namespace {

int ADDRESS_TEXT_CALL FailingStartup(std::uint16_t, WsaData*) { return wsa_error::kSystemNotReady; }

}  // namespace

int main() { RunMorlet(FailingStartup); }

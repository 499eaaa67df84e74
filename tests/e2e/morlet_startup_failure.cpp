// morlet with a sockets start-up that fails, as a system without the library would.
#include "ipv4_run.h"

namespace {

int ADDRESS_TEXT_CALL FailingStartup(std::uint16_t, WsaData*) {
  return 10091;  // WSASYSNOTREADY
}

}  // namespace

int main() { RunMorlet(FailingStartup); }

#pragma once
// The whole run of morlet: the sockets start-up, the passes of the dialogue
// and the clean-up.

#include <string_view>

#include "ipv4_text.h"

// WSAStartup's own type, calling convention included.
using SocketsStartup = int(ADDRESS_TEXT_CALL*)(std::uint16_t versionRequested, WsaData* record);

// True when the answer holds the letter Y in either case, before any NUL byte.
bool IsYesAnswer(std::string_view answer);

// The start-up is a parameter so that its failure can be tried.
[[noreturn]] void RunMorlet(SocketsStartup startup);

/*
 * Runs the IPv4 dialogue with WSAStartup as its sockets start-up.
 */
#include "ipv4_run.h"

int main() { RunMorlet(WSAStartup); }

#include "ipv4_dialogue.h"

int main() { RunMorlet(WSAStartup); }

/*
 * Hands the whole run to RunVantrel and takes no arguments.
 */
#include "ipv6_run.h"

int main() { RunVantrel(); }

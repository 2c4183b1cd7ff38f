// A Wine prefix of the test's own inside a private network, for the
// downloads at the services' real host names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "downloaders/private_network.h"

// Runs `body` in a private network whose /etc/hosts is `hosts` and whose
// system trust store holds `ca_file` alone (Wine reads the system's), with
// a prefix of its own made and booted there: the wineserver owns the
// programs' sockets, so it must live in that network. `body` gets the
// prefix's environment; the wineserver is stopped after it and the prefix
// removed.
IsolatedRun run_in_wine_network(const std::string& ca_file, const std::string& hosts,
                                const std::function<bool(const std::vector<std::string>& own_prefix)>& body);

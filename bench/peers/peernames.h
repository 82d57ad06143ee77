#pragma once
// The detectors that bench_peer knows, and whether this build has them.

#include <string>
#include <vector>

struct PeerName {
    std::string name;
    std::string library;  // what the build needed to include it
    bool built;
};

// tovrinal first, then the peers in a fixed order.
const std::vector<PeerName>& peernames();

// The entry of the given name, or null.
const PeerName* findpeer(const std::string& name);

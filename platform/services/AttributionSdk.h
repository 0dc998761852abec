// Stand-in for the install-attribution SDK: an instance per API key and a connect call that a real
// SDK would report to its service with. This one sends nothing; it counts the connections so that
// the game's calls can be seen. The key is held only to tell instances apart and is never written out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AttributionSdk {
public:
    class Instance {
    public:
        void connect() { ++connections_; }
        int connections() const { return connections_; }

    private:
        friend class AttributionSdk;
        std::string key_;
        int connections_ = 0;
    };

    // The instance for `apiKey`, the same one every time for the same key.
    Instance& getInstance(std::string_view apiKey);
    // Connections made so far, over every instance.
    int connections() const;

private:
    std::vector<std::unique_ptr<Instance>> instances_;
};

} // namespace platform

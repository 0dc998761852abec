/*
 * Finds a key's instance by a linear scan, adding it on first use; each is held by pointer, so
 * returned references survive the list growing.
 */
#include "platform/services/AttributionSdk.h"

namespace platform {

AttributionSdk::Instance& AttributionSdk::getInstance(std::string_view apiKey) {
    for (auto& i : instances_) {
        if (i->key_ == apiKey) return *i;
    }
    instances_.push_back(std::make_unique<Instance>());
    instances_.back()->key_ = std::string(apiKey);
    return *instances_.back();
}

int AttributionSdk::connections() const {
    int n = 0;
    for (auto& i : instances_)
        n += i->connections_;
    return n;
}

} // namespace platform

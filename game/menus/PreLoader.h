// The launch counter of the launch scene ("zapusk"): blood starts off on the very first launch and is
// switched on at the second, whatever was chosen during the first.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class PreLoader : public platform::Behaviour<PreLoader> {
public:
    static constexpr const char* kTypeName = "PreLoader";
    static void describe(platform::Describe<PreLoader>& d);

    int zapusk = 0; // this launch's number: 0 on the very first launch

    void onSetUp() override;
};

} // namespace ragride

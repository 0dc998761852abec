// A component that writes down every hook it receives, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace testing_support {

// Collects lines in the order the hooks ran, across all recorders that point to it. They hold a
// plain pointer, so it must outlive them.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    // The lines that end with `suffix`, in order.
    std::vector<std::string> only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            // The length test comes first because the subtraction is unsigned and would wrap for a
            // line shorter than the suffix. For "a:create" and ":create" the comparison starts at
            // 8 - 7 = 1.
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        }
        return out;
    }
};

class Recorder : public platform::Behaviour<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    static void describe(platform::Describe<Recorder>& d) { d.field("label", &Recorder::label); }

    std::string label;
    // May stay null, as after default construction; the hooks then write nothing.
    Journal* journal = nullptr;

    Recorder() = default;
    Recorder(std::string l, Journal& j) : label(std::move(l)), journal(&j) {}

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onSetUp() override { note("setup"); }
    void onFrame(float) override { note("frame"); }
    void onFixedStep(float) override { note("step"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal) journal->add(label + ":" + what);
    }
};

// Same, but set up before everything else, as the level-run manager is.
class EarlyRecorder : public platform::Behaviour<EarlyRecorder, Recorder> {
public:
    static constexpr const char* kTypeName = "EarlyRecorder";
    static void describe(platform::Describe<EarlyRecorder>& d) {
        // Lower values are set up earlier. Creation and frame hooks keep to hierarchy order
        // regardless.
        d.field("label", &EarlyRecorder::label).setUpPriority(-100);
    }
    using Behaviour::Behaviour;
    // Assigns in the body because both members belong to Recorder, and an initializer list cannot
    // name members of a base.
    EarlyRecorder(std::string l, Journal& j) {
        label = std::move(l);
        journal = &j;
    }
};

} // namespace testing_support

// Fuzz target: whatever file lies at the preferences path. The first byte says whether it was named
// by --prefs or is the game's own file; the rest is the file. The store opens it, lists and reads
// every key, and stores one value of each kind, which must read back at once and, on a file, after
// opening it again.
#include <cmath>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/store/PreferencesStore.h"

namespace {

using platform::PreferencesStore;

void readEverything(const PreferencesStore& store) {
    for (auto& e : store.entries()) {
        if (!store.hasKey(e.key)) fuzz::broken("a listed key is not there");
        store.getInt(e.key);
        float f = store.getFloat(e.key);
        (void)f;
        store.getString(e.key);
    }
}

void storeAndCheck(PreferencesStore& store) {
    if (store.setInt("totalScore", 4242) && store.getInt("totalScore") != 4242) fuzz::broken("int lost");
    if (store.setFloat("sliderSlowMo", 1.7f) && store.getFloat("sliderSlowMo") != 1.7f)
        fuzz::broken("float lost");
    if (store.setString("SLanguageL", "RU") && store.getString("SLanguageL") != "RU")
        fuzz::broken("text lost");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto origin = data[0] & 1 ? PreferencesStore::Origin::Own : PreferencesStore::Origin::Named;
    fuzz::clearScratch();
    std::string path = (fuzz::scratchFolder() / "prefs.db").string();
    fuzz::writeFile(path, data + 1, size - 1);
    bool onFile = false;
    {
        PreferencesStore store(path, fuzz::quietLog(), origin);
        readEverything(store);
        storeAndCheck(store);
        readEverything(store);
        onFile = !store.inMemory();
    }
    if (onFile) {
        PreferencesStore again(path, fuzz::quietLog(), origin);
        if (!again.refusal().empty() || again.inMemory()) fuzz::broken("a file the store wrote is refused");
        if (again.getInt("totalScore") != 4242 || again.getString("SLanguageL") != "RU")
            fuzz::broken("a stored value did not survive reopening");
    }
    return 0;
}

// The preference store's file: load, save, load again. What one load keeps, the saved text
// must give back exactly and cleanly.
#include <string>

#include "fuzz_support.h"
#include "platform/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    platform::PreferenceStore first;
    first.LoadText(fuzz::Text(data, size));
    const std::string saved = first.ToText();

    platform::PreferenceStore second;
    FUZZ_CHECK(second.LoadText(saved), saved);
    FUZZ_CHECK(second.ToText() == saved, saved);
    return 0;
}

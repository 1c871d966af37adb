// The fuzz targets under libFuzzer (a clang build with PADDOCK_LIBFUZZER=ON; see scripts/fuzz):
// coverage-guided, for long runs. One program per kind of file. An input is a saved case
// (FuzzCase); bytes without a case header stand for one of the kind's seed files, picked by
// a hash of the first line, so any mutation still reaches a reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCase.h"
#include "FuzzTargets.h"
#include "platform/Debug.h"

using namespace paddock;
using namespace paddock::fuzz;

namespace {
FuzzTargets* g_targets = nullptr;
std::vector<FuzzSlot> g_slots;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetPrintEnabled(false);
    const auto scratch =
        std::filesystem::temp_directory_path() / ("paddock-libfuzz-" + std::to_string(::getpid()));
    g_targets = new FuzzTargets(scratch);
    g_slots = g_targets->Slots(PADDOCK_FUZZ_KIND);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_slots.empty()) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<FuzzCase> c = FuzzCase::Parse(text);
    std::string error;
    if (!c || c->kind != PADDOCK_FUZZ_KIND || !g_targets->Run(*c, error)) {
        const size_t eol = text.find('\n');
        const std::string head = text.substr(0, eol);
        uint64_t h = 1469598103934665603ull;
        for (unsigned char b : head) h = (h ^ b) * 1099511628211ull;
        const FuzzSlot& s = g_slots[h % g_slots.size()];
        FuzzCase raw{PADDOCK_FUZZ_KIND, s.root, s.path, FileForm::File,
                     eol == std::string::npos ? text : text.substr(eol + 1)};
        g_targets->Run(raw, error);
    }
    return 0;
}

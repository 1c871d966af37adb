// The fuzz targets under libFuzzer (a clang build with PADDOCK_LIBFUZZER=ON; see scripts/fuzz):
// coverage-guided, for long runs. One program per kind of file. An input is a saved case
// (FuzzCase); bytes without a case header stand for one of the kind's seed files, picked by
// a hash of the first line, so any mutation still reaches a reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzCase.h"
#include "FuzzTargets.h"
#include "Mutator.h"
#include "platform/ContentFile.h"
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
    // libFuzzer ends the process with exit(): the mirrors' scratch folders go with it.
    std::atexit([] { delete g_targets; });
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half of the changes are libFuzzer's own on the bytes; the other half are the harness's
// changes that know JSON (Mutator), on a case's file, so that deep paths stay reachable.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::optional<FuzzCase> c = FuzzCase::Parse(std::string(reinterpret_cast<char*>(data), size));
    if (!c || seed % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Mutator mutator(seed);
    nlohmann::json doc;
    std::string error;
    const bool parsed = ContentFile::ParseJson(c->bytes, c->path, doc, error);
    c->bytes = mutator.Mutate(c->bytes, parsed ? &doc : nullptr, !parsed);
    const std::string out = c->Format();
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_slots.empty()) return 0;
    const FuzzCase c = g_targets->CaseOf(PADDOCK_FUZZ_KIND,
                                         std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    g_targets->Run(c, error);
    return 0;
}

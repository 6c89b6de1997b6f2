// Store files: any bytes open as a store (damaged text is kept aside, never thrown), and what a
// store writes reads back as the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::LogSink quiet = platform::SetLogSink([](platform::LogId, std::string_view) {});
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    platform::MemoryStoreBackend backend;
    backend.files["NoodleMarch"] = text;
    std::unique_ptr<platform::KeyValueStore> store = backend.Open("NoodleMarch");
    if (!store || store->dirty()) std::abort();
    const std::string first = store->ToJson();

    // A write replaces the file; a damaged file is kept beside it first, byte for byte.
    store->SetString("stgalertdone", "2");
    if (!store->Flush()) std::abort();
    if (store->damaged() || (backend.files.count("NoodleMarch.bad") && backend.files["NoodleMarch.bad"] != text))
        std::abort();

    // Round trip: the written text is a whole store, and writing it again changes nothing.
    platform::KeyValueStore again("NoodleMarch", &backend);
    if (!again.LoadJson(backend.files["NoodleMarch"])) std::abort();
    if (again.ToJson() != backend.files["NoodleMarch"]) std::abort();
    platform::KeyValueStore plain("NoodleMarch", &backend);
    if (!plain.LoadJson(first) || plain.ToJson() != first) std::abort();
    return 0;
}

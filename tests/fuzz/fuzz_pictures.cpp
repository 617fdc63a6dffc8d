// Picture headers: a downloaded picture's format and size (the client and the headless
// backend read only the header), and a picture file's size and soundness as the checker reads them.
#include <cstdio>
#include "engine/headless/headless_backend.h"
#include "engine/resources.h"
#include "fuzz_support.h"
#include "platform/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = kiru::fuzz::text(data, size);
    (void)kiru::pictureFormat(bytes);
    static kiru::HeadlessVideo video;
    if (video.addPicture("fuzz", bytes) && !(video.spriteSize("fuzz").x > 0)) __builtin_trap();
    (void)kiru::Resources::pngHeaderSize(bytes);
    std::string error;
    if (!kiru::Resources::pngIntact(bytes, error) && error.empty()) __builtin_trap();
    return 0;
}

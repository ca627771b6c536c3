// The web edition's side of the services: the page's network state, clipboard and tabs, and the
// data folder's copy in IndexedDB (the page's prelude mounts it and loads it before main runs).
#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/web/Browser.h"

namespace engine {
namespace browser {

bool Online() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

void WriteClipboard(std::string_view text) {
    const std::string copy(text);
    // clang-format off
    EM_ASM(
        {
            const text = UTF8ToString($0);
            if (!navigator.clipboard || !navigator.clipboard.writeText) {
                console.warn("Device: this page may not use the clipboard");
                return;
            }
            navigator.clipboard.writeText(text).catch((e) => console.warn("Device: the clipboard refused the text: " + e));
        },
        copy.c_str());
    // clang-format on
}

}  // namespace browser

void DataDir::Sync() {
    // Asynchronous; the prelude runs one copy at a time and another after it when asked meanwhile.
    EM_ASM({
        if (Module.zcSyncData) Module.zcSyncData();
    });
}

}  // namespace engine

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/gdi.h"
#include "state/app_state.h"
#include "tests/win32/clipboard_holder.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kHoldClipboardSwitch) == 0) {
        return HoldClipboard(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3]);
    }
    testing::InitGoogleTest(&argc, argv);
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    return RUN_ALL_TESTS();
}

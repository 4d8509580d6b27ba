#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/gdi.h"
#include "state/app_state.h"
#include "tests/win32/clipboard_holder.h"
#include "tests/win32/key_holder.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kHoldClipboardSwitch) == 0) {
        return HoldClipboard(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3]);
    }
    if (argc == 6 && std::strcmp(argv[1], kHoldKeySwitch) == 0) {
        return HoldKey(static_cast<UINT>(std::strtoul(argv[2], nullptr, 10)),
                       static_cast<UINT>(std::strtoul(argv[3], nullptr, 10)),
                       static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    }
    testing::InitGoogleTest(&argc, argv);
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <windows.h>
#include <imm.h>

#include <vector>

#include "state/app_state.h"
#include "overlay/overlay.h"
#include "toolbar/toolbar.h"
#include "res/resource.h"
#include "settings/settings_dialog.h"

namespace {

bool HasInputContext(HWND window) {
    HIMC context = ImmGetContext(window);
    if (context) {
        ImmReleaseContext(window, context);
    }
    return context != nullptr;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
    return TRUE;
}

// With a Chinese input method on, a window with an input context gets its
// letters as a composition; the overlay and the toolbar want them as keys,
// while the settings dialog's folder box takes Chinese text.
TEST(InputContext, NoneOnTheOverlayAndTheToolbarOneInTheFolderBox) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    OverlayStart start = {CreateToolbar};
    HWND overlay = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_OVERLAY), nullptr, OverlayProc,
                                      reinterpret_cast<LPARAM>(&start));
    ASSERT_NE(overlay, nullptr);
    HWND toolbar = gApp.toolbar;
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(GetWindow(toolbar, GW_OWNER), overlay);

    std::vector<HWND> keyed = {overlay, toolbar};
    EnumChildWindows(toolbar, CollectChild, reinterpret_cast<LPARAM>(&keyed));
    EXPECT_GE(keyed.size(), 7u) << "the toolbar's five buttons";
    for (HWND window : keyed) {
        EXPECT_FALSE(HasInputContext(window))
            << "window " << window << " id " << GetDlgCtrlID(window);
    }

    HWND settings =
        CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), toolbar, SettingsProc, 0);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(HasInputContext(GetDlgItem(settings, IDC_SAVE_PATH)));

    DestroyWindow(settings);
    DestroyWindow(overlay);
    gApp.toolbar = nullptr;
}

}  // namespace

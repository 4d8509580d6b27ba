#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "stroke_drawing.h"
#include "capture/capture.h"
#include "capture_folder.h"
#include "failing_new.h"
#include "overlay/canvas.h"
#include "overlay/overlay.h"
#include "toolbar/toolbar.h"
#include "overlay/paint.h"
#include "overlay/actions.h"
#include "res/resource.h"
#include "settings/config.h"
#include "overlay/pens.h"

namespace {

using Picture = std::vector<uint32_t>;

// The four ways a capture is asked for, each as its window procedure gets
// it, through the system's message dispatch.
enum class Trigger { CaptureButton, Clear, CloseBox, FifthRelease };

struct Case {
    const char* name;
    Trigger trigger;
};

constexpr Case kCases[] = {
    {"capture button", Trigger::CaptureButton},
    {"clear", Trigger::Clear},
    {"close box", Trigger::CloseBox},
    {"fifth release", Trigger::FifthRelease},
};

// The overlay as the program makes it, with its canvas and its toolbar,
// only modeless, so the test keeps the thread. Every capture is on: the
// clear and the close box write one first, and so does the fifth release.
class CaptureWithoutMemory : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        folder_ = TempFolder("zintora-memory-test");
        DeleteCaptures();
        std::optional<std::string> config = ConfigFilePath();
        ASSERT_TRUE(config.has_value());
        configPath_ = *config;
        WriteSetting("config", "path", folder_.c_str());
        WriteSetting("config", "autosave", "1");
        WriteSetting("config", "quitsave", "1");
        gApp.strokeCounter = 0;
        gApp.pages.ShownPage() = History();
        OverlayStart start = {CreateToolbar};
        overlay_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OVERLAY),
                                      nullptr, OverlayProc, reinterpret_cast<LPARAM>(&start));
        ASSERT_NE(overlay_, nullptr);
        ASSERT_NE(gApp.toolbar, nullptr);
        ShowWindow(overlay_, SW_SHOW);
        Draw();
    }

    void TearDown() override {
        FailAllocationAfter(-1);
        if (overlay_) {
            DestroyWindow(overlay_);
        }
        EXPECT_EQ(gApp.toolbar, nullptr) << "the toolbar's handle outlived it";
        gApp.pages.ShownPage() = History();
        DeleteCaptures();
        RemoveDirectoryA(folder_.c_str());
        DeleteFileA(configPath_.c_str());
    }

    // A brush stroke, as the move handler draws it, shown on the overlay.
    void Draw() {
        StrokePen pen = StrokePenFor(ToolMode::Brush, 4, kReferenceDpi);
        DrawStroke({{100, 100}, {300, 140}, {500, 120}}, pen);
        PresentCanvas(overlay_);
        drawn_ = Shown();
    }

    Picture Shown() const {
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return Picture(pixels, pixels + size_t(gApp.canvas.width) * size_t(gApp.canvas.height));
    }

    void Ask(Trigger trigger) {
        switch (trigger) {
            case Trigger::CaptureButton:
                SendMessageA(gApp.toolbar, WM_COMMAND, IDC_BTN_CAPTURE, 0);
                break;
            case Trigger::Clear:
                SendMessageA(gApp.toolbar, WM_COMMAND, IDC_BTN_CLEAR, 0);
                break;
            case Trigger::CloseBox:
                SendMessageA(gApp.toolbar, WM_COMMAND, IDCANCEL, 0);
                break;
            case Trigger::FifthRelease:
                gApp.strokeCounter = 4;
                SendMessageA(overlay_, WM_LBUTTONUP, 0, 0);
                break;
        }
    }

    // How many allocations the capture of this trigger makes, counted on
    // one that hides nothing and asks for no click sound.
    long AllocationsOfTheCapture(Trigger trigger) {
        ResetAllocationCount();
        if (trigger == Trigger::CaptureButton) {
            SaveCapture(nullptr);
        } else {
            SaveCaptureWhenOn(trigger == Trigger::FifthRelease ? "autosave" : "quitsave", nullptr);
        }
        long count = AllocationCount();
        DeleteCaptures();
        return count;
    }

    // Fails the first allocation on the way to the capture, one in the
    // middle and the last, one per request: each must end as a capture that
    // could not be written. (Every hide costs Wine 2 s without a window
    // manager, so not every allocation.)
    void AskFailingChosenAllocations(Trigger trigger) {
        long count = AllocationsOfTheCapture(trigger);
        ASSERT_GT(count, 0) << "no allocation on the way to the capture";
        for (long k : {0L, count / 2, count - 1}) {
            ShowWindow(overlay_, SW_SHOW);
            FailAllocationAfter(k);
            Ask(trigger);
            FailAllocationAfter(-1);
            EXPECT_EQ(CapturesIn(), 0) << "written despite allocation " << k << " of " << count;
            ExpectAsAFailedWriteLeavesIt(trigger, k);
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }

    void ExpectAsAFailedWriteLeavesIt(Trigger trigger, int k) {
        EXPECT_TRUE(IsWindowVisible(gApp.toolbar)) << "toolbar not shown again, allocation " << k;
        switch (trigger) {
            case Trigger::Clear:
                // The clear goes on: the overlay empty and hidden, and the
                // drawing still there to be taken back.
                EXPECT_FALSE(IsWindowVisible(overlay_)) << "allocation " << k;
                EXPECT_NE(Shown(), drawn_) << "not cleared, allocation " << k;
                UndoOnOverlay(overlay_);
                EXPECT_EQ(Shown(), drawn_) << "drawing lost, allocation " << k;
                break;
            case Trigger::CloseBox:
                // The exit goes on: the dialog is ended, which hides it.
                EXPECT_FALSE(IsWindowVisible(overlay_)) << "not ended, allocation " << k;
                EXPECT_EQ(Shown(), drawn_) << "drawing changed, allocation " << k;
                break;
            case Trigger::FifthRelease:
                EXPECT_EQ(gApp.strokeCounter, 0) << "count not restarted, allocation " << k;
                EXPECT_EQ(Shown(), drawn_) << "drawing changed, allocation " << k;
                break;
            case Trigger::CaptureButton:
                EXPECT_EQ(Shown(), drawn_) << "drawing changed, allocation " << k;
                break;
        }
    }

    int CapturesIn() const { return ::CapturesIn(folder_); }

    void DeleteCaptures() const { DeleteCapturesIn(folder_); }

    std::string folder_;
    std::string configPath_;
    HWND overlay_ = nullptr;
    Picture drawn_;
};

// An exception that leaves a window procedure cannot unwind through the
// system's frames and ends the process: that is first tried in a process of
// its own, so it shows as this test's failure, not as the end of the run.
TEST_P(CaptureWithoutMemory, GoesOnWithTheDrawingAndTheNextCaptureWorks) {
    const Case& c = GetParam();
    EXPECT_EXIT(
        {
            AskFailingChosenAllocations(c.trigger);
            std::exit(testing::Test::HasFailure() ? 2 : 0);
        },
        testing::ExitedWithCode(0), "")
        << c.name << ": the program did not go on";
    if (HasFailure()) {
        return;
    }
    DeleteCaptures();

    AskFailingChosenAllocations(c.trigger);
    ASSERT_FALSE(HasFailure());
    if (c.trigger == Trigger::FifthRelease) {
        for (int release = 1; release <= 4; ++release) {
            SendMessageA(overlay_, WM_LBUTTONUP, 0, 0);
        }
        EXPECT_EQ(CapturesIn(), 0) << "the failed capture did not restart the count";
        SendMessageA(overlay_, WM_LBUTTONUP, 0, 0);
    } else {
        ShowWindow(overlay_, SW_SHOW);
        Ask(c.trigger);
    }
    EXPECT_EQ(CapturesIn(), 1) << "the next capture";
    EXPECT_TRUE(IsWindowVisible(gApp.toolbar));
}

INSTANTIATE_TEST_SUITE_P(EachTrigger, CaptureWithoutMemory, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (*p != ' ') {
                                     name += *p;
                                 }
                             }
                             return name;
                         });

}  // namespace

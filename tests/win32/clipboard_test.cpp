#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/gdi.h"
#include "capture/clipboard.h"

namespace {

constexpr COLORREF kShown = RGB(20, 200, 40);
constexpr COLORREF kHidden = RGB(30, 60, 220);

// A plain window of one colour on the screen; its class brush paints it.
class ColouredWindow {
public:
    ColouredWindow(COLORREF colour, int x, const char* className)
        : brush_(CreateSolidBrush(colour)) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = brush_;
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);
        window_ =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className, "", WS_POPUP | WS_VISIBLE,
                            x, 100, 120, 120, nullptr, nullptr, nullptr, nullptr);
        UpdateWindow(window_);
    }
    ~ColouredWindow() { DestroyWindow(window_); }
    operator HWND() const { return window_; }
    POINT Centre() const {
        RECT r;
        GetWindowRect(window_, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

private:
    OwnedBrush brush_;
    HWND window_;
};

void Pump() {
    MSG message;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

// The clipboard's picture of the screen: its header, and the colour of a
// screen point in it (the rows bottom-up, each padded to four bytes).
struct ClipboardDib {
    BITMAPINFOHEADER header = {};
    std::vector<BYTE> bits;

    COLORREF At(POINT p) const {
        size_t stride = (size_t(header.biWidth) * 3 + 3) & ~size_t(3);
        const BYTE* pixel = bits.data() + (header.biHeight - 1 - p.y) * stride + p.x * 3;
        return RGB(pixel[2], pixel[1], pixel[0]);
    }
};

bool ReadClipboardDib(ClipboardDib& dib) {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    HANDLE data = GetClipboardData(CF_DIB);
    const BYTE* packed = data ? static_cast<const BYTE*>(GlobalLock(data)) : nullptr;
    if (packed) {
        std::memcpy(&dib.header, packed, sizeof dib.header);
        dib.bits.assign(packed + dib.header.biSize, packed + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return packed != nullptr;
}

TEST(CopyScreenToClipboard, PutsTheScreenAsADibWithTheGivenWindowHidden) {
    ColouredWindow shown(kShown, 100, "ZintoraClipboardShown");
    ColouredWindow hidden(kHidden, 300, "ZintoraClipboardHidden");
    Pump();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    CopyScreenToClipboard(hidden);

    EXPECT_TRUE(IsWindowVisible(hidden));
    ClipboardDib dib;
    ASSERT_TRUE(ReadClipboardDib(dib));
    EXPECT_EQ(dib.header.biWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(dib.header.biHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(dib.header.biCompression, DWORD(BI_RGB));
    size_t stride = (size_t(dib.header.biWidth) * 3 + 3) & ~size_t(3);
    ASSERT_GE(dib.bits.size(), stride * size_t(dib.header.biHeight));
    EXPECT_EQ(dib.At(shown.Centre()), kShown);
    EXPECT_NE(dib.At(hidden.Centre()), kHidden);
}

}  // namespace

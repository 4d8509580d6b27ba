#include "overlay/page_number.h"

#include "base/gdi.h"
#include "base/scale.h"
#include "drawing/page_text.h"
#include "state/app_state.h"

namespace {

constexpr wchar_t kClassName[] = L"ZintoraPageNumber";
constexpr UINT_PTR kHideTimer = 1;
// Pixels at 96 DPI: large enough to read from the back of a room, and
// above the toolbar's resting place at the bottom of the screen.
constexpr int kTextHeight = 30;
constexpr int kPadding = 14;
constexpr int kAboveBottom = 112;
constexpr COLORREF kPlate = RGB(48, 48, 48);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr BYTE kOpacity = 224;
constexpr int kLongestText = 64;

using OwnedFont = Owned<HFONT, GdiObjectTraits>;

HFONT MakeFont() {
    return CreateFontW(-Scaled(kTextHeight, gApp.dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Microsoft YaHei");
}

struct Text {
    wchar_t text[kLongestText] = {};
};

Text TextOf(HWND window) {
    Text out;
    GetWindowTextW(window, out.text, kLongestText);
    return out;
}

LRESULT OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    OwnedBrush plate(CreateSolidBrush(kPlate));
    FillRect(dc, &area, plate);
    OwnedFont font(MakeFont());
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    Text text = TextOf(window);
    DrawTextW(dc, text.text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(window, &paint);
    return 0;
}

LRESULT OnTimer(HWND window, WPARAM timer) {
    if (timer == kHideTimer) {
        KillTimer(window, kHideTimer);
        ShowWindow(window, SW_HIDE);
    }
    return 0;
}

LRESULT OnDestroy() {
    gApp.pageNumber = nullptr;
    return 0;
}

// Clicks and touches pass through it to the overlay, and it never takes the
// keyboard from it.
LRESULT CALLBACK PageNumberProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return OnPaint(window);
        case WM_TIMER:
            return OnTimer(window, wParam);
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_DESTROY:
            return OnDestroy();
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Owned by the overlay, it is destroyed with it.
HWND MakeWindow(HWND overlay) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PageNumberProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
        kClassName, L"", WS_POPUP, 0, 0, 1, 1, overlay, nullptr, instance, nullptr);
    if (window) {
        SetLayeredWindowAttributes(window, 0, kOpacity, LWA_ALPHA);
    }
    return window;
}

SIZE MeasureText(const wchar_t* text) {
    WindowDc screen(nullptr);
    OwnedFont font(MakeFont());
    SelectedObject selected(screen, font);
    RECT box = {0, 0, 0, 0};
    DrawTextW(screen, text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

void ShowPageNumber(HWND overlay, const char16_t* refusal) {
    if (!gApp.pageNumber) {
        gApp.pageNumber = MakeWindow(overlay);
    }
    HWND window = gApp.pageNumber;
    if (!window) {
        return;
    }
    const PageSet& pages = gApp.pages.Shown();
    PageText number = PageNumberText(pages.ShownIndex(), pages.Count());
    const char16_t* text = refusal ? refusal : number.text;
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text));
    SIZE size = MeasureText(reinterpret_cast<const wchar_t*>(text));
    int padding = Scaled(kPadding, gApp.dpi);
    int width = size.cx + 4 * padding;
    int height = size.cy + 2 * padding;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = GetSystemMetrics(SM_CYSCREEN) - height - Scaled(kAboveBottom, gApp.dpi);
    // A page key held down turns a page a repeat: while the number shows in
    // its place, only its text changes, and the window manager is not
    // asked to place it again at every turn.
    RECT shown;
    bool inPlace = IsWindowVisible(window) && GetWindowRect(window, &shown) && shown.left == x &&
                   shown.top == y && shown.right - shown.left == width &&
                   shown.bottom - shown.top == height;
    if (!inPlace) {
        SetWindowPos(window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    InvalidateRect(window, nullptr, TRUE);
    SetTimer(window, kHideTimer, refusal ? kPageRefusalMs : kPageNumberMs, nullptr);
}

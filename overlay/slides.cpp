#include "overlay/slides.h"

#include <new>
#include <vector>

#include "base/guarded.h"
#include "drawing/page_text.h"
#include "overlay/canvas.h"
#include "overlay/forward_key.h"
#include "overlay/key_params.h"
#include "overlay/page_number.h"
#include "overlay/pass_through.h"
#include "overlay/program_beneath.h"
#include "state/app_state.h"

namespace {

// Virtual keys of the remote's keys that the menu's items stand for.
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;

WindowKey KeyOf(HWND window) {
    DWORD process = 0;
    if (window) {
        GetWindowThreadProcessId(window, &process);
    }
    return {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)),
            static_cast<uint32_t>(process)};
}

struct OurWindows {
    HWND overlay;
    std::vector<CanvasRect> rects;
    bool outOfMemory = false;
};

// No exception may cross the system's frames between EnumWindows and its
// callback: where memory runs out the walk stops, and the caller throws.
BOOL CALLBACK AddOurWindow(HWND window, LPARAM param) {
    auto* ours = reinterpret_cast<OurWindows*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect;
    if (window != ours->overlay && process == GetCurrentProcessId() && IsWindowVisible(window) &&
        GetWindowRect(window, &rect)) {
        ours->outOfMemory = !RunGuarded([&] {
            ours->rects.push_back({rect.left, rect.top, rect.right, rect.bottom});
        });
    }
    return !ours->outOfMemory;
}

// What lies beneath the ink now. Our other windows (the toolbar, the page
// number, a menu) are left out of every comparison, since they come and go
// by themselves, and so is the ink, which a grab that holds the overlay
// would read as another slide.
BeneathPicture PictureBeneath(HWND overlay) {
    OurWindows ours = {overlay, {}};
    EnumWindows(AddOurWindow, reinterpret_cast<LPARAM>(&ours));
    if (ours.outOfMemory) {
        throw std::bad_alloc();
    }
    BeneathPicture picture = gApp.pictureBeneath(ours.rects);
    const Canvas& canvas = gApp.canvas;
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(canvas.bits);
    if (!picture.Empty() && pixels && picture.screenWidth <= canvas.width &&
        picture.screenHeight <= canvas.height &&
        ShowsOverlay(picture, ShrinkScreen(pixels, picture.screenWidth, picture.screenHeight,
                                           canvas.width, ours.rects))) {
        return {};
    }
    CoverInk(picture, static_cast<const uint32_t*>(canvas.bits), canvas.width, canvas.height,
             gApp.pages.ShownPage().CurrentBackground().pixel);
    return picture;
}

// The desktop's pages are shown and drawn on: the slides beneath are what
// the ink was drawn over.
bool OnDesktopDrawing(HWND overlay) {
    return IsWindowVisible(overlay) && !PassThroughIsOn() &&
           gApp.pages.View() == BoardView::Desktop;
}

// A window that closed takes its pages with it: no window gets them again,
// and they stay kept until the program ends. A handle another process has
// now names another window; one of the run before a restore is closed too,
// and a new window adopts its pages.
bool FollowWindowBeneath(HWND beneath) {
    gApp.windowPages.CloseGone([](const WindowKey& window) {
        return KeyOf(reinterpret_cast<HWND>(window.handle)) == window;
    });
    return FollowWindowAsAction(KeyOf(beneath));
}

// The key as a remote sends it for the menu's items: the key of the page
// cluster, with its scan code and the extended flag.
PageKey RemoteKeyFor(PageRequest request) {
    unsigned key = request == PageRequest::Previous ? kVkPrior : kVkNext;
    return {key, KeyLParam(MapVirtualKeyA(key, MAPVK_VK_TO_VSC), true, false, false)};
}

// The desktop view takes the pages of the window beneath, and of them the
// one drawn over what lies beneath now, or a new one.
void FollowSlides(HWND overlay) {
    // Another window's pages show before the grab: where a grab holds the
    // overlay (under Wine), the ink it holds is then the ink left out.
    if (FollowWindowBeneath(ProgramBeneath(overlay))) {
        PresentCanvas(overlay);
    }
    if (!gApp.pictureBeneath) {
        return;
    }
    PageChoice choice = gApp.windowPages.Choose(gApp.pages, PictureBeneath(overlay));
    PageTurn turn = PageTurn::Turned;
    bool changed = false;
    if (choice.kind == PageChoice::Kind::Show) {
        changed = ShowPageAsAction(choice.page);
    } else if (choice.kind == PageChoice::Kind::Add) {
        turn = TurnPageAsAction(PageRequest::New);
        changed = turn == PageTurn::Added;
    }
    if (changed) {
        PresentCanvas(overlay);
    }
    if (choice.kind != PageChoice::Kind::Stay) {
        ShowPageNumber(overlay, PageRefusalText(turn));
    }
}

}  // namespace

// Where memory runs out for the picture, the page keeps the one it had.
void KeepWhatLiesBeneath(HWND overlay) {
    if (gApp.pictureBeneath && OnDesktopDrawing(overlay)) {
        RunGuarded([&] { gApp.windowPages.KeepPicture(gApp.pages, PictureBeneath(overlay)); });
    }
}

// Where memory runs out on the way, the pages stay as far as they came.
void FollowSlidesBeneath(HWND overlay) {
    if (OnDesktopDrawing(overlay)) {
        RunGuarded([&] { FollowSlides(overlay); });
    }
}

// A held key's repeat walks only the pages there are where nothing is
// beneath to follow; over a program it turns the slide, so the ink turns
// with it, onto a new page past the last, as the first press does. The key
// goes on only where the ink turned: previous on the first page, or a page
// refused, leaves the slide where its ink is.
void TurnPageAndSlide(HWND overlay, PageRequest request, const PageKey& key) {
    HWND beneath = nullptr;
    if (OnDesktopDrawing(overlay)) {
        beneath = ProgramBeneath(overlay);
        if (FollowWindowBeneath(beneath)) {
            PresentCanvas(overlay);
        }
        KeepWhatLiesBeneath(overlay);
        if (beneath && request == PageRequest::NextThere) {
            request = PageRequest::Next;
        }
    }
    PageTurn turn = TurnPageAsAction(request);
    bool turned = turn == PageTurn::Turned || turn == PageTurn::Added;
    if (turned) {
        PresentCanvas(overlay);
    }
    ShowPageNumber(overlay, PageRefusalText(turn));
    if (!beneath || !turned || request == PageRequest::New) {
        return;
    }
    PageKey sent = key.virtualKey ? key : RemoteKeyFor(request);
    ForwardKeyPress(beneath, sent.virtualKey, static_cast<LPARAM>(sent.lParam));
    if (!key.virtualKey) {
        ForwardKeyRelease(sent.virtualKey, static_cast<LPARAM>(ReleaseOf(sent.lParam)));
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/gdi.h"
#include "capture/clipboard.h"
#include "tests/win32/clipboard_holder.h"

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

    EXPECT_TRUE(CopyScreenToClipboard(hidden));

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

constexpr char kEarlier[] = "copied before";

// What the user had on the clipboard before: some text, owned by `owner`.
void PutEarlierText(HWND owner) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof kEarlier);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), kEarlier, sizeof kEarlier);
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
}

bool HoldsEarlierText() {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    bool same = text && std::strcmp(text, kEarlier) == 0;
    if (text) {
        GlobalUnlock(data);
    }
    CloseClipboard();
    return same;
}

// A packed 2 x 1 DIB, 24 bits a pixel, in a movable block.
HGLOBAL SmallDib() {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = 8;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + 8);
    if (block) {
        std::memcpy(GlobalLock(block), &header, sizeof header);
        GlobalUnlock(block);
    }
    return block;
}

// Another program that has the clipboard open for a moment delays the copy
// but does not stop it; one that keeps it open past the copy's patience
// stops it, and what the user had copied before is still there.
TEST(PutDibOnClipboard, WaitsOutABriefHolderAndLeavesTheClipboardToALongOne) {
    ColouredWindow owner(kShown, 100, "ZintoraClipboardOwner");
    struct Case {
        DWORD holdMs;
        bool placed;
    } cases[] = {{50, true}, {2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdMs);
        PutEarlierText(owner);
        HGLOBAL dib = SmallDib();
        ASSERT_NE(dib, nullptr);
        bool placed = false;
        DWORD took = 0;
        {
            ClipboardHolder holder(c.holdMs);
            ASSERT_TRUE(holder.holding());
            DWORD start = GetTickCount();
            placed = PutDibOnClipboard(owner, dib);
            took = GetTickCount() - start;
        }
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(HoldsEarlierText(), !c.placed);
        ClipboardDib read;
        EXPECT_EQ(ReadClipboardDib(read), c.placed);
        if (c.placed) {
            EXPECT_EQ(read.header.biWidth, 2);
        } else {
            EXPECT_LT(took, 1000u) << "gave up only when the holder let go";
        }
    }
}

// The hand-over of the picture fails after the clipboard was emptied, as
// when the system finds no memory for its own copy of a large picture;
// every other hand-over goes through.
HGLOBAL refusedPicture = nullptr;

HANDLE WINAPI RefuseThePicture(UINT format, HANDLE data) {
    return data == refusedPicture ? nullptr : SetClipboardData(format, data);
}

std::vector<BYTE> BytesOf(HANDLE block) {
    const auto* bytes = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
    std::vector<BYTE> copy;
    if (bytes) {
        copy.assign(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
    }
    return copy;
}

std::vector<BYTE> BytesOf(HENHMETAFILE metafile) {
    std::vector<BYTE> bits(metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0);
    if (!bits.empty()) {
        GetEnhMetaFileBits(metafile, UINT(bits.size()), bits.data());
    }
    return bits;
}

HGLOBAL BlockOf(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block) {
        std::memcpy(GlobalLock(block), bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

// What an office suite leaves after a copy: the text, a picture, a drawing
// and a format of its own, some of them with zeros among their bytes.
struct EarlierContent {
    UINT ownFormat = RegisterClipboardFormatA("Zintora Test Earlier Bytes");
    std::vector<BYTE> text, picture, drawing, own;

    void Put(HWND owner) {
        const wchar_t words[] = L"复制在先";
        BYTE pixels[sizeof(BITMAPINFOHEADER) + 12] = {};
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(pixels);
        *header = {DWORD(sizeof *header), 3, 1, 1, 24, BI_RGB, 12, 0, 0, 0, 0};
        pixels[sizeof *header + 2] = 0xFF;  // red, green, blue
        pixels[sizeof *header + 4] = 0xFF;
        pixels[sizeof *header + 6] = 0xFF;
        BYTE ownBytes[300];
        for (size_t i = 0; i < sizeof ownBytes; ++i) {
            ownBytes[i] = BYTE(i % 7 == 0 ? 0 : i);
        }
        HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        Rectangle(recorder, 10, 10, 90, 60);
        HENHMETAFILE metafile = CloseEnhMetaFile(recorder);

        text = std::vector<BYTE>(reinterpret_cast<const BYTE*>(words),
                                 reinterpret_cast<const BYTE*>(words) + sizeof words);
        picture.assign(pixels, pixels + sizeof pixels);
        own.assign(ownBytes, ownBytes + sizeof ownBytes);
        drawing = BytesOf(metafile);
        ASSERT_FALSE(drawing.empty());
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, BlockOf(words, sizeof words)));
        EXPECT_TRUE(SetClipboardData(CF_DIB, BlockOf(pixels, sizeof pixels)));
        EXPECT_TRUE(SetClipboardData(CF_ENHMETAFILE, metafile));
        EXPECT_TRUE(SetClipboardData(ownFormat, BlockOf(ownBytes, sizeof ownBytes)));
        CloseClipboard();
    }

    // Blocks may come back rounded up to a larger size.
    static void ExpectStarts(const std::vector<BYTE>& read, const std::vector<BYTE>& put,
                             const char* what) {
        ASSERT_GE(read.size(), put.size()) << what;
        EXPECT_TRUE(std::equal(put.begin(), put.end(), read.begin())) << what;
    }

    void ExpectStillThere() const {
        ASSERT_TRUE(OpenClipboard(nullptr));
        ExpectStarts(BytesOf(GetClipboardData(CF_UNICODETEXT)), text, "text");
        ExpectStarts(BytesOf(GetClipboardData(CF_DIB)), picture, "picture");
        ExpectStarts(BytesOf(GetClipboardData(ownFormat)), own, "own format");
        EXPECT_EQ(BytesOf(static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE))), drawing);
        CloseClipboard();
    }
};

// A picture the clipboard refuses once it was emptied leaves what the user
// had copied before, every format of it.
TEST(PutDibOnClipboard, RefusedAfterEmptyingPutsBackWhatTheClipboardHeld) {
    ColouredWindow owner(kShown, 100, "ZintoraClipboardRefused");
    EarlierContent earlier;
    earlier.Put(owner);
    refusedPicture = SmallDib();
    ASSERT_NE(refusedPicture, nullptr);

    EXPECT_FALSE(PutDibOnClipboard(owner, refusedPicture, RefuseThePicture));

    refusedPicture = nullptr;
    earlier.ExpectStillThere();
}

// A whole copy that cannot reach the clipboard, because another program
// holds it or because no window of ours can own the data, leaves the
// earlier content alone.
TEST(CopyScreenToClipboard, ThatFailsKeepsWhatTheClipboardHeld) {
    // Never shown, so hiding it for the grab costs nothing (a shown window
    // may take Wine seconds to hide, past the holder's hold).
    HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    PutEarlierText(owner);
    {
        ClipboardHolder holder(2000);
        ASSERT_TRUE(holder.holding());
        EXPECT_FALSE(CopyScreenToClipboard(owner));
    }
    EXPECT_TRUE(HoldsEarlierText());
    DestroyWindow(owner);

    EXPECT_FALSE(CopyScreenToClipboard(nullptr));
    EXPECT_TRUE(HoldsEarlierText());
}

}  // namespace

#include "capture/clipboard.h"

#include <array>
#include <cstring>

#include "capture/grab.h"

namespace {

// 24 bits a pixel: every program that pastes reads it, and none takes a
// fourth byte for a transparency the screen does not have.
constexpr WORD kBitsPerPixel = 24;

// The copy as a packed device-independent bitmap (a header, then the bottom
// row first, each row padded to four bytes) in a movable global block, as
// the clipboard takes it; null where the block cannot be had or filled.
HGLOBAL PackedDib(const ScreenCopy& copy) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = copy.width();
    header.biHeight = copy.height();
    header.biPlanes = 1;
    header.biBitCount = kBitsPerPixel;
    header.biCompression = BI_RGB;
    size_t stride = (size_t(copy.width()) * kBitsPerPixel / 8 + 3) & ~size_t(3);
    size_t bytes = stride * size_t(copy.height());
    header.biSizeImage = DWORD(bytes);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + bytes);
    auto* packed = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!packed) {
        if (block) {
            GlobalFree(block);
        }
        return nullptr;
    }
    std::memcpy(packed, &header, sizeof header);
    int rows =
        GetDIBits(copy.screen(), copy.bitmap(), 0, UINT(copy.height()), packed + sizeof header,
                  reinterpret_cast<BITMAPINFO*>(packed), DIB_RGB_COLORS);
    GlobalUnlock(block);
    if (rows != copy.height()) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// How long another program may hold the clipboard before a copy gives up,
// and how long to wait between asking; the user waits through it.
constexpr DWORD kOpenPatienceMs = 100;
constexpr DWORD kOpenRetryMs = 5;

bool OpenClipboardWithin(HWND owner, DWORD patienceMs) {
    DWORD start = GetTickCount();
    while (!OpenClipboard(owner)) {
        if (GetTickCount() - start >= patienceMs) {
            return false;
        }
        Sleep(kOpenRetryMs);
    }
    return true;
}

// How much of what the clipboard held is copied before it is emptied: an
// office suite's copy of a large table, or a picture of a 4K screen, stays
// within it, and the copy costs that much memory for the moment of every
// hand-over. An office suite lists a few dozen formats.
constexpr size_t kKeptBytesBudget = size_t(64) << 20;
constexpr size_t kMostFormatsKept = 64;

enum class KeptAs { Bytes, EnhancedMetafile, Not };

// How a format is copied. The system makes the bitmap, the palette and the
// metafile picture again from the DIB and the enhanced metafile that it
// lists beside them. Private and GDI-object formats are handles that only
// their owner knows how to copy, and owner-drawn ones hold nothing.
KeptAs HowToKeep(UINT format) {
    switch (format) {
        case CF_ENHMETAFILE:
            return KeptAs::EnhancedMetafile;
        case CF_BITMAP:
        case CF_PALETTE:
        case CF_METAFILEPICT:
        case CF_OWNERDISPLAY:
        case CF_DSPBITMAP:
        case CF_DSPMETAFILEPICT:
        case CF_DSPENHMETAFILE:
            return KeptAs::Not;
        default:
            break;
    }
    bool handles = (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
                   (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
    return handles ? KeptAs::Not : KeptAs::Bytes;
}

// A movable block with the bytes of `data`, a block of global memory; null
// where there is none or it would go past `budget`, which it lessens.
HGLOBAL CopyOfBlock(HANDLE data, size_t& budget) {
    SIZE_T size = data ? GlobalSize(data) : 0;
    const void* from = size && size <= budget ? GlobalLock(data) : nullptr;
    if (!from) {
        return nullptr;
    }
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* to = copy ? GlobalLock(copy) : nullptr;
    if (to) {
        std::memcpy(to, from, size);
        GlobalUnlock(copy);
        budget -= size;
    } else if (copy) {
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(data);
    return copy;
}

HENHMETAFILE CopyOfMetafile(HANDLE data, size_t& budget) {
    auto metafile = static_cast<HENHMETAFILE>(data);
    UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    HENHMETAFILE copy = size && size <= budget ? CopyEnhMetaFileA(metafile, nullptr) : nullptr;
    if (copy) {
        budget -= size;
    }
    return copy;
}

// What the clipboard held, copied while it is open to us and before it is
// emptied, to put back if it then refuses the picture: the user's earlier
// copy must not go for a copy that did not happen. Kept are the formats
// held in memory, byte for byte, and enhanced metafiles, in the order the
// clipboard lists them, up to the budget; the other forms the system makes
// again from these. What only its owner can copy or draw, and what lies
// past the budget, is not kept.
class KeptClipboard {
public:
    KeptClipboard() {
        size_t budget = kKeptBytesBudget;
        bool picture = false;
        for (UINT format = EnumClipboardFormats(0); format && count_ < kept_.size();
             format = EnumClipboardFormats(format)) {
            // The system makes either DIB from the other; the first listed
            // is the one its owner put there.
            bool dib = format == CF_DIB || format == CF_DIBV5;
            KeptAs how = dib && picture ? KeptAs::Not : HowToKeep(format);
            HANDLE copy = nullptr;
            if (how == KeptAs::Bytes) {
                copy = CopyOfBlock(GetClipboardData(format), budget);
            } else if (how == KeptAs::EnhancedMetafile) {
                copy = CopyOfMetafile(GetClipboardData(format), budget);
            }
            if (copy) {
                kept_[count_++] = {format, copy};
                picture = picture || dib;
            }
        }
    }
    ~KeptClipboard() {
        for (size_t i = 0; i < count_; ++i) {
            if (kept_[i].format == CF_ENHMETAFILE) {
                DeleteEnhMetaFile(static_cast<HENHMETAFILE>(kept_[i].data));
            } else {
                GlobalFree(kept_[i].data);
            }
        }
    }
    KeptClipboard(const KeptClipboard&) = delete;
    KeptClipboard& operator=(const KeptClipboard&) = delete;

    // Onto the clipboard, open to us and emptied; what it takes is its own.
    void PutBack(SetClipboardDataFn setData) {
        size_t left = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (!setData(kept_[i].format, kept_[i].data)) {
                kept_[left++] = kept_[i];
            }
        }
        count_ = left;
    }

private:
    struct Kept {
        UINT format;
        HANDLE data;
    };
    std::array<Kept, kMostFormatsKept> kept_ = {};
    size_t count_ = 0;
};

}  // namespace

bool PutDibOnClipboard(HWND owner, HGLOBAL dib, SetClipboardDataFn setData) {
    if (!dib) {
        return false;
    }
    // With no owner, emptying the clipboard leaves it owned by none and
    // SetClipboardData refuses the data: the user's content would go for
    // nothing.
    if (!owner || !OpenClipboardWithin(owner, kOpenPatienceMs)) {
        GlobalFree(dib);
        return false;
    }
    KeptClipboard earlier;
    bool emptied = EmptyClipboard() != FALSE;
    bool taken = emptied && setData(CF_DIB, dib);
    if (emptied && !taken) {
        earlier.PutBack(setData);
    }
    CloseClipboard();
    // The clipboard takes the block only when it accepts the data; until
    // then it is ours to free.
    if (!taken) {
        GlobalFree(dib);
    }
    return taken;
}

bool CopyScreenToClipboard(HWND windowToHide) {
    // The picture is made whole before the clipboard is opened, so it is
    // open only for the moment of the hand-over.
    HGLOBAL dib = nullptr;
    {
        HiddenForGrab hidden(windowToHide);
        ScreenCopy copy;
        if (copy.bitmap()) {
            dib = PackedDib(copy);
        }
    }
    if (PutDibOnClipboard(windowToHide, dib)) {
        return true;
    }
    // Failures are otherwise silent, but a paste of the older picture would
    // mislead the user with no sign.
    MessageBeep(MB_ICONWARNING);
    return false;
}

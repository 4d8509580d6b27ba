#include "toolbar/menu.h"

#include <oleacc.h>

#include <array>
#include <exception>

#include "state/app_state.h"
#include "base/gdi.h"
#include "drawing/palette.h"
#include "overlay/commands.h"
#include "overlay/pass_through.h"
#include "settings/hotkey_rules.h"
#include "state/run_command.h"
#include "toolbar/menu_items.h"
#include "toolbar/toolbar.h"

namespace {

struct MenuTraits {
    static void Release(HMENU menu) { DestroyMenu(menu); }
};
// Destroying the menu destroys the colour submenu attached to it.
using OwnedMenu = Owned<HMENU, MenuTraits>;

HWND Overlay(HWND toolbar) {
    return GetWindow(toolbar, GW_OWNER);
}

MenuFacts ReadFacts(HWND overlay) {
    std::optional<Board> board = ShownBoard();
    const PageSet& pages = gApp.pages.Shown();
    return {EraserIsTool(),
            board == Board::White,
            board == Board::Black,
            PassThroughIsOn(),
            IsWindowVisible(overlay) != FALSE,
            pages.ShownIndex(),
            pages.Count(),
            LaserIsTool()};
}

// The item's text, a tab and its shortcut, in a buffer of its own: the
// menu copies it.
struct ItemText {
    wchar_t text[96] = {};
    size_t n = 0;

    void Add(const char16_t* part) {
        constexpr size_t kLast = sizeof text / sizeof text[0] - 1;
        for (; part && *part && n < kLast; ++part) {
            text[n++] = static_cast<wchar_t>(*part);
        }
    }
    void Add(const char* part) {
        constexpr size_t kLast = sizeof text / sizeof text[0] - 1;
        for (; part && *part && n < kLast; ++part) {
            text[n++] = static_cast<wchar_t>(*part);
        }
    }
};

// The global key as config.ini named it, and whether it is ours.
void AddGlobalKey(ItemText& out) {
    const GlobalKey& global = gApp.globalKey;
    if (global.status == GlobalKeyStatus::Off) {
        return;
    }
    out.Add(u"\t");
    out.Add(HotkeyName({true, global.modifiers, global.virtualKey}).c_str());
    if (global.status == GlobalKeyStatus::Taken) {
        out.Add(u" ");
        out.Add(kGlobalKeyTaken);
    } else if (global.status == GlobalKeyStatus::Refused) {
        out.Add(u" ");
        out.Add(kGlobalKeyRefused);
    }
}

ItemText Compose(const MenuItem& item) {
    ItemText out;
    out.Add(item.text);
    if (item.kind == MenuItemKind::GlobalKey) {
        AddGlobalKey(out);
    } else if (item.kind == MenuItemKind::Release) {
        out.Add(ZINTORA_RELEASE);
    } else if (const char* shortcut = ShortcutName(item.command)) {
        out.Add(u"\t");
        out.Add(shortcut);
    }
    return out;
}

bool GlobalKeyIsOurs() {
    return gApp.globalKey.status == GlobalKeyStatus::Registered ||
           gApp.globalKey.status == GlobalKeyStatus::Off;
}

// Each swatch's item data: the name a screen reader reads for it, in the
// documented form for owner-drawn items, the signature first. The menu
// keeps only the pointer, so the names live as long as the program.
std::array<MSAAMENUINFO, kPaletteSize> MakeSwatchNames() {
    std::array<MSAAMENUINFO, kPaletteSize> names = {};
    for (int i = 0; i < kPaletteSize; ++i) {
        const char16_t* name = kColourNames[static_cast<size_t>(i)];
        DWORD length = 0;
        while (name[length]) {
            ++length;
        }
        // Read only: the structure's text member is not const.
        names[static_cast<size_t>(i)] = {
            static_cast<DWORD>(MSAA_MENU_SIG), length,
            const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(name))};
    }
    return names;
}
const std::array<MSAAMENUINFO, kPaletteSize> kSwatchNames = MakeSwatchNames();

}  // namespace

HMENU CreateColourMenu() {
    HMENU colours = CreatePopupMenu();
    for (int i = 0; colours && i < kPaletteSize; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW | (StartsColourColumn(i) ? MFT_MENUBARBREAK : 0);
        info.fState = i == gApp.colourIndex ? MFS_CHECKED : 0;
        info.wID = ColourItemId(i);
        info.dwItemData = reinterpret_cast<ULONG_PTR>(&kSwatchNames[static_cast<size_t>(i)]);
        InsertMenuItemW(colours, static_cast<UINT>(i), TRUE, &info);
    }
    return colours;
}

namespace {

HMENU BuildMenu(const MenuFacts& facts) {
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        return nullptr;
    }
    UINT position = 0;
    for (const MenuItem& item : kMenuItems) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        if (item.kind == MenuItemKind::Separator) {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
            InsertMenuItemW(menu, position++, TRUE, &info);
            continue;
        }
        if (item.kind == MenuItemKind::PageNumber) {
            PageNumberLine line = PageNumberLineOf(facts);
            info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
            info.fType = MFT_STRING;
            info.dwTypeData = reinterpret_cast<wchar_t*>(line.text);
            info.fState = MFS_GRAYED;
            InsertMenuItemW(menu, position++, TRUE, &info);
            continue;
        }
        if (item.kind == MenuItemKind::KeyNote && GlobalKeyIsOurs()) {
            continue;
        }
        ItemText text = Compose(item);
        MenuItemState state = StateOf(item.command, facts);
        state.greyed = state.greyed || OnlyTells(item);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE;
        info.fType = MFT_STRING;
        info.dwTypeData = text.text;
        info.wID = MenuItemId(item);
        info.fState = (state.checked ? MFS_CHECKED : 0) | (state.greyed ? MFS_GRAYED : 0);
        if (item.kind == MenuItemKind::Colours) {
            info.hSubMenu = CreateColourMenu();
            if (info.hSubMenu) {
                info.fMask |= MIIM_SUBMENU;
            }
        }
        if (!InsertMenuItemW(menu, position++, TRUE, &info) && info.hSubMenu) {
            DestroyMenu(info.hSubMenu);
        }
    }
    return menu;
}

// Opened by a key: at the toolbar's client area, brought in first, so the
// menu does not open at the strip.
POINT AtTheToolbar(HWND toolbar) {
    SlideToolbarIn(toolbar);
    POINT origin = {0, 0};
    ClientToScreen(toolbar, &origin);
    return origin;
}

// On a tablet set for the right hand the system opens menus to the left of
// the point, away from the hand; the menu follows that setting as the
// system's own menus do.
UINT HorizontalAlignment() {
    return GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
}

UINT TrackMenu(HWND toolbar, POINT at) {
    OwnedMenu menu(BuildMenu(ReadFacts(Overlay(toolbar))));
    if (!menu) {
        return 0;
    }
    // Without the foreground the menu would not close on a click elsewhere.
    SetForegroundWindow(toolbar);
    gApp.toolbarMenuOpen = true;
    UINT id = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | HorizontalAlignment() | TPM_TOPALIGN,
                       at.x, at.y, 0, toolbar, nullptr));
    gApp.toolbarMenuOpen = false;
    return id;
}

}  // namespace

void OpenToolbarMenu(HWND toolbar, std::optional<POINT> at) {
    // The commands behind the items allocate; nothing thrown leaves the
    // toolbar's procedure.
    try {
        UINT id = TrackMenu(toolbar, at ? *at : AtTheToolbar(toolbar));
        SlideToolbarIn(toolbar);
        RunCommand({Overlay(toolbar), toolbar}, RequestOfId(id));
    } catch (const std::exception&) {
        gApp.toolbarMenuOpen = false;
    }
}

void MeasureMenuItem(MEASUREITEMSTRUCT& item) {
    item.itemWidth = static_cast<UINT>(Scaled(kColourItemSize, gApp.dpi));
    item.itemHeight = item.itemWidth;
}

// The colour the system's own items take under the pointer: flat menus
// (the default since Windows XP) have a highlight of their own.
int HighlightColour() {
    BOOL flat = FALSE;
    SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0);
    return flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
}

// A swatch, framed so yellow shows on a light menu; the current colour in
// a black and white ring that shows on any swatch and either highlight.
void DrawMenuItem(const DRAWITEMSTRUCT& item) {
    int colour = ColourIndexOfId(item.itemID);
    if (item.CtlType != ODT_MENU || colour < 0) {
        return;
    }
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area,
             GetSysColorBrush((item.itemState & ODS_SELECTED) ? HighlightColour() : COLOR_MENU));
    int side = Scaled(kColourItemSize, gApp.dpi);
    RECT cell = {area.left, area.top, area.left + side, area.top + side};
    OffsetRect(&cell, (area.right - area.left - side) / 2, (area.bottom - area.top - side) / 2);
    int inset = Scaled(kColourSwatchInset, gApp.dpi);
    RECT swatch = cell;
    InflateRect(&swatch, -inset, -inset);
    if (item.itemState & ODS_CHECKED) {
        RECT ring = cell;
        int step = Scaled(2, gApp.dpi);
        InflateRect(&ring, -step / 2, -step / 2);
        FillRect(dc, &ring, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&ring, -step, -step);
        FillRect(dc, &ring, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    } else {
        RECT frame = swatch;
        InflateRect(&frame, 1, 1);
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_GRAYTEXT));
    }
    OwnedBrush fill(CreateSolidBrush(GdiColour(colour)));
    if (fill) {
        FillRect(dc, &swatch, fill);
    }
}

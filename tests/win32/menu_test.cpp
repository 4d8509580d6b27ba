#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

#include "base/gdi.h"
#include "base/scale.h"
#include "drawing/palette.h"
#include "state/app_state.h"
#include "toolbar/menu.h"
#include "toolbar/menu_items.h"

namespace {

struct MenuTraits {
    static void Release(HMENU menu) { DestroyMenu(menu); }
};

// Each swatch carries its colour's name where a screen reader looks for
// an owner-drawn item's name: a signed structure at the start of its item
// data, the text's length beside it.
TEST(ColourMenu, NamesEachSwatchForScreenReaders) {
    Owned<HMENU, MenuTraits> menu(CreateColourMenu());
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        SCOPED_TRACE(i);
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoW(menu, UINT(i), TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ(ColourIndexOfId(info.wID), i);
        const auto* name = reinterpret_cast<const MSAAMENUINFO*>(info.dwItemData);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->dwMSAASignature, DWORD(MSAA_MENU_SIG));
        std::wstring text(name->pszWText);
        EXPECT_EQ(text.size(), size_t(name->cchWText));
        const char16_t* expected = kColourNames[size_t(i)];
        EXPECT_EQ(text, std::wstring(reinterpret_cast<const wchar_t*>(expected)));
    }
}

// A system setting for the length of the test, put back after it.
class FlatMenus {
public:
    explicit FlatMenus(BOOL on) {
        SystemParametersInfoA(SPI_GETFLATMENU, 0, &was_, 0);
        SystemParametersInfoA(SPI_SETFLATMENU, 0, reinterpret_cast<void*>(INT_PTR(on)), 0);
    }
    ~FlatMenus() {
        SystemParametersInfoA(SPI_SETFLATMENU, 0, reinterpret_cast<void*>(INT_PTR(was_)), 0);
    }

private:
    BOOL was_ = FALSE;
};

class SysColours {
public:
    SysColours(COLORREF highlight, COLORREF menuHighlight) {
        int which[] = {COLOR_HIGHLIGHT, COLOR_MENUHILIGHT};
        COLORREF was[] = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENUHILIGHT)};
        COLORREF now[] = {highlight, menuHighlight};
        SetSysColors(2, which, now);
        was_[0] = was[0];
        was_[1] = was[1];
    }
    ~SysColours() {
        int which[] = {COLOR_HIGHLIGHT, COLOR_MENUHILIGHT};
        SetSysColors(2, which, was_);
    }

private:
    COLORREF was_[2];
};

// A swatch under the pointer is backed by the highlight the system's own
// items show then: the flat menus' colour where flat menus are on.
TEST(ColourMenu, HighlightsASwatchAsTheSystemHighlightsItsItems) {
    constexpr COLORREF kHighlight = RGB(10, 20, 200);
    constexpr COLORREF kMenuHighlight = RGB(200, 120, 10);
    SysColours colours(kHighlight, kMenuHighlight);
    ASSERT_EQ(GetSysColor(COLOR_MENUHILIGHT), kMenuHighlight);
    struct Case {
        BOOL flat;
        UINT state;
        int expected;
    } cases[] = {{TRUE, ODS_SELECTED, COLOR_MENUHILIGHT},
                 {FALSE, ODS_SELECTED, COLOR_HIGHLIGHT},
                 {TRUE, 0, COLOR_MENU},
                 {FALSE, 0, COLOR_MENU}};
    int side = Scaled(kColourItemSize, gApp.dpi);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flat " << c.flat << ", state " << c.state);
        FlatMenus flat(c.flat);
        WindowDc screen(nullptr);
        OwnedMemoryDc dc(CreateCompatibleDC(screen));
        OwnedBitmap bitmap(CreateCompatibleBitmap(screen, side, side));
        SelectedObject selected(dc, bitmap);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_MENU;
        item.itemID = ColourItemId(3);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.state;
        item.hDC = dc;
        item.rcItem = {0, 0, side, side};
        DrawMenuItem(item);
        EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(c.expected));
        EXPECT_EQ(GetPixel(dc, side / 2, side / 2), COLORREF(GdiColour(3)));
    }
}

}  // namespace

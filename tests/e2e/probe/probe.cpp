// Test probe: runs inside the same Wine prefix as the program under test and
// reports what Win32 itself sees (windows, controls, pixels, focus, cursor),
// because from Linux the other program's windows are not visible as X windows
// in every desktop mode, and controls of another process cannot be read there.
//
// Output: one record a line, fields separated by TAB. Window texts are escaped
// (\t \n \r \\) so a record always stays on one line.
// Exit codes: 0 ok, 1 the thing asked for failed or timed out, 2 bad arguments.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kOk = 0;
const int kFailed = 1;
const int kBadArgs = 2;

// Thrown by argument parsing; caught once at the top so every subcommand
// reports bad input the same way.
struct BadArgs {
    std::string why;
};

std::string utf8(const wchar_t* s, int len = -1) {
    if (!s)
        return std::string();
    if (len == 0)
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, s, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, len, &out[0], n, nullptr, nullptr);
    if (len < 0 && !out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

std::wstring wide(const std::string& s) {
    if (s.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

// Keeps a record on one line whatever the window text holds.
std::string esc(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string hexs(unsigned long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lx", v);
    return buf;
}

std::string hwnds(HWND h) {
    return hexs(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(h)));
}

std::string dec(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld", v);
    return buf;
}

// Decimal or 0x hex, optionally negative (message parameters may be).
long long num(const std::wstring& w) {
    std::string s = utf8(w.c_str());
    const char* p = s.c_str();
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (!*p)
        throw BadArgs{"not a number: " + s};
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, base);
    if (*end)
        throw BadArgs{"not a number: " + s};
    return neg ? -static_cast<long long>(v) : static_cast<long long>(v);
}

HWND hwndArg(const std::wstring& w) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(num(w)));
}

void line(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += '\t';
        out += fields[i];
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

std::string className(HWND h) {
    wchar_t buf[256] = {0};
    GetClassNameW(h, buf, 256);
    return utf8(buf);
}

// SendMessageTimeout so a hung program under test cannot hang the probe too.
bool sendText(HWND h, std::string* out) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &len))
        return false;
    std::vector<wchar_t> buf(len + 2, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, static_cast<WPARAM>(buf.size()),
                             reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG, 3000, &got))
        return false;
    *out = utf8(buf.data(), static_cast<int>(got));
    return true;
}

void rectFields(std::vector<std::string>& f, const RECT& r) {
    f.push_back(dec(r.left));
    f.push_back(dec(r.top));
    f.push_back(dec(r.right));
    f.push_back(dec(r.bottom));
}

void need(const std::vector<std::wstring>& a, size_t n, const char* usage) {
    if (a.size() != n)
        throw BadArgs{std::string("usage: probe ") + usage};
}

// ---------------------------------------------------------------- windows

BOOL CALLBACK topLevel(HWND h, LPARAM) {
    wchar_t title[1024] = {0};
    GetWindowTextW(h, title, 1024);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    RECT r = {0, 0, 0, 0};
    GetWindowRect(h, &r);
    LONG style = GetWindowLongW(h, GWL_STYLE);
    LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
    std::vector<std::string> f;
    f.push_back(hwnds(h));
    f.push_back(dec(static_cast<long>(pid)));
    f.push_back(esc(className(h)));
    f.push_back(esc(utf8(title)));
    f.push_back(hexs(static_cast<unsigned long>(style)));
    f.push_back(hexs(static_cast<unsigned long>(ex)));
    rectFields(f, r);
    f.push_back(IsWindowVisible(h) ? "1" : "0");
    f.push_back(hwnds(GetWindow(h, GW_OWNER)));
    f.push_back((ex & WS_EX_TOPMOST) ? "1" : "0");
    line(f);
    return TRUE;
}

int cmdWindows(const std::vector<std::wstring>& a) {
    need(a, 0, "windows");
    EnumWindows(topLevel, 0);
    return kOk;
}

BOOL CALLBACK child(HWND h, LPARAM) {
    std::string text;
    if (!sendText(h, &text))
        text.clear();
    RECT r = {0, 0, 0, 0};
    GetWindowRect(h, &r);
    std::vector<std::string> f;
    f.push_back(hwnds(h));
    f.push_back(dec(GetDlgCtrlID(h)));
    f.push_back(esc(className(h)));
    f.push_back(esc(text));
    f.push_back(hexs(static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE))));
    rectFields(f, r);
    f.push_back(IsWindowVisible(h) ? "1" : "0");
    // The direct parent tells nested controls (e.g. inside a group) apart.
    f.push_back(hwnds(GetParent(h)));
    line(f);
    return TRUE;
}

int cmdChildren(const std::vector<std::wstring>& a) {
    need(a, 1, "children HWND");
    HWND h = hwndArg(a[0]);
    if (!IsWindow(h)) {
        std::fprintf(stderr, "no such window\n");
        return kFailed;
    }
    EnumChildWindows(h, child, 0);
    return kOk;
}

// ---------------------------------------------------------------- pixels

// A screen BitBlt sees what Win32 composes, layered windows included, which
// is what a screen capture made by the program itself would contain.
int cmdPixels(long x, long y, long w, long hgt, DWORD rop = SRCCOPY | CAPTUREBLT) {
    if (w <= 0 || hgt <= 0 || w > 8192 || hgt > 8192)
        throw BadArgs{"bad size"};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -hgt;  // top-down, so row 0 is the top row
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    int rc = kOk;
    if (!dib || !bits) {
        std::fprintf(stderr, "CreateDIBSection failed\n");
        rc = kFailed;
    } else {
        HGDIOBJ old = SelectObject(mem, dib);
        if (!BitBlt(mem, 0, 0, w, hgt, screen, x, y, rop)) {
            std::fprintf(stderr, "BitBlt failed: %lu\n", GetLastError());
            rc = kFailed;
        } else {
            GdiFlush();
            const unsigned char* p = static_cast<const unsigned char*>(bits);
            std::string out;
            char buf[24];
            for (long row = 0; row < hgt; ++row) {
                for (long col = 0; col < w; ++col) {
                    const unsigned char* q = p + (row * w + col) * 4;  // B G R X
                    std::snprintf(buf, sizeof buf, "%s%u %u %u", col ? "\t" : "", q[2], q[1], q[0]);
                    out += buf;
                }
                out += '\n';
            }
            std::fwrite(out.data(), 1, out.size(), stdout);
        }
        SelectObject(mem, old);
        DeleteObject(dib);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rc;
}

int cmdPixel(const std::vector<std::wstring>& a) {
    need(a, 2, "pixel X Y");
    return cmdPixels(static_cast<long>(num(a[0])), static_cast<long>(num(a[1])), 1, 1);
}

int cmdPixelsArgs(const std::vector<std::wstring>& a) {
    need(a, 4, "pixels X Y W H");
    return cmdPixels(static_cast<long>(num(a[0])), static_cast<long>(num(a[1])),
                     static_cast<long>(num(a[2])), static_cast<long>(num(a[3])));
}

// The same without CAPTUREBLT: on Windows such a grab leaves layered
// windows out, so it sees what lies beneath the overlay.
int cmdPixelsPlain(const std::vector<std::wstring>& a) {
    need(a, 4, "pixels-plain X Y W H");
    return cmdPixels(static_cast<long>(num(a[0])), static_cast<long>(num(a[1])),
                     static_cast<long>(num(a[2])), static_cast<long>(num(a[3])), SRCCOPY);
}

// ---------------------------------------------------------------- clipboard

// The clipboard's CF_DIB as another program would paste it: "W H BITS", then
// the red, green and blue of each point asked for; "none" without one.
int cmdClipboard(const std::vector<std::wstring>& a) {
    if (a.size() % 2)
        throw BadArgs{"usage: probe clipboard [X Y]..."};
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "OpenClipboard failed: %lu\n", GetLastError());
        return kFailed;
    }
    int rc = kOk;
    HANDLE data = GetClipboardData(CF_DIB);
    const unsigned char* p = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    if (!p) {
        line({"none"});
    } else {
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        line({dec(h.biWidth), dec(h.biHeight), dec(h.biBitCount)});
        long rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        size_t bytes = h.biBitCount / 8;
        size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount / 8 + 3) & ~size_t(3);
        const unsigned char* bits = p + h.biSize;
        size_t have = GlobalSize(data) - h.biSize;
        for (size_t i = 0; i < a.size(); i += 2) {
            long x = static_cast<long>(num(a[i]));
            long y = static_cast<long>(num(a[i + 1]));
            long row = h.biHeight < 0 ? y : rows - 1 - y;  // bottom-up unless the height is negative
            size_t at = static_cast<size_t>(row) * stride + static_cast<size_t>(x) * bytes;
            if (h.biCompression != BI_RGB || (bytes != 3 && bytes != 4) || x < 0 || y < 0 ||
                x >= h.biWidth || y >= rows || at + 3 > have) {
                std::fprintf(stderr, "cannot read (%ld, %ld)\n", x, y);
                rc = kFailed;
                break;
            }
            line({dec(bits[at + 2]), dec(bits[at + 1]), dec(bits[at])});
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return rc;
}

// ---------------------------------------------------------------- messages

HWND existing(const std::wstring& w) {
    HWND h = hwndArg(w);
    if (!IsWindow(h)) {
        std::fprintf(stderr, "no such window\n");
        return nullptr;
    }
    return h;
}

int cmdText(const std::vector<std::wstring>& a) {
    need(a, 1, "text HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    std::string t;
    if (!sendText(h, &t)) {
        std::fprintf(stderr, "WM_GETTEXT timed out\n");
        return kFailed;
    }
    line({esc(t)});
    return kOk;
}

int cmdCheck(const std::vector<std::wstring>& a) {
    need(a, 1, "check HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 3000, &r))
        return kFailed;
    line({dec(static_cast<long>(r))});
    return kOk;
}

// A window property's value (0 where it is not set); GetProp reads
// another process's window under Wine.
int cmdProp(const std::vector<std::wstring>& a) {
    need(a, 2, "prop HWND NAME");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    line({dec(static_cast<long>(reinterpret_cast<INT_PTR>(GetPropW(h, a[1].c_str()))))});
    return kOk;
}

int cmdSend(const std::vector<std::wstring>& a) {
    need(a, 4, "send HWND MSG WPARAM LPARAM");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    UINT msg = static_cast<UINT>(num(a[1]));
    WPARAM wp = static_cast<WPARAM>(num(a[2]));
    LPARAM lp = static_cast<LPARAM>(num(a[3]));
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(h, msg, wp, lp, SMTO_ABORTIFHUNG, 10000, &r)) {
        std::fprintf(stderr, "SendMessage timed out\n");
        return kFailed;
    }
    line({dec(static_cast<long>(r)), hexs(static_cast<unsigned long>(r))});
    return kOk;
}

int cmdPost(const std::vector<std::wstring>& a) {
    need(a, 4, "post HWND MSG WPARAM LPARAM");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    BOOL ok = PostMessageW(h, static_cast<UINT>(num(a[1])), static_cast<WPARAM>(num(a[2])),
                           static_cast<LPARAM>(num(a[3])));
    line({ok ? "1" : "0"});
    return ok ? kOk : kFailed;
}

// Puts a window at the bottom of the window order without activating it,
// so the one below it comes to the front of the others, as after a switch
// of programs. Under Wine without a window manager a window raised from
// another process can leave the toolbar's X window where it was, so the
// tests lower the other window instead.
int cmdLower(const std::vector<std::wstring>& a) {
    need(a, 1, "lower HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    return SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)
               ? kOk
               : kFailed;
}

// ---------------------------------------------------------------- tree views

// A tree view answers TVM_GETITEM only into memory of its own process, so
// the item block and its text buffer are lent there for the walk.
struct TreeReader {
    HWND tree;
    HANDLE process;
    char* remote;
    static const int kTextChars = 512;

    bool item(HTREEITEM h, std::string* text, int* children) {
        TVITEMW it;
        std::memset(&it, 0, sizeof it);
        it.mask = TVIF_TEXT | TVIF_CHILDREN;
        it.hItem = h;
        it.pszText = reinterpret_cast<wchar_t*>(remote + sizeof it);
        it.cchTextMax = kTextChars;
        if (!WriteProcessMemory(process, remote, &it, sizeof it, nullptr))
            return false;
        DWORD_PTR ok = 0;
        if (!SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote),
                                 SMTO_ABORTIFHUNG, 3000, &ok) ||
            !ok)
            return false;
        std::vector<wchar_t> buf(kTextChars + 1, L'\0');
        if (!ReadProcessMemory(process, remote, &it, sizeof it, nullptr) ||
            !ReadProcessMemory(process, remote + sizeof it, buf.data(),
                               kTextChars * sizeof(wchar_t), nullptr))
            return false;
        *text = utf8(buf.data());
        *children = it.cChildren;
        return true;
    }

    HTREEITEM next(HTREEITEM h, WPARAM how) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(h)));
    }

    // Rows as the user sees them: children of expanded items only.
    bool walk(HTREEITEM first, int depth) {
        for (HTREEITEM h = first; h; h = next(h, TVGN_NEXT)) {
            std::string text;
            int children = 0;
            if (!item(h, &text, &children))
                return false;
            UINT state = static_cast<UINT>(
                SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), 0xFFFF));
            line({hexs(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(h))), dec(depth),
                  dec(children), hexs(state), esc(text)});
            if ((state & TVIS_EXPANDED) && !walk(next(h, TVGN_CHILD), depth + 1))
                return false;
        }
        return true;
    }
};

int cmdTree(const std::vector<std::wstring>& a) {
    need(a, 1, "tree HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) {
        std::fprintf(stderr, "OpenProcess failed: %lu\n", GetLastError());
        return kFailed;
    }
    SIZE_T size = sizeof(TVITEMW) + TreeReader::kTextChars * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    int rc = kFailed;
    if (remote) {
        TreeReader reader = {h, process, static_cast<char*>(remote)};
        HTREEITEM root = reader.next(nullptr, TVGN_ROOT);
        rc = reader.walk(root, 0) ? kOk : kFailed;
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return rc;
}

// ---------------------------------------------------------------- state

int cmdFocus(const std::vector<std::wstring>& a) {
    need(a, 0, "focus");
    HWND fg = GetForegroundWindow();
    GUITHREADINFO gi;
    std::memset(&gi, 0, sizeof gi);
    gi.cbSize = sizeof gi;
    DWORD tid = fg ? GetWindowThreadProcessId(fg, nullptr) : 0;
    if (!tid || !GetGUIThreadInfo(tid, &gi)) {
        line({hwnds(nullptr), hwnds(nullptr), "0", hwnds(fg)});
        return kOk;
    }
    int id = gi.hwndFocus ? GetDlgCtrlID(gi.hwndFocus) : 0;
    line({hwnds(gi.hwndFocus), hwnds(gi.hwndActive), dec(id), hwnds(fg)});
    return kOk;
}

int cmdCursor(const std::vector<std::wstring>& a) {
    need(a, 0, "cursor");
    CURSORINFO ci;
    std::memset(&ci, 0, sizeof ci);
    ci.cbSize = sizeof ci;
    if (!GetCursorInfo(&ci)) {
        std::fprintf(stderr, "GetCursorInfo failed\n");
        return kFailed;
    }
    line({hexs(ci.flags), hwnds(reinterpret_cast<HWND>(ci.hCursor)), dec(ci.ptScreenPos.x),
          dec(ci.ptScreenPos.y)});
    return kOk;
}

int cmdWorkarea(const std::vector<std::wstring>& a) {
    need(a, 0, "workarea");
    RECT r = {0, 0, 0, 0};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
        return kFailed;
    std::vector<std::string> f;
    rectFields(f, r);
    line(f);
    return kOk;
}

int cmdMetrics(const std::vector<std::wstring>& a) {
    need(a, 0, "metrics");
    line({dec(GetSystemMetrics(SM_CXSCREEN)), dec(GetSystemMetrics(SM_CYSCREEN))});
    return kOk;
}

// One system metric by its number, as programs read it: tells whether a
// setting written to the prefix's registry has reached Wine.
int cmdMetric(const std::vector<std::wstring>& a) {
    need(a, 1, "metric INDEX");
    line({dec(GetSystemMetrics(static_cast<int>(num(a[0]))))});
    return kOk;
}

// Bits per pixel and dots per inch as programs see them: tells whether the
// X screen's depth and the prefix's LogPixels have reached Wine.
int cmdDisplay(const std::vector<std::wstring>& a) {
    need(a, 0, "display");
    HDC screen = GetDC(nullptr);
    line({dec(GetSystemMetrics(SM_CXSCREEN)), dec(GetSystemMetrics(SM_CYSCREEN)),
          dec(GetDeviceCaps(screen, BITSPIXEL)), dec(GetDeviceCaps(screen, LOGPIXELSX))});
    ReleaseDC(nullptr, screen);
    return kOk;
}

BOOL CALLBACK monitor(HMONITOR m, HDC, LPRECT, LPARAM) {
    MONITORINFOEXW info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(m, &info))
        return TRUE;
    std::vector<std::string> f;
    f.push_back(esc(utf8(info.szDevice)));
    rectFields(f, info.rcMonitor);
    rectFields(f, info.rcWork);
    f.push_back((info.dwFlags & MONITORINFOF_PRIMARY) ? "1" : "0");
    line(f);
    return TRUE;
}

// Every monitor: its device name, rectangle, work area and whether it is
// the primary; then the virtual screen's rectangle on a line of its own.
int cmdMonitors(const std::vector<std::wstring>& a) {
    need(a, 0, "monitors");
    EnumDisplayMonitors(nullptr, nullptr, monitor, 0);
    line({"virtual", dec(GetSystemMetrics(SM_XVIRTUALSCREEN)),
          dec(GetSystemMetrics(SM_YVIRTUALSCREEN)), dec(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
          dec(GetSystemMetrics(SM_CYVIRTUALSCREEN))});
    return kOk;
}

// A window's region, in window coordinates, as the rectangles it is made
// of; "none" when the whole window counts. What lies outside the region
// neither shows nor takes the pointer.
int cmdRegion(const std::vector<std::wstring>& a) {
    need(a, 1, "region HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    int kind = GetWindowRgn(h, rgn);
    if (kind == ERROR) {
        line({"none"});
    } else {
        DWORD bytes = GetRegionData(rgn, 0, nullptr);
        std::vector<char> buf(bytes);
        RGNDATA* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (bytes && GetRegionData(rgn, bytes, data)) {
            const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
            if (data->rdh.nCount == 0)
                line({"empty"});
            for (DWORD i = 0; i < data->rdh.nCount; ++i) {
                std::vector<std::string> f;
                f.push_back("rect");
                rectFields(f, r[i]);
                line(f);
            }
        }
    }
    DeleteObject(rgn);
    return kOk;
}

// Changes the primary screen's size while programs run. Wine refuses it in
// its plain mode; inside its virtual desktop the desktop takes the new size.
int cmdResize(const std::vector<std::wstring>& a) {
    need(a, 2, "resize W H");
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(num(a[0]));
    mode.dmPelsHeight = static_cast<DWORD>(num(a[1]));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG rc = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    line({dec(rc)});
    return rc == DISP_CHANGE_SUCCESSFUL ? kOk : kFailed;
}

// The client area's screen place and size; a dialog's controls are laid out
// from there, in dialog units that grow with the font and the DPI.
int cmdClient(const std::vector<std::wstring>& a) {
    need(a, 1, "client HWND");
    HWND h = existing(a[0]);
    if (!h)
        return kFailed;
    POINT origin = {0, 0};
    RECT r = {0, 0, 0, 0};
    if (!ClientToScreen(h, &origin) || !GetClientRect(h, &r))
        return kFailed;
    line({dec(origin.x), dec(origin.y), dec(r.right), dec(r.bottom)});
    return kOk;
}

// The frame and caption a window of this one's styles has around its client
// area where the system draws them at the given DPI, as the window's program
// can compute it: the extra width and height.
int cmdFrame(const std::vector<std::wstring>& a) {
    need(a, 2, "frame HWND DPI");
    HWND h = existing(a[0]);
    typedef BOOL(WINAPI * AdjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto adjust = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
        user32 ? GetProcAddress(user32, "AdjustWindowRectExForDpi") : nullptr));
    RECT r = {0, 0, 0, 0};
    if (!h || !adjust ||
        !adjust(&r, static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), FALSE,
                static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)), static_cast<UINT>(num(a[1]))))
        return kFailed;
    line({dec(r.right - r.left), dec(r.bottom - r.top)});
    return kOk;
}

int cmdGui(const std::vector<std::wstring>& a) {
    need(a, 1, "gui PID");
    DWORD pid = static_cast<DWORD>(num(a[0]));
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!p)
        p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    std::string gdi = "n/a", user = "n/a";
    if (p) {
        // Zero is what the call returns on failure (Wine's stub included);
        // a live GUI process never really owns zero objects of both kinds.
        DWORD g = GetGuiResources(p, GR_GDIOBJECTS);
        DWORD u = GetGuiResources(p, GR_USEROBJECTS);
        if (g || u) {
            gdi = dec(static_cast<long>(g));
            user = dec(static_cast<long>(u));
        }
        CloseHandle(p);
    }
    line({gdi, user});
    return kOk;
}

// Windows pids differ from the Linux pids of the wine processes, so the
// harness needs this list to learn which pid its program got.
int cmdProcs(const std::vector<std::wstring>& a) {
    need(a, 0, "procs");
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return kFailed;
    PROCESSENTRY32W pe;
    std::memset(&pe, 0, sizeof pe);
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe)) {
        std::string path;
        HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pe.th32ProcessID);
        if (p) {
            wchar_t buf[MAX_PATH * 2] = {0};
            DWORD n = MAX_PATH * 2;
            if (QueryFullProcessImageNameW(p, 0, buf, &n))
                path = utf8(buf, static_cast<int>(n));
            CloseHandle(p);
        }
        line({dec(static_cast<long>(pe.th32ProcessID)),
              dec(static_cast<long>(pe.th32ParentProcessID)), esc(utf8(pe.szExeFile)), esc(path)});
    }
    CloseHandle(snap);
    return kOk;
}

// What the program under test really received: Wine builds the Windows
// command line from the Linux argv, and quoting there is easy to get wrong.
int cmdCmdline(const std::vector<std::wstring>& a) {
    need(a, 1, "cmdline PID");
    DWORD pid = static_cast<DWORD>(num(a[0]));
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!p) {
        std::fprintf(stderr, "OpenProcess failed: %lu\n", GetLastError());
        return kFailed;
    }
    int rc = kFailed;
    PROCESS_BASIC_INFORMATION pbi;
    std::memset(&pbi, 0, sizeof pbi);
    ULONG got = 0;
    PEB peb;
    RTL_USER_PROCESS_PARAMETERS params;
    SIZE_T n = 0;
    if (NtQueryInformationProcess(p, ProcessBasicInformation, &pbi, sizeof pbi, &got) == 0 &&
        ReadProcessMemory(p, pbi.PebBaseAddress, &peb, sizeof peb, &n) &&
        ReadProcessMemory(p, peb.ProcessParameters, &params, sizeof params, &n)) {
        std::vector<wchar_t> buf(params.CommandLine.Length / sizeof(wchar_t) + 1, L'\0');
        if (ReadProcessMemory(p, params.CommandLine.Buffer, buf.data(), params.CommandLine.Length,
                              &n)) {
            line({esc(
                utf8(buf.data(), static_cast<int>(params.CommandLine.Length / sizeof(wchar_t))))});
            rc = kOk;
        }
    }
    if (rc != kOk)
        std::fprintf(stderr, "cannot read the command line\n");
    CloseHandle(p);
    return rc;
}

// ---------------------------------------------------------------- menus

// An open popup menu (a #32768 window) tells its menu handle; menus are
// shared user objects on Windows, so its items can be read from here.
// One record an item: position, id, type, state, submenu, text.
int cmdMenu(const std::vector<std::wstring>& a) {
    need(a, 1, "menu HWND");
    const UINT kGetHmenu = 0x01E1;  // MN_GETHMENU
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwndArg(a[0]), kGetHmenu, 0, 0, SMTO_ABORTIFHUNG, 3000, &got) ||
        !got) {
        std::fprintf(stderr, "no menu handle\n");
        return kFailed;
    }
    HMENU menu = reinterpret_cast<HMENU>(got);
    int count = GetMenuItemCount(menu);
    if (count < 0) {
        std::fprintf(stderr, "menu %p unreadable: %lu\n", static_cast<void*>(menu), GetLastError());
        return kFailed;
    }
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {0};
        MENUITEMINFOW info;
        std::memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            return kFailed;
        line({dec(i), dec(static_cast<long>(info.wID)), hexs(info.fType), hexs(info.fState),
              info.hSubMenu ? "1" : "0", esc(utf8(text))});
    }
    return kOk;
}

// Wine keeps a menu's items in the memory of the process that made it, so
// `menu` fails there. This reads what the user sees instead: each text,
// drawn here in the system's menu font, is looked for in the menu window's
// pixels. One record a text, in the order given: how it shows (text, grey
// or none), x and y of its box in the window, the share of its box's
// pixels that differ (per mille), and how many dark pixels lie in the
// check-mark column left of it on the same row.
struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> ink;
};

Mask renderText(const std::wstring& text) {
    Mask m;
    NONCLIENTMETRICSW ncm;
    std::memset(&ncm, 0, sizeof ncm);
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &box, DT_SINGLELINE | DT_CALCRECT);
    m.w = box.right + 2;
    m.h = box.bottom + 2;
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = m.w;
    bi.bmiHeader.biHeight = -m.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    RECT all = {0, 0, m.w, m.h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT at = {1, 1, m.w, m.h};
    DrawTextW(dc, text.c_str(), -1, &at, DT_SINGLELINE | DT_NOCLIP);
    GdiFlush();
    const unsigned char* px = static_cast<const unsigned char*>(bits);
    m.ink.resize(static_cast<size_t>(m.w * m.h));
    for (int i = 0; i < m.w * m.h; ++i)
        m.ink[static_cast<size_t>(i)] = px[i * 4 + 1] < 128;
    SelectObject(dc, oldBmp);
    SelectObject(dc, oldFont);
    DeleteObject(bmp);
    DeleteObject(font);
    DeleteDC(dc);
    return m;
}

int cmdMenuText(const std::vector<std::wstring>& a) {
    if (a.size() < 2)
        throw BadArgs{"usage: probe menu-text HWND TEXT..."};
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwndArg(a[0]), &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return kFailed;
    std::vector<int> grey(static_cast<size_t>(w * h));
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP shot = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, shot);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
    GetDIBits(mem, shot, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(shot);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < w * h; ++i)
        grey[static_cast<size_t>(i)] = (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]) / 3;
    // The menu's own colour: the commonest grey inside its border.
    std::vector<int> counts(256, 0);
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x)
            ++counts[static_cast<size_t>(grey[static_cast<size_t>(y * w + x)])];
    int bg = 0;
    for (int g = 0; g < 256; ++g)
        if (counts[static_cast<size_t>(g)] > counts[static_cast<size_t>(bg)])
            bg = g;
    // Ink of the menu's text colour, or of its greyed text colour.
    auto inkBelow = [&](int limit) {
        return [&grey, w, limit](int x, int y) {
            return grey[static_cast<size_t>(y * w + x)] < limit;
        };
    };
    COLORREF greyed = GetSysColor(COLOR_GRAYTEXT);
    int greyedGrey = (GetRValue(greyed) + GetGValue(greyed) + GetBValue(greyed)) / 3;
    struct Pass {
        const char* name;
        int limit;
    } passes[] = {{"text", bg / 2}, {"grey", (bg + greyedGrey) / 2}};
    for (size_t t = 1; t < a.size(); ++t) {
        Mask m = renderText(a[t]);
        std::vector<std::string> found = {"none", "-1", "-1", "1000", "0"};
        for (const Pass& pass : passes) {
            auto ink = inkBelow(pass.limit);
            int best = m.w * m.h + 1, bx = -1, by = -1;
            for (int y = 0; y + m.h <= h; ++y) {
                for (int x = 0; x + m.w <= w; ++x) {
                    int miss = 0;
                    for (int j = 0; j < m.h && miss < best; ++j)
                        for (int i = 0; i < m.w; ++i)
                            miss +=
                                ink(x + i, y + j) != (m.ink[static_cast<size_t>(j * m.w + i)] != 0);
                    if (miss < best) {
                        best = miss;
                        bx = x;
                        by = y;
                    }
                }
            }
            long permille = bx < 0 ? 1000 : 1000L * best / (m.w * m.h);
            if (permille > 10)
                continue;
            long check = 0;
            auto dark = inkBelow(bg / 2);
            for (int j = 0; j < m.h; ++j)
                for (int x = 3; x < bx - 2; ++x)
                    check += dark(x, by + j);
            found = {pass.name, dec(bx), dec(by), dec(permille), dec(check)};
            break;
        }
        line(found);
    }
    return kOk;
}

// What another program left on the clipboard as a device-independent
// bitmap: its width and height, and bits per pixel.
int cmdClipboardDib(const std::vector<std::wstring>& a) {
    need(a, 0, "clipboard-dib");
    if (!OpenClipboard(nullptr))
        return kFailed;
    int rc = kFailed;
    HANDLE data = GetClipboardData(CF_DIB);
    const BITMAPINFOHEADER* header =
        data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    if (header) {
        line({dec(header->biWidth), dec(header->biHeight), dec(header->biBitCount)});
        GlobalUnlock(data);
        rc = kOk;
    }
    CloseClipboard();
    return rc;
}

// ---------------------------------------------------------------- windows that log

// A window of the probe's own that logs what it gets, for the target and
// the slide show.
struct LoggingWindow {
    const char* usage;
    const wchar_t* className;
    const wchar_t* title;
    WNDPROC proc;
    DWORD style;
    HBRUSH background;
    // It closes itself after this long, should a test leave it behind.
    UINT lifeMs;
    // Called once the window is made, before its handle is told; may be null.
    void (*made)(HWND);
};

// Runs such a window for the command's OUTFILE X Y W H until it closes:
// `log` holds OUTFILE, opened for appending, while it lives, and the
// window's handle goes to stdout once it is made.
int runLoggingWindow(const std::vector<std::wstring>& a, const LoggingWindow& window, FILE*& log) {
    need(a, 5, window.usage);
    int x = static_cast<int>(num(a[1])), y = static_cast<int>(num(a[2]));
    int w = static_cast<int>(num(a[3])), hgt = static_cast<int>(num(a[4]));
    log = _wfopen(a[0].c_str(), L"ab");
    if (!log) {
        std::fprintf(stderr, "cannot open %s\n", utf8(a[0].c_str()).c_str());
        return kFailed;
    }
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = window.proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = window.background;
    wc.lpszClassName = window.className;
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, window.className, window.title, window.style, x, y, w, hgt, nullptr,
                             nullptr, inst, nullptr);
    if (!h) {
        std::fprintf(stderr, "CreateWindow failed: %lu\n", GetLastError());
        return kFailed;
    }
    if (window.made) {
        window.made(h);
    }
    line({hwnds(h)});
    std::fflush(stdout);
    SetTimer(h, 1, window.lifeMs, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    std::fclose(log);
    log = nullptr;
    return kOk;
}

// ---------------------------------------------------------------- target

FILE* g_log = nullptr;

LRESULT CALLBACK targetProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONDOWN: {
            // Screen coordinates, so a test compares them with where it clicked.
            POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(h, &pt);
            if (g_log) {
                std::fprintf(g_log, "down %ld %ld\n", pt.x, pt.y);
                std::fflush(g_log);
            }
            return 0;
        }
        case WM_KEYDOWN:
            // The virtual key, so a test sees which keys came to the window
            // beneath rather than to the program above it.
            if (g_log) {
                std::fprintf(g_log, "key %u\n", static_cast<unsigned>(wp));
                std::fflush(g_log);
            }
            return 0;
        case WM_TIMER:
            DestroyWindow(h);
            return 0;
        case WM_CLOSE:
            DestroyWindow(h);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

int cmdTarget(const std::vector<std::wstring>& a) {
    return runLoggingWindow(a,
                            {"target OUTFILE X Y W H", L"ZtProbeTarget", L"probe target",
                             targetProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 120000, nullptr},
                            g_log);
}

// ---------------------------------------------------------------- slides

// A slide show for the tests of ink that follows the slides: slide N is a
// background of its own colour with N upright bars, large enough that a
// picture of the screen shrunk to a few dozen pixels still tells the slides
// apart. None of the colours is one the overlay's ink or boards use in the
// tests (the palette's red, green, blue, orange, yellow and pink, white,
// black and the tint). Like a presentation program it turns on the key's
// press (Page Down, the right and down arrows forward; Page Up, the left and
// up arrows back, never before slide 1) and forward on a left click, and
// logs what it got and what it shows, one record a line:
//   slide N          shown (first at the start)
//   key VK LPARAM    a WM_KEYDOWN, its lParam in hex (repeat, scan code, flags)
//   up VK LPARAM     a WM_KEYUP
//   down X Y         a left press, in screen coordinates
struct SlideShow {
    FILE* log = nullptr;
    int slide = 1;
};

SlideShow g_show;

const COLORREF kSlideBackgrounds[] = {
    RGB(70, 110, 150), RGB(150, 170, 90), RGB(110, 80, 140), RGB(60, 140, 130),
    RGB(170, 140, 110), RGB(90, 90, 90), RGB(130, 160, 190), RGB(100, 130, 70),
};
const COLORREF kSlideBars = RGB(230, 225, 200);
const int kMostBars = 12;

void logShow(const char* format, long a, long b) {
    if (!g_show.log)
        return;
    std::fprintf(g_show.log, format, a, b);
    std::fflush(g_show.log);
}

void paintSlide(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT client;
    GetClientRect(h, &client);
    int n = g_show.slide;
    size_t colours = sizeof kSlideBackgrounds / sizeof kSlideBackgrounds[0];
    HBRUSH back = CreateSolidBrush(kSlideBackgrounds[static_cast<size_t>(n - 1) % colours]);
    FillRect(dc, &client, back);
    DeleteObject(back);
    // N bars over the middle two thirds, each a slot's half: slide 1 one
    // wide bar, slide 12 a dozen thin ones.
    int bars = n < kMostBars ? n : kMostBars;
    int width = client.right - client.left, height = client.bottom - client.top;
    int slot = width / (bars + 1);
    HBRUSH bar = CreateSolidBrush(kSlideBars);
    for (int i = 0; i < bars; ++i) {
        int left = slot / 2 + i * slot + slot / 4;
        RECT r = {left, height / 6, left + slot / 2, height * 5 / 6};
        FillRect(dc, &r, bar);
    }
    DeleteObject(bar);
    EndPaint(h, &ps);
}

void showSlide(HWND h, int n) {
    if (n < 1 || n == g_show.slide)
        return;
    g_show.slide = n;
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    logShow("slide %ld\n", n, 0);
}

int slideStep(WPARAM key) {
    switch (key) {
        case VK_NEXT:
        case VK_RIGHT:
        case VK_DOWN:
            return 1;
        case VK_PRIOR:
        case VK_LEFT:
        case VK_UP:
            return -1;
    }
    return 0;
}

LRESULT CALLBACK slidesProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            paintSlide(h);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN: {
            POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(h, &pt);
            logShow("down %ld %ld\n", pt.x, pt.y);
            showSlide(h, g_show.slide + 1);
            return 0;
        }
        case WM_KEYDOWN:
            if (g_show.log) {
                std::fprintf(g_show.log, "key %u 0x%08lx\n", static_cast<unsigned>(wp),
                             static_cast<unsigned long>(lp));
                std::fflush(g_show.log);
            }
            showSlide(h, g_show.slide + slideStep(wp));
            return 0;
        case WM_KEYUP:
            if (g_show.log) {
                std::fprintf(g_show.log, "up %u 0x%08lx\n", static_cast<unsigned>(wp),
                             static_cast<unsigned long>(lp));
                std::fflush(g_show.log);
            }
            return 0;
        case WM_TIMER:
        case WM_CLOSE:
            DestroyWindow(h);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

int cmdSlides(const std::vector<std::wstring>& a) {
    // A pop-up without a caption, as a slide show's window is.
    return runLoggingWindow(a,
                            {"slides OUTFILE X Y W H", L"ZtProbeSlides", L"probe slides",
                             slidesProc, WS_POPUP | WS_VISIBLE, nullptr, 300000,
                             [](HWND) { logShow("slide %ld\n", g_show.slide, 0); }},
                            g_show.log);
}

// ---------------------------------------------------------------- wait-window

struct Want {
    std::wstring cls, title;
    bool anyCls, anyTitle;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND h, LPARAM lp) {
    Want* w = reinterpret_cast<Want*>(lp);
    if (!IsWindowVisible(h))
        return TRUE;
    wchar_t buf[1024] = {0};
    if (!w->anyCls) {
        GetClassNameW(h, buf, 1024);
        if (w->cls != buf)
            return TRUE;
    }
    if (!w->anyTitle) {
        buf[0] = 0;
        GetWindowTextW(h, buf, 1024);
        if (w->title != buf)
            return TRUE;
    }
    w->found = h;
    return FALSE;
}

int cmdWaitWindow(const std::vector<std::wstring>& a) {
    need(a, 3, "wait-window CLASS|- TITLE|- SECONDS");
    Want w;
    w.cls = a[0];
    w.title = a[1];
    w.anyCls = (a[0] == L"-");
    w.anyTitle = (a[1] == L"-");
    w.found = nullptr;
    long long secs = num(a[2]);
    DWORD deadline = GetTickCount() + static_cast<DWORD>(secs * 1000);
    for (;;) {
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&w));
        if (w.found) {
            line({hwnds(w.found)});
            return kOk;
        }
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0)
            return kFailed;
        Sleep(50);
    }
}

// ---------------------------------------------------------------- dispatch

typedef int (*Cmd)(const std::vector<std::wstring>&);

struct Entry {
    const wchar_t* name;
    Cmd fn;
};

const Entry kCommands[] = {
    {L"windows", cmdWindows},
    {L"children", cmdChildren},
    {L"pixel", cmdPixel},
    {L"pixels", cmdPixelsArgs},
    {L"pixels-plain", cmdPixelsPlain},
    {L"clipboard", cmdClipboard},
    {L"text", cmdText},
    {L"check", cmdCheck},
    {L"prop", cmdProp},
    {L"tree", cmdTree},
    {L"focus", cmdFocus},
    {L"send", cmdSend},
    {L"post", cmdPost},
    {L"lower", cmdLower},
    {L"cursor", cmdCursor},
    {L"workarea", cmdWorkarea},
    {L"metrics", cmdMetrics},
    {L"metric", cmdMetric},
    {L"display", cmdDisplay},
    {L"monitors", cmdMonitors},
    {L"region", cmdRegion},
    {L"client", cmdClient},
    {L"frame", cmdFrame},
    {L"gui", cmdGui},
    {L"procs", cmdProcs},
    {L"cmdline", cmdCmdline},
    {L"target", cmdTarget},
    {L"slides", cmdSlides},
    {L"wait-window", cmdWaitWindow},
    {L"menu", cmdMenu},
    {L"menu-text", cmdMenuText},
    {L"clipboard-dib", cmdClipboardDib},
    // Changes what every program of the prefix sees.
    {L"resize", cmdResize},
};

int run(const std::wstring& name, const std::vector<std::wstring>& args) {
    for (const Entry& e : kCommands) {
        if (name == e.name) {
            try {
                return e.fn(args);
            } catch (const BadArgs& b) {
                std::fprintf(stderr, "%s\n", b.why.c_str());
                return kBadArgs;
            }
        }
    }
    std::fprintf(stderr, "unknown command: %s\n", utf8(name.c_str()).c_str());
    return kBadArgs;
}

std::vector<std::wstring> splitTabs(const std::wstring& s) {
    std::vector<std::wstring> out;
    size_t start = 0;
    for (;;) {
        size_t t = s.find(L'\t', start);
        out.push_back(s.substr(start, t == std::wstring::npos ? std::wstring::npos : t - start));
        if (t == std::wstring::npos)
            break;
        start = t + 1;
    }
    return out;
}

// Every `wine probe.exe` costs a process start inside Wine; a harness that
// polls often keeps one probe alive and feeds it commands on stdin instead.
// Each command is a TAB-separated line; its output ends with "\x1e RC".
int serve() {
    char buf[8192];
    while (std::fgets(buf, sizeof buf, stdin)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (s.empty())
            continue;
        std::vector<std::wstring> parts = splitTabs(wide(s));
        std::wstring name = parts[0];
        parts.erase(parts.begin());
        int rc = (name == L"target" || name == L"slides" || name == L"serve") ? kBadArgs : run(name, parts);
        std::fflush(stderr);
        std::printf("\x1e %d\n", rc);
        std::fflush(stdout);
    }
    return kOk;
}

}  // namespace

int main() {
    // Everything the probe reports is in the screen's own pixels. Wine 10,
    // like Windows, scales a program that does not declare DPI awareness
    // (Wine 8 treats every program as aware).
    SetProcessDPIAware();
    // Binary stdout: the harness splits on LF and a CR would end up in fields.
    _setmode(_fileno(stdout), _O_BINARY);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        std::fprintf(
            stderr,
            "usage: probe windows | children HWND | pixel X Y | pixels X Y W H |\n"
            "  pixels-plain X Y W H | clipboard [X Y]... |\n"
            "  text HWND |\n"
            "  check HWND | prop HWND NAME | tree HWND |\n"
            "  focus | send HWND MSG WP LP | post HWND MSG WP LP | lower HWND | cursor |\n"
            "  workarea | metrics | metric INDEX | display | monitors | region HWND |\n"
            "  client HWND |\n"
            "  gui PID | procs | cmdline PID |\n"
            "  target OUTFILE X Y W H | slides OUTFILE X Y W H | wait-window CLASS|- TITLE|- SECONDS | resize W H |\n"
            "  menu HWND | menu-text HWND TEXT... | clipboard-dib |\n"
            "  serve\n");
        return kBadArgs;
    }
    std::wstring name = argv[1];
    std::vector<std::wstring> args(argv + 2, argv + argc);
    LocalFree(argv);
    int rc = (name == L"serve") ? serve() : run(name, args);
    std::fflush(stdout);
    return rc;
}

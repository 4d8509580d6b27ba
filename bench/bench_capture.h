// The floor of a capture: the program's ordered screen grab and JPEG
// encode made with the platform's calls directly, with no folder listing,
// naming or settings.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cwchar>
#include <vector>

#include "base/gdi.h"

inline void GrabAndEncode(const WCHAR* path) {
    HDC screen = GetWindowDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    SelectObject(memory, previous);

    Gdiplus::GpBitmap* target = nullptr;
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &target);
    Gdiplus::GpBitmap* source = nullptr;
    gdip::GdipCreateBitmapFromHBITMAP(copy, nullptr, &source);
    Gdiplus::GpGraphics* graphics = nullptr;
    gdip::GdipGetImageGraphicsContext(target, &graphics);
    gdip::GdipScaleWorldTransform(graphics, 1.0f, 1.0f, Gdiplus::MatrixOrderPrepend);
    gdip::GdipDrawImageI(graphics, source, 0, 0);

    ULONG quality = 100;
    Gdiplus::EncoderParameters parameters = {};
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].Value = &quality;
    UINT count = 0;
    UINT bytes = 0;
    gdip::GdipGetImageEncodersSize(&count, &bytes);
    std::vector<BYTE> block(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    gdip::GdipGetImageEncoders(count, bytes, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wcscmp(codecs[i].MimeType, L"image/jpeg") == 0) {
            gdip::GdipSaveImageToFile(target, path, &codecs[i].Clsid, &parameters);
            break;
        }
    }

    DeleteObject(copy);
    DeleteDC(memory);
    gdip::GdipDeleteGraphics(graphics);
    gdip::GdipDisposeImage(source);
    gdip::GdipDisposeImage(target);
    ReleaseDC(nullptr, screen);
}

// Every page of the lesson written as PNG pictures into a folder the user
// chooses.
#pragma once

#include <windows.h>

// Asks for a folder in the folder browser, modal to `owner`, and writes
// every page of the lesson there as a PNG picture of the canvas's size
// (drawing/page_pictures.h chooses the pages and names them). No page or
// view turns and nothing on the screen changes; a cancel writes nothing. A
// failure says in one message how many pictures were written. A picture is
// written under a temporary name and moved into place whole, never over a
// file already there. Throws nothing.
void ExportPictures(HWND owner);

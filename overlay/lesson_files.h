// The menu's lesson files: 保存墨迹… and 打开墨迹…, through the common Save
// and Open dialogs.
#pragma once

#include <windows.h>

// Asks where to save the lesson, saves it there, and says so where it could
// not be saved. `owner` owns the dialog and the message.
void SaveLessonWithDialog(HWND owner);

// Asks which lesson to open, and opens it on the overlay; says so where the
// file was refused or opened only in part.
void OpenLessonWithDialog(HWND owner, HWND overlay);

#include "capture/clipboard.h"

void CopyScreenToClipboard(HWND) {}

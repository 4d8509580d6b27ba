#include "overlay/pass_through.h"

void SetPassThrough(HWND, bool) {}

bool PassThroughIsOn() {
    return false;
}

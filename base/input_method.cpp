#include "base/input_method.h"

#include <imm.h>

void TakeKeysWithoutInputMethod(HWND window) {
    // The children's flag is documented to cover the window itself too, but
    // Wine's imm32 takes only the children: the window is named on its own.
    ImmAssociateContextEx(window, nullptr, 0);
    ImmAssociateContextEx(window, nullptr, IACE_CHILDREN);
}

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "base/gdi.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    return RUN_ALL_TESTS();
}

// The sample program: shows what the library does, as far as it is built, headless.
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"

#include <cstdio>

int main() {
    ZLV_LOG_INFO("Zelvor sample, library version %s", "8.4.0");
    ZLV_LOG_INFO("Now: %.3f s since the epoch", __ZLVTime::nowInSeconds());
    return 0;
}

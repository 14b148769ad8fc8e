// An application of the installed library: makes the parameters it would start the library with.
#include <cstdio>

#include "api/ZLVParams.h"

int main() {
    ZLVParams params;
    params.setClientIdentifier("consumer");
    std::printf("consumer %s\n", params.clientIdentifier() ? "linked" : "failed");
    return 0;
}

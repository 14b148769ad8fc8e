#include "ar/api/ZLVARController.h"

#include "ar/engine/__ZLVARController.h"

ZLVARController::ZLVARController(std::shared_ptr<__ZLVARController> cpp) : _cpp(std::move(cpp)) {}

std::shared_ptr<ZLVARController> ZLVARController::initWithCpp(std::shared_ptr<__ZLVARController> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARController>(new ZLVARController(std::move(cpp)));
}

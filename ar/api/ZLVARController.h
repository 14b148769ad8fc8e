#pragma once

#include <memory>

class __ZLVARController;

// The application's side of augmented-reality navigation, over the engine's AR controller. The entry
// object makes one, with the engine root's controller, on systems from version 11.0 on; applications
// reach it through the entry object.
//
// So far it only holds the engine controller it was made with, for its whole life.
class ZLVARController {
public:
    // A controller over `cpp`; empty for an empty engine controller.
    static std::shared_ptr<ZLVARController> initWithCpp(std::shared_ptr<__ZLVARController> cpp);
    ZLVARController(const ZLVARController&) = delete;
    ZLVARController& operator=(const ZLVARController&) = delete;

    // The engine controller this one forwards to.
    const std::shared_ptr<__ZLVARController>& cpp() const { return _cpp; }

private:
    explicit ZLVARController(std::shared_ptr<__ZLVARController> cpp);

    const std::shared_ptr<__ZLVARController> _cpp;
};

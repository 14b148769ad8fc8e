#pragma once

#include <cstddef>
#include <functional>

// The kinds of permission the permission manager tracks, in declaration order. Only the location
// authorisation carries a detail, which of its two permissions it is; equality and hashing take the
// kind and, for that kind alone, the detail, so "when in use" and "always" are distinct keys.
struct ZLVPermissionType {
    enum class Kind {
        locationServices,
        locationAuthorization,
        bluetoothServices,
        bluetoothAuthorization,
        userNotifications,
        camera
    };

    Kind kind = Kind::locationServices;
    bool forWhenInUse = false; // locationAuthorization only: true "when in use", false "always"

    static ZLVPermissionType locationAuthorization(bool forWhenInUse) {
        return {Kind::locationAuthorization, forWhenInUse};
    }

    bool operator==(const ZLVPermissionType& other) const {
        return kind == other.kind &&
               (kind != Kind::locationAuthorization || forWhenInUse == other.forWhenInUse);
    }
};

template <> struct std::hash<ZLVPermissionType> {
    size_t operator()(const ZLVPermissionType& type) const noexcept {
        const size_t kind = static_cast<size_t>(type.kind) * 2;
        return type.kind == ZLVPermissionType::Kind::locationAuthorization && type.forWhenInUse ? kind + 1
                                                                                                : kind;
    }
};

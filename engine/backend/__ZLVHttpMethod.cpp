/*
 * Names a method through a switch without a default, so a number cast from storage that matches no
 * case reaches the final return.
 */
#include "engine/backend/__ZLVHttpMethod.h"

std::string __ZLVHttpMethodToString(__ZLVHttpMethod method) {
    switch (method) {
    case __ZLVHttpMethod::Get:
        return "Get";
    case __ZLVHttpMethod::Post:
        return "Post";
    case __ZLVHttpMethod::Delete:
        return "Delete";
    case __ZLVHttpMethod::Put:
        return "Put";
    }
    return "N/A";
}

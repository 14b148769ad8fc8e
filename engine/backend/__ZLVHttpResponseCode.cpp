/*
 * Turns a status into log text in two steps: a switch finds the name, then the public function
 * joins it with the number. The lookup works on the plain number rather than on the enumeration
 * because a response may carry a status that has no enumerator. Such a status still prints, as its
 * number alone.
 */
#include "engine/backend/__ZLVHttpResponseCode.h"

namespace {

// Returns a string literal that nobody frees, or null for a number without a name. The names
// repeat the enumerators by hand, so a value added to the enumeration prints as a bare number
// until it gets a case here.
const char* nameOf(int32_t code) {
    switch (code) {
    case -1:
        return "Retryable";
    case 0:
        return "Undefined";
    case 100:
        return "Continue";
    case 101:
        return "SwitchingProtocols";
    case 102:
        return "Processing";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 203:
        return "NonAuthoritativeInformation";
    case 204:
        return "NoContent";
    case 205:
        return "ResetContent";
    case 206:
        return "PartialContent";
    case 207:
        return "MultiStatus";
    case 208:
        return "AlreadyReported";
    case 226:
        return "IMUsed";
    // This marker and 309 print under their own enumerator names, unlike the three range end
    // markers grouped at the bottom.
    case 299:
        return "RedirectionStart";
    case 300:
        return "MultipleChoices";
    case 301:
        return "MovedPermanently";
    case 302:
        return "Found";
    case 303:
        return "SeeOther";
    case 304:
        return "NotModified";
    case 305:
        return "UseProxy";
    case 306:
        return "SwitchProxy";
    case 307:
        return "TemporaryRedirect";
    case 308:
        return "PermanentRedirect";
    case 309:
        return "RedirectionEnd";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 402:
        return "PaymentRequired";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 406:
        return "NotAcceptable";
    case 407:
        return "ProxyAuthenticationRequired";
    case 408:
        return "RequestTimeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "LengthRequired";
    case 412:
        return "PreconditionFailed";
    case 413:
        return "PayloadTooLarge";
    case 414:
        return "URITooLong";
    case 415:
        return "UnsupportedMediaType";
    case 416:
        return "RangeNotSatisfiable";
    case 417:
        return "ExpectationFailed";
    case 418:
        return "IamATeapot";
    case 421:
        return "MisdirectedRequest";
    case 422:
        return "UnprocessableEntity";
    case 423:
        return "Locked";
    case 424:
        return "FailedDependency";
    case 426:
        return "UpgradeRequired";
    case 428:
        return "PreconditionRequired";
    case 429:
        return "TooManyRequests";
    case 431:
        return "RequestHeaderFieldsTooLarge";
    case 451:
        return "UnavailableForLegalReasons";
    case 500:
        return "InternalServerError";
    case 501:
        return "NotImplemented";
    case 502:
        return "BadGateway";
    case 503:
        return "ServiceUnavailable";
    case 504:
        return "GatewayTimeout";
    case 505:
        return "HttpVersionNotSupported";
    case 506:
        return "VariantAlsoNegotiates";
    case 507:
        return "InsufficientStorage";
    case 508:
        return "LoopDetected";
    case 510:
        return "NotExtended";
    case 511:
        return "NetworkAuthenticationRequired";
    // 227, 452 and 512 each lie one past the last named code of their range (226, 451, 511), so
    // they share one text that stands out in a log.
    case 227:
    case 452:
    case 512:
        return "Unexpected code range end marker";
    // Null rather than a placeholder text lets the caller choose the form without brackets.
    default:
        return nullptr;
    }
}

} // namespace

std::string __ZLVHttpResponseCodeToString(__ZLVHttpResponseCode code) {
    const auto number = static_cast<int32_t>(code);
    const char* name = nameOf(number);
    if (name == nullptr) {
        return std::to_string(number);
    }
    // The number stays in the text because the name alone is ambiguous for the range end markers:
    // 452 gives "Unexpected code range end marker (452)".
    return std::string(name) + " (" + std::to_string(number) + ")";
}

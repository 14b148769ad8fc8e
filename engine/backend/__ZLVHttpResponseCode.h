#pragma once

#include <cstdint>
#include <string>

// HTTP status of a backend exchange, with two pseudo-codes. A response carries whatever status the
// server sent; the enumeration only names values.
enum class __ZLVHttpResponseCode : int32_t {
    Retryable = -1, // a transport failure that may succeed later
    Undefined = 0,

    Continue = 100,
    SwitchingProtocols = 101,
    Processing = 102,

    OK = 200,
    Created = 201,
    Accepted = 202,
    NonAuthoritativeInformation = 203,
    NoContent = 204,
    ResetContent = 205,
    PartialContent = 206,
    MultiStatus = 207,
    AlreadyReported = 208,
    IMUsed = 226,
    SuccessRangeEnd = 227, // marker

    RedirectionStart = 299, // marker
    MultipleChoices = 300,
    MovedPermanently = 301,
    Found = 302,
    SeeOther = 303,
    NotModified = 304,
    UseProxy = 305,
    SwitchProxy = 306,
    TemporaryRedirect = 307,
    PermanentRedirect = 308,
    RedirectionEnd = 309, // marker

    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthenticationRequired = 407,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    LengthRequired = 411,
    PreconditionFailed = 412,
    PayloadTooLarge = 413,
    URITooLong = 414,
    UnsupportedMediaType = 415,
    RangeNotSatisfiable = 416,
    ExpectationFailed = 417,
    IamATeapot = 418,
    MisdirectedRequest = 421,
    UnprocessableEntity = 422,
    Locked = 423,
    FailedDependency = 424,
    UpgradeRequired = 426,
    PreconditionRequired = 428,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    UnavailableForLegalReasons = 451,
    ClientErrorRangeEnd = 452, // marker

    InternalServerError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
    HttpVersionNotSupported = 505,
    VariantAlsoNegotiates = 506,
    InsufficientStorage = 507,
    LoopDetected = 508,
    NotExtended = 510,
    NetworkAuthenticationRequired = 511,
    ServerErrorRangeEnd = 512, // marker
};

// "<name> (<number>)" for a named value ("IamATeapot (418)"; the three range end markers are named
// "Unexpected code range end marker"), the plain number for any other value ("499").
std::string __ZLVHttpResponseCodeToString(__ZLVHttpResponseCode code);

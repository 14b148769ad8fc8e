#include "api/ZLVCheckedFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using Argument = ZLVCheckedFormat::Argument;
using Kind = Argument::Kind;

// One directive as written, less its conversion's argument.
struct Directive {
    std::string flags;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    std::string_view length;
    char conversion = 0;
};

bool isInteger(const Argument& argument) {
    return argument.kind() == Kind::SignedInteger || argument.kind() == Kind::UnsignedInteger;
}

// Appends printf's output for one value under `printfFormat`, which we built from a checked directive.
template <class T> void appendPrintf(std::string& out, const std::string& printfFormat, T value) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, printfFormat.c_str(), value);
    if (n < 0) {
        return;
    }
    if (static_cast<size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(n));
        return;
    }
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, printfFormat.c_str(), value);
    out.resize(at + static_cast<size_t>(n));
}

std::string printfFormatOf(const Directive& directive, std::string_view length, char conversion) {
    std::string printfFormat = "%";
    printfFormat += directive.flags;
    if (directive.width >= 0) {
        printfFormat += std::to_string(directive.width);
    }
    if (directive.precision >= 0) {
        printfFormat += '.';
        printfFormat += std::to_string(directive.precision);
    }
    printfFormat += length;
    printfFormat += conversion;
    return printfFormat;
}

// The integer value as printf reads it under the length modifier: hh and h narrow it, the others take
// the argument at its own width.
void appendInteger(std::string& out, const Directive& directive, const Argument& argument) {
    const bool isSigned = argument.kind() == Kind::SignedInteger;
    const unsigned long long bits =
        isSigned ? static_cast<unsigned long long>(argument.signedValue()) : argument.unsignedValue();
    size_t size = argument.integerSize();
    if (directive.length == "hh") {
        size = 1;
    } else if (directive.length == "h" && size > 2) {
        size = 2;
    }
    const unsigned long long mask = size >= sizeof(unsigned long long) ? ~0ULL : (1ULL << (8 * size)) - 1;
    const unsigned long long unsignedBits = bits & mask;
    const char conversion = directive.conversion;
    if (conversion == 'c') {
        appendPrintf(out, printfFormatOf(directive, "", 'c'),
                     static_cast<int>(static_cast<unsigned char>(bits)));
        return;
    }
    if (conversion == 'd' || conversion == 'i') {
        // Signed conversions show the value; an unsigned argument read at its own width is never negative.
        const bool signedView = isSigned || size < argument.integerSize();
        if (signedView && size < sizeof(long long) && (unsignedBits >> (8 * size - 1)) != 0) {
            const long long value = static_cast<long long>(unsignedBits) - static_cast<long long>(mask) - 1;
            appendPrintf(out, printfFormatOf(directive, "ll", conversion), value);
        } else if (signedView || unsignedBits <= static_cast<unsigned long long>(INT64_MAX)) {
            appendPrintf(out, printfFormatOf(directive, "ll", conversion),
                         static_cast<long long>(unsignedBits));
        } else {
            appendPrintf(out, printfFormatOf(directive, "ll", 'u'), unsignedBits);
        }
        return;
    }
    appendPrintf(out, printfFormatOf(directive, "ll", conversion), unsignedBits);
}

void appendText(std::string& out, const Directive& directive, std::string_view text) {
    if (directive.precision >= 0 && text.size() > static_cast<size_t>(directive.precision)) {
        text = text.substr(0, static_cast<size_t>(directive.precision));
    }
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t padding = width > text.size() ? width - text.size() : 0;
    const bool left = directive.flags.find('-') != std::string::npos;
    if (!left) {
        out.append(padding, ' ');
    }
    out += text;
    if (left) {
        out.append(padding, ' ');
    }
}

bool isIntegerConversion(char conversion) {
    return std::string_view("diuoxXc").find(conversion) != std::string_view::npos;
}

bool isFloatingConversion(char conversion) {
    return std::string_view("fFeEgGaA").find(conversion) != std::string_view::npos;
}

bool accepts(char conversion, const Argument& argument) {
    if (isIntegerConversion(conversion)) {
        return isInteger(argument);
    }
    if (isFloatingConversion(conversion)) {
        return argument.kind() == Kind::Floating;
    }
    switch (conversion) {
    case 's':
        return argument.kind() == Kind::Text;
    case '@':
        return argument.kind() == Kind::Text || argument.kind() == Kind::Object;
    case 'p':
        return argument.kind() == Kind::Pointer;
    default:
        return false;
    }
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::SignedInteger:
    case Kind::UnsignedInteger:
        return "an integer";
    case Kind::Floating:
        return "a floating-point number";
    case Kind::Text:
        return "a text";
    case Kind::Object:
        return "an object";
    case Kind::Pointer:
        return "a pointer";
    }
    return "a value";
}

class Filler {
public:
    Filler(std::string_view format, std::span<const Argument> arguments, std::string* problem)
        : _format(format), _arguments(arguments), _problem(problem) {}

    bool run(std::string& out) {
        size_t i = 0;
        while (i < _format.size()) {
            const size_t percent = _format.find('%', i);
            out.append(
                _format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
            if (percent == std::string_view::npos) {
                break;
            }
            i = percent + 1;
            if (!directive(out, i)) {
                return false;
            }
        }
        if (_next < _arguments.size()) {
            return fail("more arguments (" + std::to_string(_arguments.size()) + ") than the format takes (" +
                        std::to_string(_next) + ")");
        }
        return true;
    }

private:
    // Reads the directive that starts at `i` (just after its "%") and appends its text.
    bool directive(std::string& out, size_t& i) {
        const size_t start = i - 1;
        Directive d;
        while (i < _format.size() && std::strchr("-+ #0", _format[i]) != nullptr) {
            d.flags += _format[i++];
        }
        if (!number(i, d.width, start, true)) {
            return false;
        }
        if (d.width < -1) {
            // A negative width from "*" means left-justified, as in printf.
            d.flags += '-';
            d.width = -d.width - 1;
        }
        if (i < _format.size() && _format[i] == '.') {
            ++i;
            d.precision = 0;
            if (!number(i, d.precision, start, false)) {
                return false;
            }
            if (d.precision < -1) {
                d.precision = -1; // a negative precision from "*" counts as none
            }
        }
        const size_t lengthStart = i;
        while (i < _format.size() && std::strchr("hlqLjzt", _format[i]) != nullptr) {
            ++i;
        }
        d.length = _format.substr(lengthStart, i - lengthStart);
        if (i >= _format.size()) {
            return fail("the directive at " + std::to_string(start) + " has no conversion");
        }
        d.conversion = _format[i++];
        if (d.conversion == '%' && i - start == 2) {
            out += '%';
            return true;
        }
        if (std::strchr("diuoxXcfFeEgGaAs@p", d.conversion) == nullptr) {
            return fail("unknown directive \"" + std::string(_format.substr(start, i - start)) + "\"");
        }
        const Argument* argument = take(start, i);
        if (argument == nullptr) {
            return false;
        }
        if (!accepts(d.conversion, *argument)) {
            return fail("\"" + std::string(_format.substr(start, i - start)) + "\" was given " +
                        kindName(argument->kind()));
        }
        append(out, d, *argument);
        return true;
    }

    // A width or precision: digits, "*" (an integer argument; -2 and below stand for negative values) or
    // nothing (left as it is).
    bool number(size_t& i, int& value, size_t start, bool isWidth) {
        if (i < _format.size() && _format[i] == '*') {
            ++i;
            const Argument* argument = take(start, i);
            if (argument == nullptr) {
                return false;
            }
            if (!isInteger(*argument)) {
                return fail("the \"*\" of the directive at " + std::to_string(start) + " was given " +
                            kindName(argument->kind()));
            }
            long long given = argument->kind() == Kind::SignedInteger
                                  ? argument->signedValue()
                                  : static_cast<long long>(
                                        std::min<unsigned long long>(argument->unsignedValue(), INT64_MAX));
            if (given > ZLVCheckedFormat::kMaximumWidth || given < -ZLVCheckedFormat::kMaximumWidth) {
                return fail("the directive at " + std::to_string(start) + " asks for more than " +
                            std::to_string(ZLVCheckedFormat::kMaximumWidth) + " characters");
            }
            value = given < 0 ? static_cast<int>(isWidth ? given - 1 : -2) : static_cast<int>(given);
            return true;
        }
        long long digits = -1;
        while (i < _format.size() && _format[i] >= '0' && _format[i] <= '9') {
            digits = (digits < 0 ? 0 : digits) * 10 + (_format[i++] - '0');
            if (digits > ZLVCheckedFormat::kMaximumWidth) {
                return fail("the directive at " + std::to_string(start) + " asks for more than " +
                            std::to_string(ZLVCheckedFormat::kMaximumWidth) + " characters");
            }
        }
        if (digits >= 0) {
            value = static_cast<int>(digits);
        }
        return true;
    }

    const Argument* take(size_t start, size_t end) {
        if (_next >= _arguments.size()) {
            fail("\"" + std::string(_format.substr(start, end - start)) + "\" has no argument");
            return nullptr;
        }
        return &_arguments[_next++];
    }

    static void append(std::string& out, const Directive& d, const Argument& argument) {
        if (isFloatingConversion(d.conversion)) {
            if (argument.isLongDouble()) {
                appendPrintf(out, printfFormatOf(d, "L", d.conversion), argument.floatingValue());
            } else {
                appendPrintf(out, printfFormatOf(d, "", d.conversion),
                             static_cast<double>(argument.floatingValue()));
            }
            return;
        }
        switch (d.conversion) {
        case 's':
        case '@':
            if (argument.kind() == Kind::Object) {
                std::string description;
                argument.describe(description);
                appendText(out, d, description);
            } else {
                appendText(out, d, argument.text());
            }
            return;
        case 'p':
            appendPrintf(out, printfFormatOf(d, "", 'p'), argument.pointer());
            return;
        default:
            appendInteger(out, d, argument);
        }
    }

    bool fail(std::string what) {
        if (_problem != nullptr) {
            *_problem = std::move(what);
        }
        return false;
    }

    std::string_view _format;
    std::span<const Argument> _arguments;
    std::string* _problem;
    size_t _next = 0;
};

} // namespace

bool ZLVCheckedFormat::fill(std::string& out, std::string_view format, std::span<const Argument> arguments,
                            std::string* problem) {
    const size_t at = out.size();
    if (!Filler(format, arguments, problem).run(out)) {
        out.resize(at);
        return false;
    }
    return true;
}

#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Fills printf-style formats, with "%@" for objects, from typed arguments.
//
// Every directive is checked against the type of the argument it takes before anything is read, so a
// format that does not fit its arguments can never read a wrong one: fill() then reports the problem
// and writes nothing. Callers that must show something write the format unfilled instead (the public
// logger does, with a warning).
//
// Directives: flags "-+ #0", a width and a precision (numbers or "*", each "*" taking an integer
// argument), a length modifier (hh h l ll q L j z t; only hh and h change the result, narrowing the
// value as printf does) and one of:
//   d i u o x X c    an integer or enumeration (bool included); the value is read at its own width, so
//                    "%d" of a 64-bit value shows all of it
//   f F e E g G a A  a floating-point value
//   s                a text: const char* ("(null)" when null), std::string, std::string_view
//   @                a text, or an object with description(), by value, pointer or shared_ptr
//                    ("(null)" when empty)
//   p                a pointer
//   %%               a "%"
// "%n" is never filled. The arguments must be exactly those the directives take, in order: one left
// over is a misfit too.
class ZLVCheckedFormat {
public:
    // Widths and precisions above this are refused: a format cannot ask for a huge text.
    static constexpr int kMaximumWidth = 65535;

    // One argument, as the directive check sees it. A view: it must not outlive the value it was made
    // from (it lives for one call).
    class Argument {
    public:
        enum class Kind : uint8_t { SignedInteger, UnsignedInteger, Floating, Text, Object, Pointer };

        template <class T> Argument(const T& value) { set(value); }
        Argument(const char* text) : _kind(Kind::Text), _text(text ? text : "(null)") {}
        Argument(char* text) : Argument(static_cast<const char*>(text)) {}

        Kind kind() const { return _kind; }
        // The size in bytes of an integer argument.
        size_t integerSize() const { return _integerSize; }
        long long signedValue() const { return _signed; }
        unsigned long long unsignedValue() const { return _unsigned; }
        long double floatingValue() const { return _floating; }
        bool isLongDouble() const { return _isLongDouble; }
        std::string_view text() const { return _text; }
        const void* pointer() const { return _pointer; }
        // Appends the object's description to `out`.
        void describe(std::string& out) const { _describe(_pointer, out); }

    private:
        template <class T> struct IsSharedPointer : std::false_type {};
        template <class T> struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

        template <class T> static void describeObject(const void* object, std::string& out) {
            out += static_cast<const T*>(object)->description();
        }

        template <class T> void set(const T& value) {
            using U = std::remove_cvref_t<T>;
            if constexpr (std::same_as<U, std::nullptr_t>) {
                _kind = Kind::Pointer;
                _pointer = nullptr;
            } else if constexpr (std::is_enum_v<U>) {
                setInteger(static_cast<std::underlying_type_t<U>>(value));
            } else if constexpr (std::integral<U>) {
                setInteger(value);
            } else if constexpr (std::floating_point<U>) {
                _kind = Kind::Floating;
                _floating = value;
                _isLongDouble = std::same_as<U, long double>;
            } else if constexpr (std::convertible_to<const U&, std::string_view>) {
                _kind = Kind::Text;
                _text = std::string_view(value);
            } else if constexpr (requires(const U& object) {
                                     { object.description() } -> std::convertible_to<std::string>;
                                 }) {
                setObject(&value);
            } else if constexpr (IsSharedPointer<U>::value) {
                setObject(value.get());
            } else if constexpr (std::is_pointer_v<U>) {
                if constexpr (requires(std::remove_pointer_t<U> & object) { object.description(); }) {
                    setObject(value);
                } else {
                    _kind = Kind::Pointer;
                    _pointer = static_cast<const void*>(value);
                }
            } else {
                static_assert(sizeof(U) == 0, "no format directive takes this type");
            }
        }

        template <class T> void setInteger(T value) {
            _integerSize = sizeof(T);
            if constexpr (std::is_signed_v<T>) {
                _kind = Kind::SignedInteger;
                _signed = value;
            } else {
                _kind = Kind::UnsignedInteger;
                _unsigned = value;
            }
        }

        template <class T> void setObject(const T* object) {
            if (object == nullptr) {
                _kind = Kind::Text;
                _text = "(null)";
                return;
            }
            _kind = Kind::Object;
            _pointer = object;
            _describe = &describeObject<std::remove_cv_t<T>>;
        }

        Kind _kind = Kind::Pointer;
        size_t _integerSize = 0;
        long long _signed = 0;
        unsigned long long _unsigned = 0;
        long double _floating = 0;
        bool _isLongDouble = false;
        std::string_view _text;
        const void* _pointer = nullptr;
        void (*_describe)(const void*, std::string&) = nullptr;
    };

    // Appends `format` filled with `arguments` to `out` and returns true; when a directive does not fit
    // its argument (or is unknown, or the arguments run out or are left over) appends nothing, puts what
    // is wrong into `problem` (when given) and returns false.
    static bool fill(std::string& out, std::string_view format, std::span<const Argument> arguments,
                     std::string* problem = nullptr);

    // `format` filled with `args`; when they do not fit, the format unfilled and `problem` set.
    template <class... Args>
    static std::string format(std::string_view format, std::string* problem, const Args&... args) {
        const Argument arguments[sizeof...(Args) + 1] = {Argument(args)..., Argument(nullptr)};
        std::string out;
        if (!fill(out, format, std::span(arguments, sizeof...(Args)), problem)) {
            out.assign(format);
        }
        return out;
    }

    ZLVCheckedFormat() = delete;
};

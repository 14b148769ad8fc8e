#include "platform/propertylist/ZLVPropertyListReader.h"

#include "engine/core/__ZLVLogger.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Why and where the text stopped making sense.
struct PropertyListMalformed {
    std::string reason;
    size_t offset;
};

struct PropertyListTag {
    std::string name;
    bool selfClosing = false;
};

bool propertyListIsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

bool propertyListIsNameCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_' || character == ':' ||
           character == '.' || character == '-';
}

void propertyListAppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A recursive descent over the text. Throws PropertyListMalformed; collects the skipped elements' names.
class PropertyListParser {
public:
    explicit PropertyListParser(std::string_view text) : _text(text) {}

    ZLVPropertyListValue parseDocument() {
        skipMisc();
        const PropertyListTag root = openTag();
        std::optional<ZLVPropertyListValue> value;
        if (root.name == "plist") {
            if (root.selfClosing) {
                fail("the plist element holds no value");
            }
            skipMisc();
            value = parseValue(openTag(), 1);
            skipMisc();
            closeTag("plist");
        } else {
            value = parseValue(root, 1);
        }
        skipMisc();
        if (_position != _text.size()) {
            fail("text after the root element");
        }
        if (!value) {
            fail("the root element is not one this reader reads");
        }
        return std::move(*value);
    }

    const std::vector<std::string>& skipped() const { return _skipped; }

private:
    [[noreturn]] void fail(std::string reason) const {
        throw PropertyListMalformed{std::move(reason), _position};
    }

    bool startsWith(std::string_view prefix) const { return _text.substr(_position).starts_with(prefix); }

    void skipPast(std::string_view end, const char* what) {
        const size_t found = _text.find(end, _position);
        if (found == std::string_view::npos) {
            fail(std::string(what) + " does not end");
        }
        _position = found + end.size();
    }

    // Blanks, comments, processing instructions and the document type.
    void skipMisc() {
        for (;;) {
            while (_position < _text.size() && propertyListIsSpace(_text[_position])) {
                ++_position;
            }
            if (startsWith("<!--")) {
                skipPast("-->", "a comment");
            } else if (startsWith("<?")) {
                skipPast("?>", "a processing instruction");
            } else if (startsWith("<!DOCTYPE")) {
                int brackets = 0;
                for (; _position < _text.size(); ++_position) {
                    const char character = _text[_position];
                    brackets += character == '[' ? 1 : character == ']' ? -1 : 0;
                    if (character == '>' && brackets <= 0) {
                        break;
                    }
                }
                if (_position >= _text.size()) {
                    fail("the document type does not end");
                }
                ++_position;
            } else {
                return;
            }
        }
    }

    std::string readName() {
        const size_t start = _position;
        while (_position < _text.size() && propertyListIsNameCharacter(_text[_position])) {
            ++_position;
        }
        if (_position == start) {
            fail("an element name was expected");
        }
        return std::string(_text.substr(start, _position - start));
    }

    PropertyListTag openTag() {
        if (_position >= _text.size() || _text[_position] != '<' || startsWith("</")) {
            fail("an element was expected");
        }
        ++_position;
        PropertyListTag tag;
        tag.name = readName();
        // Attributes are read past, minding quoted values.
        for (;;) {
            if (_position >= _text.size()) {
                fail("the tag <" + tag.name + "> does not end");
            }
            const char character = _text[_position];
            if (character == '"' || character == '\'') {
                const size_t close = _text.find(character, _position + 1);
                if (close == std::string_view::npos) {
                    fail("an attribute value does not end");
                }
                _position = close + 1;
            } else if (character == '>') {
                ++_position;
                return tag;
            } else if (startsWith("/>")) {
                _position += 2;
                tag.selfClosing = true;
                return tag;
            } else {
                ++_position;
            }
        }
    }

    void closeTag(const std::string& name) {
        if (!startsWith("</")) {
            fail("</" + name + "> was expected");
        }
        _position += 2;
        if (readName() != name) {
            fail("</" + name + "> was expected");
        }
        while (_position < _text.size() && propertyListIsSpace(_text[_position])) {
            ++_position;
        }
        if (_position >= _text.size() || _text[_position] != '>') {
            fail("</" + name + "> does not end");
        }
        ++_position;
    }

    void appendEntity(std::string& out) {
        const size_t end = _text.find(';', _position);
        if (end == std::string_view::npos || end - _position > 12) {
            fail("a character reference does not end");
        }
        const std::string_view name = _text.substr(_position + 1, end - _position - 1);
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t codePoint = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
                codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                fail("a character reference names no character");
            }
            propertyListAppendUtf8(out, codePoint);
        } else {
            fail("an unknown entity");
        }
        _position = end + 1;
    }

    // Character data up to the next tag, entities decoded, comments dropped, CDATA taken as it is.
    std::string readText() {
        std::string out;
        while (_position < _text.size()) {
            const char character = _text[_position];
            if (character == '&') {
                appendEntity(out);
            } else if (startsWith("<!--")) {
                skipPast("-->", "a comment");
            } else if (startsWith("<![CDATA[")) {
                const size_t start = _position + 9;
                skipPast("]]>", "a CDATA section");
                out.append(_text.substr(start, _position - 3 - start));
            } else if (character == '<') {
                return out;
            } else {
                out += character;
                ++_position;
            }
        }
        fail("text does not end");
    }

    std::string readTextElement(const PropertyListTag& tag) {
        if (tag.selfClosing) {
            return {};
        }
        std::string text = readText();
        closeTag(tag.name);
        return text;
    }

    static std::string trimmed(const std::string& text) {
        size_t first = 0;
        size_t last = text.size();
        while (first < last && propertyListIsSpace(text[first])) {
            ++first;
        }
        while (last > first && propertyListIsSpace(text[last - 1])) {
            --last;
        }
        return text.substr(first, last - first);
    }

    void checkDepth(int depth) const {
        if (depth > ZLVPropertyListReader::kMaximumDepth) {
            fail("nesting deeper than " + std::to_string(ZLVPropertyListReader::kMaximumDepth));
        }
    }

    // The value of the element whose opening tag was just read; nothing for an element that is skipped.
    std::optional<ZLVPropertyListValue> parseValue(const PropertyListTag& tag, int depth) {
        checkDepth(depth);
        const std::string& name = tag.name;
        if (name == "dict") {
            ZLVPropertyListValue::Dictionary dictionary;
            if (!tag.selfClosing) {
                for (;;) {
                    skipMisc();
                    if (startsWith("</")) {
                        closeTag("dict");
                        break;
                    }
                    const PropertyListTag keyTag = openTag();
                    if (keyTag.name != "key") {
                        fail("a dictionary entry does not start with a key");
                    }
                    std::string key = readTextElement(keyTag);
                    skipMisc();
                    if (startsWith("</")) {
                        fail("the key \"" + key + "\" has no value");
                    }
                    if (auto value = parseValue(openTag(), depth + 1)) {
                        dictionary.insert_or_assign(std::move(key), std::move(*value));
                    }
                }
            }
            return ZLVPropertyListValue(std::move(dictionary));
        }
        if (name == "array") {
            ZLVPropertyListValue::Array array;
            if (!tag.selfClosing) {
                for (;;) {
                    skipMisc();
                    if (startsWith("</")) {
                        closeTag("array");
                        break;
                    }
                    if (auto value = parseValue(openTag(), depth + 1)) {
                        array.push_back(std::move(*value));
                    }
                }
            }
            return ZLVPropertyListValue(std::move(array));
        }
        if (name == "string") {
            return ZLVPropertyListValue(readTextElement(tag));
        }
        if (name == "integer") {
            const std::string text = trimmed(readTextElement(tag));
            const char* begin = text.data();
            if (!text.empty() && text[0] == '+') {
                ++begin;
            }
            int64_t integer = 0;
            const auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), integer);
            if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
                fail("\"" + text + "\" is not a whole 64-bit number");
            }
            return ZLVPropertyListValue(integer);
        }
        if (name == "real") {
            const std::string text = trimmed(readTextElement(tag));
            char* end = nullptr;
            errno = 0;
            const double real = std::strtod(text.c_str(), &end);
            // A real too small for a double reads as the nearest one, as the writer meant.
            if (text.empty() || end != text.c_str() + text.size() ||
                (errno == ERANGE && std::abs(real) > 1.0)) {
                fail("\"" + text + "\" is not a real number");
            }
            return ZLVPropertyListValue(real);
        }
        if (name == "true" || name == "false") {
            if (!tag.selfClosing) {
                skipMisc();
                closeTag(name);
            }
            return ZLVPropertyListValue(name == "true");
        }
        if (name == "key") {
            fail("a key outside a dictionary");
        }
        if (name == "plist") {
            fail("a plist element inside another");
        }
        skipElement(tag, depth);
        _skipped.push_back(name);
        return std::nullopt;
    }

    // Reads past an element this reader does not take, whatever it holds.
    void skipElement(const PropertyListTag& tag, int depth) {
        checkDepth(depth);
        if (tag.selfClosing) {
            return;
        }
        for (;;) {
            readText();
            if (startsWith("</")) {
                closeTag(tag.name);
                return;
            }
            skipElement(openTag(), depth + 1);
        }
    }

    std::string_view _text;
    size_t _position = 0;
    std::vector<std::string> _skipped;
};

} // namespace

std::optional<ZLVPropertyListValue> ZLVPropertyListReader::read(std::string_view xml) {
    PropertyListParser parser(xml);
    try {
        ZLVPropertyListValue value = parser.parseDocument();
        for (const auto& name : parser.skipped()) {
            ZLV_LOG_WARNING("Property list element <%s> is not read, skipped", name.c_str());
        }
        return value;
    } catch (const PropertyListMalformed& malformed) {
        ZLV_LOG_WARNING("Property list is malformed at offset %zu: %s", malformed.offset,
                        malformed.reason.c_str());
        return std::nullopt;
    }
}

std::optional<ZLVPropertyListValue> ZLVPropertyListReader::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ZLV_LOG_WARNING("Property list file cannot be opened: %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return read(text.str());
}

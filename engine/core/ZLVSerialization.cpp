/*
 * Moves version words, counts, type codes and raw bytes between memory and a stream's buffer, and
 * builds the text and time point formats from those steps. Bytes go straight to the stream buffer,
 * so writeBytes and readBytes set the stream's error flags themselves, and once the stream has
 * failed later calls return false without touching it. A read takes the version word first, then
 * the length or payload. The header's container and pointer templates use the same helpers, plus a
 * per-thread depth count that stops runaway nesting.
 */
#include "engine/core/ZLVSerialization.h"

#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <bit>
#include <istream>
#include <optional>

// Numbers are stored as they lie in memory; the format is little-endian.
static_assert(std::endian::native == std::endian::little, "the stored format is little-endian");

namespace ZLV {

std::string getSerializationClassName(const std::string& signature) {
    static const std::string kNoName = "::";
    size_t start = 0;
    if (const size_t found = signature.find("virtual"); found != std::string::npos) {
        start = found + 9;
    }
    // With "virtual " in front, the search starts at the second letter of the return type, so this
    // finds the blank after that type, not the one after "virtual".
    const size_t blank = signature.find(' ', start);
    if (blank == std::string::npos) {
        return kNoName;
    }
    // Searching from the blank skips a "::" inside the return type: "std::string A::f()" gives
    // "A".
    const size_t colons = signature.find("::", blank);
    if (colons == std::string::npos) {
        return kNoName;
    }
    const size_t nameStart = signature.rfind(' ', colons) + 1;
    return signature.substr(nameStart, colons - nameStart);
}

namespace serialization_detail {
namespace {

// Texts up to this length are read straight into their final size; a longer stored length is first
// checked against the bytes left in the stream.
constexpr uint64_t kDirectTextLength = 64 * 1024;
// Upper bound, in bytes of memory, of what a container reserves before its elements are read.
constexpr size_t kReserveBytes = 64 * 1024;

// Shared by the NestingGuard objects alive on this thread; each adds one and takes it back when
// destroyed.
thread_local int tNestingDepth = 0;

void logLine(int level, const char* signature, int line, const std::string& message) {
    if (__ZLVLogger::isEnabled(level)) {
        __ZLVLogger::log(level, signature, line, message.c_str());
    }
}

// Bytes between the read position and the end, when the stream can tell (it can seek).
std::optional<uint64_t> bytesLeft(std::iostream& stream) {
    std::streambuf* buffer = stream.rdbuf();
    const auto here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1)) {
        return std::nullopt;
    }
    const auto end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    // Finding the end moved the read position, so it is put back before either result is checked.
    buffer->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1) || end < here) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(end - here);
}

} // namespace

bool isGood(const std::iostream& stream) {
    return !stream.fail();
}

bool writeBytes(std::iostream& stream, const void* bytes, size_t size) {
    if (stream.fail()) {
        return false;
    }
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr ||
        buffer->sputn(static_cast<const char*>(bytes), static_cast<std::streamsize>(size)) !=
            static_cast<std::streamsize>(size)) {
        stream.setstate(std::ios::badbit);
        return false;
    }
    return true;
}

bool readBytes(std::iostream& stream, void* bytes, size_t size) {
    if (stream.fail()) {
        return false;
    }
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr) {
        stream.setstate(std::ios::badbit);
        return false;
    }
    if (buffer->sgetn(static_cast<char*>(bytes), static_cast<std::streamsize>(size)) !=
        static_cast<std::streamsize>(size)) {
        // The same flags istream::read sets on a short read; the bytes that did arrive are
        // consumed and already copied.
        stream.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    return true;
}

bool writeWord(std::iostream& stream, uint32_t word) {
    return writeBytes(stream, &word, sizeof word);
}

bool readVersionWord(std::iostream& stream, uint32_t expected, const char* signature, int line) {
    if (stream.fail()) {
        return false;
    }
    // At the end of the stream a value is simply absent: no message (as a peek finding no byte).
    if (stream.rdbuf() == nullptr || stream.rdbuf()->sgetc() == std::char_traits<char>::eof()) {
        // Only the end-of-file flag is set, so isGood still holds and callers must go by the
        // returned false. With one to three bytes left, readBytes fails the stream instead.
        stream.setstate(std::ios::eofbit);
        return false;
    }
    uint32_t word = 0;
    if (!readBytes(stream, &word, sizeof word)) {
        return false;
    }
    // A mismatch sets no error flag either.
    if (word != expected) {
        logLine(__ZLVLogger::kWarning, signature, line,
                __ZLVLogger::message("Serialization version mismatch (%s): got %u, expected %u",
                                     __ZLVLogger::kFormatted, signature, word, expected));
        return false;
    }
    return true;
}

bool writeCount(std::iostream& stream, uint64_t count) {
    return writeBytes(stream, &count, sizeof count);
}

bool readCount(std::iostream& stream, uint64_t& count) {
    return readBytes(stream, &count, sizeof count);
}

// With 24-byte elements the bound is 65536 / 24 = 2730: a count of 10 reserves 10, a count of a
// million reserves 2730. Elements above 64 KiB still get room for one.
size_t reserveBound(uint64_t count, size_t elementSize) {
    const size_t bound = std::max<size_t>(1, kReserveBytes / std::max<size_t>(1, elementSize));
    return static_cast<size_t>(std::min<uint64_t>(count, bound));
}

bool writeTypeCode(std::iostream& stream, int32_t code) {
    return writeBytes(stream, &code, sizeof code);
}

bool readTypeCode(std::iostream& stream, int32_t& code) {
    return readBytes(stream, &code, sizeof code);
}

void logVectorItemFailure(const char* signature, int line) {
    logLine(__ZLVLogger::kError, signature, line, "Failed to deserialize vector item!");
}

void logMapElementFailure(const char* signature, int line) {
    logLine(__ZLVLogger::kWarning, signature, line, "Serialization failed at map element");
}

// Depths 1 to 128 are allowed and 129 is refused. The level is counted even when refused, because
// the destructor runs and subtracts in both cases.
NestingGuard::NestingGuard() : _allowed(++tNestingDepth <= kMaxNestingDepth) {
    if (tNestingDepth == kMaxNestingDepth + 1) {
        ZLV_LOG_ERROR("Stored data nests deeper than %d levels, refusing to read it", kMaxNestingDepth);
    }
}

NestingGuard::~NestingGuard() {
    --tNestingDepth;
}

} // namespace serialization_detail

namespace d = serialization_detail;

// No terminator is stored: "abc" takes 4 + 8 + 3 = 15 bytes, an empty text 12.
bool serialize(std::iostream& stream, const std::string& text) {
    return d::writeWord(stream, kTextVersionWord) && d::writeCount(stream, text.size()) &&
           d::writeBytes(stream, text.data(), text.size());
}

// Replaces the old content. A failure in the version word or length leaves the text as it was; a
// later one may leave it resized and partly filled.
bool deserialize(std::iostream& stream, std::string& text) {
    uint64_t length = 0;
    if (!d::readVersionWord(stream, kTextVersionWord, __PRETTY_FUNCTION__, __LINE__) ||
        !d::readCount(stream, length)) {
        return false;
    }
    if (length <= d::kDirectTextLength) {
        text.resize(static_cast<size_t>(length));
        return d::readBytes(stream, text.data(), text.size());
    }
    // A long text is allocated only when the stream holds that many bytes; a stream that cannot tell
    // is read in bounded pieces, so memory follows the bytes that are really there.
    if (const auto left = d::bytesLeft(stream)) {
        if (length > *left) {
            // Fails the stream as a short read would, but before any text byte is consumed.
            stream.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        text.resize(static_cast<size_t>(length));
        return d::readBytes(stream, text.data(), text.size());
    }
    text.clear();
    while (text.size() < length) {
        const size_t offset = text.size();
        // A length of 150000 is read as 65536, 65536 and 18928 bytes.
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(d::kDirectTextLength, length - offset));
        text.resize(offset + piece);
        // data() is taken after the resize, which may have moved the buffer.
        if (!d::readBytes(stream, text.data() + offset, piece)) {
            return false;
        }
    }
    return true;
}

bool serialize(std::iostream& stream, __ZLVTime::TimePoint timePoint) {
    // The fixed 64-bit copy keeps the stored width at 8 bytes whatever type the clock counts in.
    const int64_t microseconds = timePoint.time_since_epoch().count();
    return d::writeWord(stream, kTimePointVersionWord) &&
           d::writeBytes(stream, &microseconds, sizeof microseconds);
}

bool deserialize(std::iostream& stream, __ZLVTime::TimePoint& timePoint) {
    int64_t microseconds = 0;
    if (!d::readVersionWord(stream, kTimePointVersionWord, __PRETTY_FUNCTION__, __LINE__) ||
        !d::readBytes(stream, &microseconds, sizeof microseconds)) {
        return false;
    }
    // Assigned only after both reads succeed, so a failed read keeps the caller's value.
    timePoint = __ZLVTime::TimePoint(__ZLVTime::Duration(microseconds));
    return true;
}

} // namespace ZLV

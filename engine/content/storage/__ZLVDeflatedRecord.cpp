#include "engine/content/storage/__ZLVDeflatedRecord.h"

#include "engine/core/ZLVSerialization.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

const uint32_t __ZLVDeflatedRecord::kWord = ZLV::versionWord("__ZLVDeflatedRecord", 1);

namespace {

// What each side holds at once of the uncompressed bytes, and of the deflated ones while writing.
constexpr size_t kDeflatedPieceSize = 64 * 1024;
constexpr size_t kDeflatedHeaderSize = sizeof(uint32_t) + sizeof(uint64_t);

Bytef* deflatedBytes(const char* bytes) {
    // zlib's input pointer is not const in this version; it never writes through it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
}

// Writes into a 64 kB piece and deflates each full piece onto `out`.
class DeflatedRecordOutput : public std::streambuf {
public:
    explicit DeflatedRecordOutput(std::string& out)
        : _out(out), _piece(std::make_unique<char[]>(kDeflatedPieceSize)),
          _deflated(std::make_unique<char[]>(kDeflatedPieceSize)) {
        _ready = deflateInit(&_stream, Z_BEST_SPEED) == Z_OK;
        setp(_piece.get(), _piece.get() + kDeflatedPieceSize);
    }
    ~DeflatedRecordOutput() override {
        if (_ready) {
            deflateEnd(&_stream);
        }
    }
    DeflatedRecordOutput(const DeflatedRecordOutput&) = delete;
    DeflatedRecordOutput& operator=(const DeflatedRecordOutput&) = delete;

    // Deflates what is left and ends the zlib stream; false when compression failed.
    bool finish() { return deflatePiece(Z_FINISH); }
    uint64_t total() const { return _total; }

protected:
    int_type overflow(int_type c) override {
        if (!deflatePiece(Z_NO_FLUSH)) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    bool deflatePiece(int flush) {
        if (!_ready || _failed) {
            return false;
        }
        const size_t size = static_cast<size_t>(pptr() - pbase());
        _total += size;
        _stream.next_in = deflatedBytes(pbase());
        _stream.avail_in = static_cast<uInt>(size);
        int result = Z_OK;
        do {
            _stream.next_out = reinterpret_cast<Bytef*>(_deflated.get());
            _stream.avail_out = static_cast<uInt>(kDeflatedPieceSize);
            result = deflate(&_stream, flush);
            if (result == Z_STREAM_ERROR) {
                _failed = true;
                return false;
            }
            _out.append(_deflated.get(), kDeflatedPieceSize - _stream.avail_out);
        } while (_stream.avail_out == 0);
        setp(_piece.get(), _piece.get() + kDeflatedPieceSize);
        return flush != Z_FINISH || result == Z_STREAM_END;
    }

    std::string& _out;
    std::unique_ptr<char[]> _piece;
    std::unique_ptr<char[]> _deflated;
    z_stream _stream{};
    bool _ready = false; // initialised: ended in the destructor
    bool _failed = false;
    uint64_t _total = 0;
};

// Inflates the next 64 kB piece whenever the reader has taken the one before. Any fault of the stream
// (damage, an early end, more bytes than `expected`, a wrong checksum) ends it: the reader finds no
// more bytes.
class DeflatedRecordInput : public std::streambuf {
public:
    DeflatedRecordInput(std::string_view deflated, uint64_t expected)
        : _piece(std::make_unique<char[]>(kDeflatedPieceSize)), _expected(expected) {
        _ready = deflated.size() <= UINT_MAX && inflateInit(&_stream) == Z_OK;
        _stream.next_in = deflatedBytes(deflated.data());
        _stream.avail_in = static_cast<uInt>(deflated.size());
        setg(_piece.get(), _piece.get(), _piece.get());
    }
    ~DeflatedRecordInput() override {
        if (_ready) {
            inflateEnd(&_stream);
        }
    }
    DeflatedRecordInput(const DeflatedRecordInput&) = delete;
    DeflatedRecordInput& operator=(const DeflatedRecordInput&) = delete;

    // Inflates what the reader left, so that zlib checks the stream's checksum: true when the stream
    // ended whole at exactly the stated length. A record is written alone, so nothing should be left.
    bool endsWhole() {
        while (!_ended && !_failed && _ready) {
            setg(_piece.get(), _piece.get(), _piece.get());
            underflow();
        }
        return _ended && !_failed;
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (!_ready || _ended || _failed) {
            return traits_type::eof();
        }
        _stream.next_out = reinterpret_cast<Bytef*>(_piece.get());
        _stream.avail_out = static_cast<uInt>(kDeflatedPieceSize);
        const int result = inflate(&_stream, Z_NO_FLUSH);
        const size_t produced = kDeflatedPieceSize - _stream.avail_out;
        _total += produced;
        if (result == Z_STREAM_END) {
            _ended = true;
            _failed = _total != _expected;
        } else if (result != Z_OK || produced == 0) {
            _failed = true;
        }
        if (_total > _expected) {
            _failed = true;
        }
        if (_failed || produced == 0) {
            return traits_type::eof();
        }
        setg(_piece.get(), _piece.get(), _piece.get() + produced);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::unique_ptr<char[]> _piece;
    z_stream _stream{};
    uint64_t _expected;
    uint64_t _total = 0;
    bool _ready = false;
    bool _ended = false;
    bool _failed = false;
};

} // namespace

std::optional<std::string> __ZLVDeflatedRecord::write(const std::function<bool(std::iostream&)>& writer) {
    std::string bytes(kDeflatedHeaderSize, '\0');
    DeflatedRecordOutput output(bytes);
    std::iostream stream(&output);
    if (!writer(stream) || stream.fail() || !output.finish()) {
        return std::nullopt;
    }
    const uint64_t total = output.total();
    std::memcpy(bytes.data(), &kWord, sizeof kWord);
    std::memcpy(bytes.data() + sizeof kWord, &total, sizeof total);
    return bytes;
}

bool __ZLVDeflatedRecord::isDeflated(std::string_view bytes) {
    uint32_t word = 0;
    if (bytes.size() < sizeof word) {
        return false;
    }
    std::memcpy(&word, bytes.data(), sizeof word);
    return word == kWord;
}

bool __ZLVDeflatedRecord::read(std::string_view bytes, const std::function<bool(std::iostream&)>& reader) {
    if (bytes.size() < kDeflatedHeaderSize || !isDeflated(bytes)) {
        return false;
    }
    uint64_t expected = 0;
    std::memcpy(&expected, bytes.data() + sizeof kWord, sizeof expected);
    DeflatedRecordInput input(bytes.substr(kDeflatedHeaderSize), expected);
    std::iostream stream(&input);
    return reader(stream) && input.endsWhole();
}

#include "engine/content/storage/__ZLVSqliteStorageValue.h"

#include "engine/core/__ZLVLogger.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

int typeOfBytes(const std::string& bytes) {
    return bytes.find('\0') == std::string::npos ? __ZLVSqliteStorageValue::kText
                                                 : __ZLVSqliteStorageValue::kBlob;
}

} // namespace

__ZLVSqliteStorageValue::__ZLVSqliteStorageValue(std::string bytes)
    : _type(typeOfBytes(bytes)), _bytes(std::move(bytes)) {}

void __ZLVSqliteStorageValue::fromColumn(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    switch (type) {
    case SQLITE_INTEGER:
        _integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        _real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT: {
        // The length comes from SQLite, so zero bytes inside the text survive.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        _bytes.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        _type = typeOfBytes(_bytes);
        return;
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (blob && size > 0) {
            _bytes.assign(blob, static_cast<size_t>(size));
        } else {
            _bytes.clear();
        }
        break;
    }
    case SQLITE_NULL:
        break;
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", type);
        return;
    }
    _type = type;
}

void __ZLVSqliteStorageValue::bind(sqlite3_stmt* statement, int parameter) const {
    switch (_type) {
    case kInteger:
        sqlite3_bind_int64(statement, parameter, _integer);
        break;
    case kFloat:
        sqlite3_bind_double(statement, parameter, _real);
        break;
    case kText:
        sqlite3_bind_text(statement, parameter, _bytes.c_str(), -1, SQLITE_STATIC);
        break;
    case kBlob:
        sqlite3_bind_text64(statement, parameter, _bytes.data(), _bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    case kNull:
        sqlite3_bind_null(statement, parameter);
        break;
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", _type);
        break;
    }
}

std::string __ZLVSqliteStorageValue::toString() const {
    switch (_type) {
    case kInteger:
        return std::to_string(_integer);
    case kFloat: {
        std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%f", _real)), '\0');
        std::snprintf(text.data(), text.size() + 1, "%f", _real);
        return text;
    }
    case kText:
        return "'" + _bytes + "'";
    case kBlob:
        return "[BLOB " + std::to_string(_bytes.size()) + "bytes]";
    case kNull:
        return "NULL";
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", _type);
        return "";
    }
}

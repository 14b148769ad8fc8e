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
    : type_(typeOfBytes(bytes)), bytes_(std::move(bytes)) {}

void __ZLVSqliteStorageValue::fromColumn(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    switch (type) {
    case SQLITE_INTEGER:
        integer_ = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        real_ = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT: {
        // The length comes from SQLite, so zero bytes inside the text survive.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        bytes_.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        type_ = typeOfBytes(bytes_);
        return;
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (blob && size > 0) {
            bytes_.assign(blob, static_cast<size_t>(size));
        } else {
            bytes_.clear();
        }
        break;
    }
    case SQLITE_NULL:
        break;
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", type);
        return;
    }
    type_ = type;
}

void __ZLVSqliteStorageValue::bind(sqlite3_stmt* statement, int parameter) const {
    switch (type_) {
    case kInteger:
        sqlite3_bind_int64(statement, parameter, integer_);
        break;
    case kFloat:
        sqlite3_bind_double(statement, parameter, real_);
        break;
    case kText:
        sqlite3_bind_text(statement, parameter, bytes_.c_str(), -1, SQLITE_STATIC);
        break;
    case kBlob:
        sqlite3_bind_text64(statement, parameter, bytes_.data(), bytes_.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    case kNull:
        sqlite3_bind_null(statement, parameter);
        break;
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", type_);
        break;
    }
}

std::string __ZLVSqliteStorageValue::toString() const {
    switch (type_) {
    case kInteger:
        return std::to_string(integer_);
    case kFloat: {
        std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%f", real_)), '\0');
        std::snprintf(text.data(), text.size() + 1, "%f", real_);
        return text;
    }
    case kText:
        return "'" + bytes_ + "'";
    case kBlob:
        return "[BLOB " + std::to_string(bytes_.size()) + "bytes]";
    case kNull:
        return "NULL";
    default:
        ZLV_LOG_WARNING("Unknown sqlite value type: %d", type_);
        return "";
    }
}

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// One cell of a database row. The type codes are SQLite's fundamental types, used unchanged:
// 1 integer, 2 floating point, 3 text, 4 blob, 5 null. Only the member that matches the type is
// meaningful.
//
// Byte strings are stored whole with SQLite's text storage class, blobs included: a string without
// a zero byte is text, one with a zero byte is a blob, and reading a column applies the same test,
// so a blob without a zero byte reads back as text with the same bytes.
class __ZLVSqliteStorageValue {
public:
    static constexpr int kInteger = 1;
    static constexpr int kFloat = 2;
    static constexpr int kText = 3;
    static constexpr int kBlob = 4;
    static constexpr int kNull = 5;

    __ZLVSqliteStorageValue() = default;
    __ZLVSqliteStorageValue(int value) : _type(kInteger), _integer(value) {}
    __ZLVSqliteStorageValue(int64_t value) : _type(kInteger), _integer(value) {}
    __ZLVSqliteStorageValue(std::string bytes);

    int getType() const { return _type; }
    int64_t getInteger() const { return _integer; }
    double getReal() const { return _real; }
    const std::string& getBytes() const { return _bytes; }
    // The bytes moved out; the value keeps its type with empty bytes.
    std::string takeBytes() { return std::move(_bytes); }

    // Fills the value from a result column of the statement's current row.
    void fromColumn(sqlite3_stmt* statement, int column);
    // Binds the value to a parameter (numbered from 1). The bytes are not copied: the value must
    // outlive the statement's execution.
    void bind(sqlite3_stmt* statement, int parameter) const;
    // For log lines: 'text', a number, NULL or "[BLOB <n>bytes]".
    std::string toString() const;

private:
    int _type = kNull;
    std::string _bytes;
    double _real = 0.0;
    int64_t _integer = 0;
};

// A row: column name -> value, in byte-wise order of the names.
using __ZLVSqliteRow = std::map<std::string, __ZLVSqliteStorageValue>;
// Result rows in the order SQLite returns them.
using __ZLVSqliteRows = std::vector<__ZLVSqliteRow>;

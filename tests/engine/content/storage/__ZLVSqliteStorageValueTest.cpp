/*
 * Checks the ways a storage value gets its content: built from a C++ value, read from a result
 * column, or bound to a statement parameter and read back. The last two go through row(), which
 * runs one SELECT on its own in-memory database, so the tests share no state and need no tables.
 * They then compare type tags, printed text and raw bytes.
 */
#include "engine/content/storage/__ZLVSqliteStorageValue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr int kInt = __ZLVSqliteStorageValue::kInteger;
constexpr int kFloat = __ZLVSqliteStorageValue::kFloat;
constexpr int kText = __ZLVSqliteStorageValue::kText;
constexpr int kBlob = __ZLVSqliteStorageValue::kBlob;
constexpr int kNull = __ZLVSqliteStorageValue::kNull;

struct MemoryDatabase {
    sqlite3* db = nullptr;
    MemoryDatabase() { sqlite3_open(":memory:", &db); }
    ~MemoryDatabase() { sqlite3_close(db); }
};

// The columns of one result row of `sql`, bound with `parameters` first.
std::vector<__ZLVSqliteStorageValue> row(const std::string& sql,
                                         const std::vector<__ZLVSqliteStorageValue>& parameters = {}) {
    MemoryDatabase memory;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(memory.db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    for (size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1 but result columns from 0, hence the + 1 here and none
        // in the column loop.
        parameters[i].bind(statement, static_cast<int>(i + 1));
    }
    std::vector<__ZLVSqliteStorageValue> values;
    // Only the first row is read. A statement that gives no row yields an empty vector, so callers
    // check the size before they index.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            values.emplace_back().fromColumn(statement, column);
        }
    }
    // Must run before memory is destroyed: sqlite3_close refuses to close a connection that still
    // has an open statement.
    sqlite3_finalize(statement);
    return values;
}

TEST(SqliteStorageValueTest, MadeFromValues) {
    struct Case {
        __ZLVSqliteStorageValue value;
        int type;
        std::string text;
    };
    // A string becomes text, even when empty, unless it holds a zero byte, which makes it a blob.
    // The explicit length 12 counts 6 letters, the zero byte and 5 letters; without it the
    // std::string would end at "twelve".
    const Case cases[] = {
        {{}, kNull, "NULL"},
        {{-5}, kInt, "-5"},
        {{int64_t{1} << 40}, kInt, "1099511627776"},
        {{std::string("abc")}, kText, "'abc'"},
        {{std::string("")}, kText, "''"},
        {{std::string("twelve\0bytes", 12)}, kBlob, "[BLOB 12bytes]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.getType(), c.type) << c.text;
        EXPECT_EQ(c.value.toString(), c.text);
    }
    EXPECT_EQ(__ZLVSqliteStorageValue(-7).getInteger(), -7);
}

TEST(SqliteStorageValueTest, ReadFromColumns) {
    const auto values = row("SELECT -3, 1.5, 'abc', x'00ff', NULL, CAST(x'610062' AS TEXT), x'6162', 1e300");
    ASSERT_EQ(values.size(), 8u);
    struct Expected {
        int type;
        std::string text;
    };
    const Expected expected[] = {
        {kInt, "-3"},
        {kFloat, "1.500000"},
        {kText, "'abc'"},
        {kBlob, "[BLOB 2bytes]"},
        {kNull, "NULL"},
        {kBlob, "[BLOB 3bytes]"}, // text holding a zero byte
        {kBlob, "[BLOB 2bytes]"},
        // printf's "%f" of the double nearest 1e300, as Python's "%f" % 1e300 prints it.
        {kFloat,
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804"
         "47864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788"
         "09005936895323497079994508111903896764088007465274278014249457925878882005684283811566947219638"
         "6865459400540160.000000"},
    };
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].getType(), expected[i].type) << i;
        EXPECT_EQ(values[i].toString(), expected[i].text) << i;
    }
    EXPECT_EQ(values[0].getInteger(), -3);
    EXPECT_EQ(values[1].getReal(), 1.5);
    // The length is needed because the first byte is zero; a plain literal would give an empty
    // string.
    EXPECT_EQ(values[3].getBytes(), std::string("\0\xff", 2));
    EXPECT_EQ(values[5].getBytes(), std::string("a\0b", 3));
}

TEST(SqliteStorageValueTest, BoundValuesReadBack) {
    const std::string blob("\0\x01\x02", 3);
    // The blob is bound twice: the third column shows what reading it back gives, while typeof(?)
    // shows the storage class that SQLite itself sees.
    const auto values =
        row("SELECT ?, ?, ?, ?, typeof(?)", {{42}, {std::string("text")}, {blob}, {}, {blob}});
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].getInteger(), 42);
    EXPECT_EQ(values[1].getBytes(), "text");
    EXPECT_EQ(values[2].getType(), kBlob);
    EXPECT_EQ(values[2].getBytes(), blob);
    EXPECT_EQ(values[3].getType(), kNull);
    // Blobs are stored with the text storage class, bytes unchanged.
    EXPECT_EQ(values[4].getBytes(), "text");
}

} // namespace

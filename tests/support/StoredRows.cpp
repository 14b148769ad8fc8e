/*
 * Turns each selected row into one line of text and sorts the lines, so that the result doesn't
 * depend on the order in which the storage returns the rows.
 */
#include "support/StoredRows.h"

#include "engine/content/storage/__ZLVSqliteStorage.h"

#include <algorithm>
#include <vector>

std::string storedRows(__ZLVSqliteStorage& storage, const std::string& table, const std::string& condition) {
    std::vector<std::string> rows;
    for (const auto& row : storage.select(table, "*", condition)) {
        std::string text = table;
        for (const auto& [name, value] : row) {
            // Both readings of a value are appended, bytes first.
            text += "|" + name + "=" + value.getBytes() + std::to_string(value.getInteger());
        }
        rows.push_back(text);
    }
    std::sort(rows.begin(), rows.end());
    std::string all;
    for (const auto& row : rows) {
        all += row + "\n";
    }
    return all;
}

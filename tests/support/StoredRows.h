#pragma once

#include <string>

class __ZLVSqliteStorage;

// The rows of `table` under `condition` (every row when empty), each as its columns' names and values,
// sorted: what the table holds, in a form to compare (the values are bytes, not for display).
std::string storedRows(__ZLVSqliteStorage& storage, const std::string& table,
                       const std::string& condition = "");

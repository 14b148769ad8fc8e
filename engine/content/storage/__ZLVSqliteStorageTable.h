#pragma once

#include <map>
#include <string>

// The declaration of one table, from which CREATE TABLE is built. Columns are declared in name
// order, whatever order they were listed in.
struct __ZLVSqliteStorageTable {
    std::string name;
    // Column name -> value type code of __ZLVSqliteStorageValue (1 INT, 2 REAL, 3 TEXT, 4 BLOB).
    std::map<std::string, int> columns;
    // Placed behind "PRIMARY KEY " as written, parentheses included, e.g. "(siteId ASC)"; empty for
    // no primary key clause.
    std::string primaryKey;
};

#pragma once
// SQL run on a profile file behind the store's back, as another program (or an older game)
// would write it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace paddock::test {

inline void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace paddock::test

#pragma once

// The script that reads layout systems in their text form (ZLVLayoutSystem::write), solves each with
// kiwisolver and lists where our solution differs. Debian's kiwisolver belongs to
// Debian's Python, which is named as such: a `python3` found earlier on the PATH may not see it.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>

inline constexpr const char* kLayoutOraclePython = "/usr/bin/python3";

struct LayoutOracleVerdict {
    int status = -1; // the script's exit status: 0 when every system agrees
    std::string output;
};

// `path` is a file the test made in its own temporary folder.
inline LayoutOracleVerdict runLayoutOracle(const std::string& path) {
    const std::string command = std::string(kLayoutOraclePython) + " '" + ZELVOR_SOURCE_DIR +
                                "/tests/platform/ui/layout-oracle/layout_oracle.py' '" + path + "' 2>&1";
    LayoutOracleVerdict verdict;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return verdict;
    }
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        verdict.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    verdict.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return verdict;
}

// The script read all `systems` of the file and found every one as ours.
inline void expectTheOracleAgrees(const std::string& path, size_t systems) {
    const LayoutOracleVerdict verdict = runLayoutOracle(path);
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    EXPECT_NE(verdict.output.find("layout oracle: " + std::to_string(systems) + " systems"),
              std::string::npos)
        << verdict.output;
}

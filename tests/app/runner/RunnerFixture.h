#pragma once
// Runs the built paddock executable headless with a fresh profile and reads back what it
// printed, its exit code and its JSON report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace paddock::test {

struct RunResult {
    int exitCode = -1;
    std::string out;  ///< standard output and error together
    nlohmann::json report;
};

class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("paddock-runner-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// `args` after "paddock --headless"; the profile and report live in the test's folder.
    RunResult Run(const std::string& args, const std::string& profile = "profile.db") {
        RunResult r;
        const std::string report = (dir_ / "report.json").string();
        std::filesystem::remove(report);
        const std::string cmd = std::string("ALSOFT_DRIVERS=null \"") + PADDOCK_EXE +
                                "\" --headless --profile \"" + (dir_ / profile).string() +
                                "\" --report \"" + report + "\" " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int status = ::pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream f(report);
        if (f) r.report = nlohmann::json::parse(f, nullptr, false);
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace paddock::test

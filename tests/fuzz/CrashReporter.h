#pragma once
// Makes a fuzz case that kills the process leave its input behind: the case is written to a
// file and printed before the process goes, whether it dies of a sanitizer report, an uncaught
// exception, a signal or a hang (a case that runs past a time limit).
#include <string>

namespace paddock::fuzz {

struct FuzzCase;

class CrashReporter {
  public:
    /// Crashing cases are saved under `directory`; a case running longer than `hangSeconds`
    /// counts as a crash.
    static void Install(const std::string& directory, double hangSeconds);
    /// The case about to run (formatted now, so that nothing is allocated while dying), or
    /// null once it has run.
    static void SetCurrent(const FuzzCase* c);
};

}  // namespace paddock::fuzz

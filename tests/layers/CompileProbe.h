#pragma once
// The compile command that the sources of one folder of src/ get in the build's compile
// database, run on a probe source instead: what the probe can include, that folder's code can.
#include <string>
#include <vector>

namespace paddock::test {

class CompileProbe {
  public:
    struct Result {
        int status = -1;     ///< the compiler's exit status; -1 when it did not exit
        std::string output;  ///< its messages
    };

    /// The flags of the sources under src/<folder>/ ("race", "engine/bullet", "platform").
    explicit CompileProbe(const std::string& folder);

    /// Why there is no command to probe with (no database, no source of the folder); empty
    /// when there is one.
    const std::string& error() const { return error_; }
    /// The sources of the folder whose flags differ from the probe's.
    const std::vector<std::string>& otherFlags() const { return otherFlags_; }

    /// Checks the syntax of `text`, written to a probe file named after `label`.
    Result Compile(const std::string& label, const std::string& text) const;

    /// The words of a POSIX shell command line.
    static std::vector<std::string> SplitCommand(const std::string& command);

  private:
    std::string directory_;
    std::vector<std::string> flags_;
    std::vector<std::string> otherFlags_;
    std::string error_;
};

}  // namespace paddock::test

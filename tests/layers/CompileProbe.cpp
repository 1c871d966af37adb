/*
 * Finds the command the build uses for one source folder and runs it again on text given by the
 * caller. The constructor filters the compile database, which is parsed once and shared by all
 * probes, and keeps the directory and flags of the first entry that matches; later matches with
 * other flags are only listed by file. Compile writes the text to a file and passes it to that
 * same compiler through a shell, for a syntax check that leaves no object. If no command was
 * found, Compile runs nothing and returns the stored error as its output.
 */
#include "CompileProbe.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace paddock::test {
namespace {

struct Entry {
    std::string file;                ///< absolute
    std::string directory;           ///< where the command runs
    std::string output;              ///< the object, relative to the build directory
    // The compiler itself comes first, since FlagsOf drops only what belongs to one source, so the
    // list can be run again.
    std::vector<std::string> flags;  ///< the command without its source, object and depfile
};

// The command without its source, object and depfile; `object` gets the object.
std::vector<std::string> FlagsOf(const nlohmann::json& entry, const std::string& file,
                                 std::string& object) {
    std::vector<std::string> words;
    if (entry.contains("arguments"))
        words = entry.at("arguments").get<std::vector<std::string>>();
    else
        words = CompileProbe::SplitCommand(entry.at("command").get<std::string>());
    std::vector<std::string> flags;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // These options take the next word as their value, so both go: `-o a.o -O2` leaves `-O2`
        // and sets `object` to a.o. An `-o` at the very end has no value and leaves `object` as it
        // was.
        if (w == "-o" || w == "-MF" || w == "-MT" || w == "-MQ") {
            if (w == "-o" && i + 1 < words.size()) object = words[i + 1];
            ++i;  // and its argument
            continue;
        }
        // The source is matched as the entry spells it, so the caller passes the name as written,
        // not the normalised path. A source left in would make the flags of every entry differ.
        if (w == "-c" || w == "-MD" || w == "-MMD" || w == file) continue;
        flags.push_back(w);
    }
    return flags;
}

// Every command, by source file; read once.
const std::vector<Entry>& Database(std::string& error) {
    // Declared before `entries`, whose initialiser fills it, and static so that later calls report
    // the same failure without reading again.
    static std::string loadError;
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        std::ifstream in(PADDOCK_COMPILE_DATABASE);
        if (!in) {
            loadError = "no compile database at " PADDOCK_COMPILE_DATABASE;
            return out;
        }
        // With exceptions off, malformed JSON gives a discarded value, which is no array and so
        // ends in the error below.
        const nlohmann::json db = nlohmann::json::parse(in, nullptr, false);
        if (!db.is_array()) {
            loadError = PADDOCK_COMPILE_DATABASE " is not a compile database";
            return out;
        }
        for (const nlohmann::json& e : db) {
            const std::string written = e.at("file").get<std::string>();
            const std::string directory = e.at("directory").get<std::string>();
            std::filesystem::path file = written;
            if (file.is_relative()) file = std::filesystem::path(directory) / file;
            // `../src/race/A.cpp` in /b/build becomes /b/src/race/A.cpp; left unnormalised, it
            // would not match the constructor's prefix.
            Entry entry{file.lexically_normal().string(), directory, e.value("output", ""), {}};
            std::string object;
            entry.flags = FlagsOf(e, written, object);
            if (entry.output.empty()) entry.output = object;
            out.push_back(std::move(entry));
        }
        std::sort(out.begin(), out.end(),
                  [](const Entry& a, const Entry& b) { return a.file < b.file; });
        return out;
    }();
    error = loadError;
    return entries;
}

// Single quotes keep the shell from expanding anything; a quote inside closes, escapes and reopens
// them: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

CompileProbe::CompileProbe(const std::string& folder) {
    const auto& entries = Database(error_);
    if (!error_.empty()) return;
    const std::string prefix = std::string(PADDOCK_SOURCE_DIR) + "/" + folder + "/";
    // The folder's own target builds its objects under src/<folder>/ in the build tree; a test
    // that compiles one of its sources again does so with the test's flags.
    const std::string ownObjects = "src/" + folder + "/";
    for (const Entry& entry : entries) {  // in file order, so the first source is stable
        // A unity build compiles the folder's sources in batches generated in the build tree.
        const bool batch = entry.file.starts_with(entry.directory + "/" + ownObjects) &&
                           entry.file.find("/Unity/") != std::string::npos;
        if (!entry.file.starts_with(prefix) && !batch) continue;
        // An entry whose object is unknown is let through; only one known to be built elsewhere is
        // skipped.
        if (!entry.output.empty() && !entry.output.starts_with(ownObjects)) continue;
        if (flags_.empty()) {
            directory_ = entry.directory;
            flags_ = entry.flags;
        } else if (entry.flags != flags_) {
            otherFlags_.push_back(entry.file);
        }
    }
    if (flags_.empty()) error_ = "no source under " + prefix + " in " PADDOCK_COMPILE_DATABASE;
}

CompileProbe::Result CompileProbe::Compile(const std::string& label,
                                           const std::string& text) const {
    Result result;
    if (!error_.empty()) {
        result.output = error_;
        return result;
    }
    // Labels that differ only in punctuation share one file: race/hud and race-hud both give
    // race_hud.cpp.
    std::string name = label;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    const std::filesystem::path probe = std::filesystem::path(PADDOCK_PROBE_DIR) / (name + ".cpp");
    std::filesystem::create_directories(probe.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // compiler starts.
    std::ofstream(probe) << text;

    // Relative include paths among the flags resolve against the directory the entry was written
    // for, hence the `cd`.
    std::string command = "cd " + Quoted(directory_) + " &&";
    for (const std::string& f : flags_) command += " " + Quoted(f);
    command += " -fsyntax-only " + Quoted(probe.string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        result.output = std::string("cannot run the compiler: ") + std::strerror(errno);
        return result;
    }
    // The output is read to its end before `pclose`, or a compiler with much to say could block or
    // be cut off.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // If `pclose` fails or the shell ends by a signal, the status stays -1.
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// Splits and unquotes but expands nothing. `inWord` is kept apart from `word` so that '' still
// counts as an empty word, and quoted parts join their neighbours: -DX="a b" is the single word
// -DX=a b.
std::vector<std::string> CompileProbe::SplitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '\'') {
            inWord = true;
            while (++i < command.size() && command[i] != '\'') word += command[i];
        } else if (c == '"') {
            inWord = true;
            while (++i < command.size() && command[i] != '"') {
                // Inside double quotes a backslash escapes only these four characters; before any
                // other it stays in the word, so "a\n" keeps its backslash.
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::strchr("\"\\$`", command[i + 1]))
                    ++i;
                word += command[i];
            }
        } else if (c == '\\' && i + 1 < command.size()) {
            inWord = true;
            word += command[++i];
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace paddock::test

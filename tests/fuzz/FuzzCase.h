#pragma once
// One fuzz input: which file of which content folder it stands for, in what form, and its
// bytes. Saved as text, a header line and then the bytes as they are:
//
//   paddock-fuzz 1 <kind> <root> <path> <form>
//   ...the file...
//
// so that a saved case replays on its own (`paddock_fuzz --run FILE`).
#include <optional>
#include <string>

namespace paddock::fuzz {

enum class FileForm {
    File,     // the bytes, as a file
    Folder,   // a folder where the file should be
    Missing,  // nothing there
};

struct FuzzCase {
    std::string kind;  // scene, template, track, input, resource
    std::string root;  // a content folder by name (see FuzzTargets)
    std::string path;  // the file inside it
    FileForm form = FileForm::File;
    std::string bytes;

    std::string Format() const;
    /// The case in `text`, or nothing when the header is not one.
    static std::optional<FuzzCase> Parse(const std::string& text);
    /// A short name for files and messages: kind, path and a hash of the bytes.
    std::string Name() const;
};

}  // namespace paddock::fuzz

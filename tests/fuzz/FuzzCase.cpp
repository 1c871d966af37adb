/*
 * Turns a case into text and back, and derives a file name from it. The header is read word by
 * word, so kind, root and path must be non-empty and free of white space to survive the round
 * trip.
 */
#include "FuzzCase.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace paddock::fuzz {

namespace {
const char* FormName(FileForm f) {
    switch (f) {
        case FileForm::Folder:
            return "folder";
        case FileForm::Missing:
            return "missing";
        case FileForm::File:
            break;
    }
    return "file";
}
}  // namespace

std::string FuzzCase::Format() const {
    return "paddock-fuzz 1 " + kind + " " + root + " " + path + " " + FormName(form) + "\n" + bytes;
}

std::optional<FuzzCase> FuzzCase::Parse(const std::string& text) {
    const size_t eol = text.find('\n');
    if (eol == std::string::npos) return std::nullopt;
    std::istringstream head(text.substr(0, eol));
    std::string magic, version, form;
    FuzzCase c;
    // The form is read as a plain word here and checked below, where an unknown one refuses the
    // case.
    if (!(head >> magic >> version >> c.kind >> c.root >> c.path >> form) ||
        magic != "paddock-fuzz" || version != "1") {
        return std::nullopt;
    }
    if (form == "folder") {
        c.form = FileForm::Folder;
    } else if (form == "missing") {
        c.form = FileForm::Missing;
    } else if (form != "file") {
        return std::nullopt;
    }
    c.bytes = text.substr(eol + 1);
    return c;
}

std::string FuzzCase::Name() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Hashes the whole formatted text, so two cases that differ only in form get different names.
    for (unsigned char b : Format()) h = (h ^ b) * 1099511628211ull;
    std::string file = path;
    // Flattens the path to one file name: "scenes/Menu.json" becomes "scenes_Menu_json".
    for (char& ch : file) {
        if (ch == '/' || ch == '.') ch = '_';
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return kind + "-" + file + "-" + hex;
}

}  // namespace paddock::fuzz

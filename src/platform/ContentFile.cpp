#include "platform/ContentFile.h"

#include <filesystem>
#include <fstream>

namespace paddock {

bool ContentFile::ReadText(const std::string& file, std::string& out, std::string& error) {
    out.clear();
    // The name would end at the NUL for the system, and so name another file.
    if (file.find('\0') != std::string::npos) {
        error = file.substr(0, file.find('\0')) + "...: the file name holds a NUL character";
        return false;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) {
        error = file + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    // In pieces, so that a device or pipe without end stops at the limit; a read error sets
    // badbit (istream::read keeps the streambuf's exception inside the stream).
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
        if (out.size() > kMaxBytes) {
            error = file + ": larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
            out.clear();
            return false;
        }
    }
    if (in.bad()) {
        error = file + ": read error";
        out.clear();
        return false;
    }
    return true;
}

size_t ContentFile::TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, whatever it is, is part of the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

std::string ContentFile::LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

}  // namespace paddock

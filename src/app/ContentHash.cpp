/*
 * Feeds each regular file's relative path and then its bytes into one SHA-256, so a renamed or
 * moved file changes the hash just as an edited one does.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Sha256.h"

namespace paddock {

std::string ContentHash::Of(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    }
    if (ec) {
        error = "the content folder '" + dir + "' cannot be read: " + ec.message();
        return {};
    }
    // Directory iteration has no fixed order; sorting lets equal folders hash alike.
    std::sort(files.begin(), files.end());
    Sha256 h;
    std::vector<char> buf(1 << 16);
    for (const std::string& rel : files) {
        // The zero ends the path: without it, file 'a' holding 'bc' and file 'ab' holding 'c'
        // would feed the same bytes.
        h.Update(rel.data(), rel.size() + 1);  // with its terminating zero
        std::ifstream in(fs::path(dir) / rel, std::ios::binary);
        if (!in) {
            error = "the content file '" + rel + "' cannot be read";
            return {};
        }
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            h.Update(buf.data(), static_cast<size_t>(in.gcount()));
        }
    }
    return Sha256::Hex(h.Finish());
}

}  // namespace paddock

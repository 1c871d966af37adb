// Included before every source of the browser build: the C++20 library pieces that emscripten
// 3.1.6's libc++ 13 lacks, on the compiler's own builtins.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point to_chars and from_chars (libc++ 13 has the integer ones only), in the
// standard's default format: the shortest text that reads back as the same value, and a
// plain decimal or exponent number read in full.
namespace std {
namespace paddock_web {
template <class F>
to_chars_result ToChars(char* first, char* last, F value, F (*read)(const char*, char**)) {
    char text[64];
    int n = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (read(text, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc()};
}
template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value,
                            F (*read)(const char*, char**)) {
    // No sign but '-', no leading blanks, no hexadecimal: as from_chars reads.
    if (first == last || !(*first == '-' || *first == '.' || (*first >= '0' && *first <= '9')))
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const F v = read(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}
}  // namespace paddock_web
inline to_chars_result to_chars(char* first, char* last, float value) {
    return paddock_web::ToChars<float>(first, last, value, &std::strtof);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return paddock_web::ToChars<double>(first, last, value, &std::strtod);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return paddock_web::FromChars<float>(first, last, value, &std::strtof);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return paddock_web::FromChars<double>(first, last, value, &std::strtod);
}
}  // namespace std
#endif

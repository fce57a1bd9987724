#pragma once
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

// std::from_chars for a double (general format) built on strtod: decimal
// only, no leading space or '+', "inf" and "nan" included.
inline std::from_chars_result strtodFromChars(const char* first, const char* last, double& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  const bool starts = digits != last && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                                        std::tolower(static_cast<unsigned char>(*digits)) == 'i' ||
                                        std::tolower(static_cast<unsigned char>(*digits)) == 'n');
  if (!starts) return {first, std::errc::invalid_argument};
  // strtod would read "0x1p3" as hexadecimal; from_chars stops after the 0.
  const bool hex = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const std::string text(first, hex ? digits + 1 : last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL || parsed == 0))
    return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

// std::to_chars(first, last, value, std::chars_format::fixed) built on
// snprintf: the fewest decimals that still read back as `value`, which is
// what the shortest round-trip form is in fixed notation.
inline std::to_chars_result snprintfToCharsFixed(char* first, char* last, double value) {
  char text[400];
  int length = 0;
  for (int decimals = 0; decimals <= 340; ++decimals) {
    length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (length < 0 || size_t(length) >= sizeof text || !std::isfinite(value) || std::strtod(text, nullptr) == value)
      break;
  }
  if (length < 0 || length > last - first || size_t(length) >= sizeof text) return {last, std::errc::value_too_large};
  std::copy(text, text + length, first);
  return {first + length, std::errc()};
}

// std::to_chars(..., std::chars_format::fixed) for a double, also where the
// C++ library lacks the floating-point overload (the browser build's).
inline std::to_chars_result toCharsFixed(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(first, last, value, std::chars_format::fixed);
#else
  return snprintfToCharsFixed(first, last, value);
#endif
}

// std::from_chars for a double, likewise.
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value);
#else
  return strtodFromChars(first, last, value);
#endif
}

}  // namespace engine

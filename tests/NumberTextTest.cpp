// The browser build's C++ library has no floating-point to_chars/from_chars;
// the stand-ins must give exactly what the real ones give, or dumps and
// command lines would differ between the builds.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Chosen for the places where formatting goes wrong: the sign of -0.0, very large and very small
// sizes that must still come out without an exponent, and sums such as 0.1 + 0.2, which needs 17
// significant digits to read back as the same double while 0.3 needs one.
const double kValues[] = {0.0,      -0.0,    1.0,        -1.0,   0.5,        0.1,     0.3,      1.985,
                          -3.2,     6.4,     11.2,       0.6667, 100.0,      1e-3,    123456.789, 2.05,
                          1e15,     9.81e2,  -0.0001,    1.0 / 3, 2.0 / 3,   0.05,   1e21,     3.14159,
                          1.6 * 4,  1.6 * 7, 0.1 + 0.2,  1e-7,   4503599627370497.0};

// to_chars writes no terminating zero, so the string is cut at the returned end. 400 bytes are
// enough even for the largest double, which has 309 digits before the point.
std::string real(double v) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : "error";
}

std::string standIn(double v) {
  char buf[400];
  auto [end, ec] = engine::snprintfToCharsFixed(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "error";
}

// One parse in a form that can be compared: success, characters consumed and value. The count
// matters on failure too.
struct Parsed {
  bool ok;
  size_t used;
  double value;
};

Parsed parseReal(const std::string& text) {
  double v = -42;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return {ec == std::errc(), size_t(end - text.data()), v};
}

Parsed parseStandIn(const std::string& text) {
  double v = -42;
  auto [end, ec] = engine::strtodFromChars(text.data(), text.data() + text.size(), v);
  return {ec == std::errc(), size_t(end - text.data()), v};
}

// Mostly texts on which strtod and from_chars disagree. from_chars takes no leading space, plus
// sign or 0x prefix, so "0x1p3" reads as 0 with one character used, and "1e" reads as 1 with the e
// left over.
const char* const kTexts[] = {"0",    "1.5",  "-2.25", ".5",   "5.",    "1e3",  "1E-2", "0x1p3", "+1",
                              " 1",   "",     "-",     "abc",  "1.5xyz", "inf", "-inf", "nan",  "1e999",
                              "0.05", "6.4",  "--1",   "1e",   "1e+",   "0.000000000000000000001"};

}  // namespace

TEST(NumberText, FixedFormattingMatchesTheStandardLibrary) {
  for (double v : kValues) EXPECT_EQ(standIn(v), real(v)) << v;
  EXPECT_EQ(standIn(std::numeric_limits<double>::infinity()), real(std::numeric_limits<double>::infinity()));
}

TEST(NumberText, FixedFormattingReportsATooSmallBuffer) {
  // Three bytes can't hold the six characters of 1234.5.
  char buf[3];
  EXPECT_EQ(engine::snprintfToCharsFixed(buf, buf + sizeof buf, 1234.5).ec, std::errc::value_too_large);
}

TEST(NumberText, ParsingMatchesTheStandardLibrary) {
  for (const char* text : kTexts) {
    const Parsed want = parseReal(text), got = parseStandIn(text);
    EXPECT_EQ(got.ok, want.ok) << '"' << text << '"';
    EXPECT_EQ(got.used, want.used) << '"' << text << '"';
    // After a failure the value means nothing, but the characters used were already compared
    // above.
    if (!want.ok) continue;
    // NaN is unequal even to itself, so an ordinary comparison would fail on a correct result.
    if (std::isnan(want.value)) {
      EXPECT_TRUE(std::isnan(got.value)) << '"' << text << '"';
    } else {
      EXPECT_EQ(got.value, want.value) << '"' << text << '"';
    }
  }
}

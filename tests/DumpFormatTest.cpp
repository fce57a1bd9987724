/*
 * Checks formatNumber and jsonString against tables of inputs and their exact output, so any
 * change in rounding, sign or escaping shows up as a changed text.
 */
#include <gtest/gtest.h>

#include "app/Dump.h"

namespace game {
namespace {

TEST(DumpFormat, NumbersAreRoundedToFourDecimalsAndShortest) {
  // Float literals widen to double on the way in, so 4.8000002f arrives with stray digits and must
  // still print as 4.8. Whatever rounds to zero also loses its minus sign.
  const std::pair<double, const char*> cases[] = {
      {4.8000002f, "4.8"},
      {0.55f, "0.55"},
      {1.0f, "1.0"},
      {100.0f, "100.0"},
      {-3.2f, "-3.2"},
      {0.0, "0.0"},
      {-0.0f, "0.0"},
      {1e-5, "0.0"},
      {-0.00004, "0.0"},
      {0.00005, "0.0001"},
      {1.23456, "1.2346"},
      {-1.23454, "-1.2345"},
      {0.0167f, "0.0167"},
      {1.6f * 7, "11.2"},
      {123456.0, "123456.0"},
      {-2.0, "-2.0"},
      {1e20, "100000000000000000000.0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
}

TEST(DumpFormat, StringsAreEscapedForJson) {
  // The length 5 keeps the zero byte inside the string. Bad UTF-8 gives one replacement per byte.
  const std::pair<std::string, const char*> cases[] = {
      {"wood(Clone)", "\"wood(Clone)\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nnext\ttab", "\"line\\u000anext\\u0009tab\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f\x7f", "\"\\u001f\\u007f\""},
      {"\xc5\xbe" "aba \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc5\xbe" "aba \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"bad \xff end", "\"bad \\ufffd end\""},
      {"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},
      {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(jsonString(text), json) << text;
}

}  // namespace
}  // namespace game

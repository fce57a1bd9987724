/*
 * Formats one bot input as script text. scriptLine joins the cut time from scriptTime with the
 * command that words picks by the variant's current alternative, whose coordinates go through
 * number.
 */
#include "bot/BotInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bot {

namespace {

constexpr double kTimeSteps = 10000;  // four decimals

// Three decimals at most, no trailing zeros: "11.2", "-1", "0".
std::string number(float v) {
  char buf[32];
  // The fixed decimals guarantee a point, which stops the zero stripping: 10 gives "10.000", then
  // "10.", then "10".
  std::snprintf(buf, sizeof buf, "%.3f", double(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0004 prints as "-0.000" and strips down to "-0".
  return s == "-0" ? "0" : s;
}

std::string words(const Input& input) {
  struct Words {
    std::string operator()(const Joy& j) const { return "joy " + number(j.h) + " " + number(j.v); }
    std::string operator()(const Press& p) const { return "press " + p.name; }
    std::string operator()(const Down& d) const { return "down " + d.name; }
    std::string operator()(const Up& u) const { return "up " + u.name; }
    std::string operator()(const Drag& d) const { return "drag " + d.from + " " + d.to; }
    std::string operator()(const TapWorld& t) const { return "tapworld " + number(t.at.x) + " " + number(t.at.y); }
    std::string operator()(const TapScreen& t) const { return "tapscreen " + number(t.at.x) + " " + number(t.at.y); }
    std::string operator()(const Key& k) const { return "key " + k.text; }
  };
  // An alternative added to Input without an overload in Words does not compile.
  return std::visit(Words{}, input);
}

}  // namespace

std::string scriptTime(double time) {
  // Negative times become 0; 1/60 s gives 166 steps, written "0.0166".
  const long long steps = std::max(0LL, (long long)std::floor(time * kTimeSteps));
  char buf[40];
  // The padding keeps the fraction's place: 10500 steps are "1.0500", not "1.500".
  std::snprintf(buf, sizeof buf, "%lld.%04lld", steps / 10000, steps % 10000);
  return buf;
}

std::string scriptLine(double time, const Input& input) { return "t=" + scriptTime(time) + " " + words(input); }

}  // namespace bot

#pragma once
#include <array>
#include <optional>

#include "platform/Math.h"

namespace game {

// The player colours, by the index stored under "stickColor": 1 red (the
// default), 2 yellow, 3 blue, 4 green.
inline constexpr int kStickColorCount = 4;
inline constexpr std::array<engine::Color, kStickColorCount> kStickColors{{{0.8980392f, 0, 0.2039216f, 1},
                                                                           {0.9150943f, 0.9086604f, 0, 1},
                                                                           {0, 0.5851579f, 0.8962264f, 1},
                                                                           {0, 0.754717f, 0.02088997f, 1}}};

inline bool isStickColor(int index) { return index >= 1 && index <= kStickColorCount; }

inline std::optional<engine::Color> stickColor(int index) {
  if (!isStickColor(index)) return std::nullopt;
  return kStickColors[size_t(index - 1)];
}

}  // namespace game

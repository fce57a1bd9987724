#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// What the eat button takes, and the health each restores.
struct Food {
  std::string_view name;
  float health;
};
inline constexpr std::array<Food, 8> kFoods{{{"apple", 10},
                                             {"appleGolden", 20},
                                             {"egg", 15},
                                             {"carrot", 20},
                                             {"bread", 20},
                                             {"chickenEat", 30},
                                             {"cake", 50},
                                             {"pigEat", 50}}};

// The food row for a slot's name, or nullptr (an empty slot is no food).
inline const Food* foodNamed(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  for (const Food& f : kFoods)
    if (f.name == *name) return &f;
  return nullptr;
}

}  // namespace game

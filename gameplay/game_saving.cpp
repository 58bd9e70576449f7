#include "game_saving.hpp"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "lorekeep.hpp"

namespace gameplay {

namespace {

using plain_data::Value;

constexpr std::array<std::string_view, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Value letter_text(char letter) { return letter == '\0' ? std::string() : std::string(1, letter); }

template <typename Grid, typename Cell>
Value board_sized(const Grid& grid, Cell cell) {
  if (grid.size() != static_cast<std::size_t>(lorekeep::board_size)) throw std::logic_error("no game is in progress");
  Value columns = Value::array();
  for (const auto& column : grid) {
    Value stored = Value::array();
    for (const auto& square : column) stored.push_back(cell(square));
    columns.push_back(std::move(stored));
  }
  return columns;
}

Value rack_value(const lorekeep::Rack& rack) {
  Value slots = Value::array();
  for (char slot : rack) slots.push_back(slot == '\0' ? Value(0) : letter_text(slot));
  return slots;
}

Value dragon_racks(const std::vector<std::vector<char>>& airack) {
  Value racks = Value::array();
  for (const auto& rack : airack) {
    Value letters = Value::array();
    for (char letter : rack) letters.push_back(letter_text(letter));
    racks.push_back(std::move(letters));
  }
  return racks;
}

Value bag_value(const lorekeep::Bag& bag) {
  Value counts = Value::object();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const auto found = bag.find(letter);
    counts[std::string(1, letter)] = found == bag.end() ? 0 : found->second;
  }
  return counts;
}

Value placed_value(const std::vector<lorekeep::PlacedTile>& placed) {
  Value tiles = Value::array();
  for (const auto& tile : placed) tiles.push_back(Value::array({tile.x, tile.y, letter_text(tile.letter), tile.slot}));
  return tiles;
}

Value words_value(const std::vector<lorekeep::WordEntry>& words) {
  Value entries = Value::array();
  for (const auto& entry : words) entries.push_back(Value::array({entry.word, Value::array({entry.x, entry.y})}));
  return entries;
}

}  // namespace

Value saved_game_value() {
  auto held = lorekeep::hold();
  const auto& shared = lorekeep::state();
  return Value::array({
      board_sized(shared.board, letter_text),
      rack_value(shared.rack),
      dragon_racks(shared.airack),
      shared.turn,
      std::get<lorekeep::ScoreList>(shared.userscores),
      bag_value(shared.letters),
      board_sized(shared.values, [](int code) { return Value(code); }),
      placed_value(shared.placed),
      shared.wards,
      shared.spellpoints,
      shared.aidifficulty,
      words_value(shared.words),
  });
}

std::string save_file_name(int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) throw std::out_of_range("no such date");
  return "Runewright save file for " + std::string(month_names[static_cast<std::size_t>(month - 1)]) + " " +
         std::to_string(day) + ".ssf";
}

std::string save_file_path(const std::string& folder, const std::tm& date) {
  return (std::filesystem::path(folder) / save_file_name(date.tm_mon + 1, date.tm_mday)).string();
}

std::tm local_date_today() {
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  if (localtime_r(&now, &date) == nullptr) throw std::runtime_error("the local date is unknown");
  return date;
}

void write_saved_game(const std::string& path) {
  plain_data::write_file_atomically(path, plain_data::serialise(saved_game_value()));
}

}  // namespace gameplay

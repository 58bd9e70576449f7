/*
 * Names the file for a save by its date and writes the game in play into it. The path is built
 * from a folder and a local date, while the write turns the game into a stored value, puts it
 * through the loader's checks and then replaces the file. Failures leave as exceptions for the
 * caller to handle.
 */
#include "game_saving.hpp"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "saved_game.hpp"

namespace gameplay {

namespace {

constexpr std::array<std::string_view, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string save_file_name(int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) throw std::out_of_range("no such date");
  return "Runewright save file for " + std::string(month_names[static_cast<std::size_t>(month - 1)]) + " " +
         std::to_string(day) + ".ssf";
}

std::string save_file_path(const std::string& folder, const std::tm& date) {
  // std::tm counts months from 0 but days from 1, so tm_mon 0 with tm_mday 5 becomes "Jan 5".
  return (std::filesystem::path(folder) / save_file_name(date.tm_mon + 1, date.tm_mday)).string();
}

std::tm local_date_today() {
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  if (localtime_r(&now, &date) == nullptr) throw std::runtime_error("the local date is unknown");
  return date;
}

void write_saved_game(const std::string& path) {
  const plain_data::Value game = saved_game_value(game_in_play());
  // A game that "Load Game." would refuse is not written over the earlier
  // file: the save fails instead.
  read_saved_game(game);
  plain_data::write_file_atomically(path, plain_data::serialise(game));
}

}  // namespace gameplay

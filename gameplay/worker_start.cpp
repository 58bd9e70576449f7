/*
 * Fixes the game's number before the worker starts, so a worker that gets going late still belongs
 * to the game it was started for.
 */
#include "worker_start.hpp"

#include <memory>
#include <utility>

namespace gameplay {

void start_for_current_game(Table& table, std::function<void(Table&, Generation::Number)> body) {
  Generation::Number game = 0;
  {
    auto held = lorekeep::hold();
    game = table.generation.current();
  }
  auto output = std::make_shared<GameOutput>(table.out, table.generation, game);
  // Capturing `output` keeps it alive for `own`, which writes through it while the body runs.
  table.workers.start([base = table, output, game, body = std::move(body)] {
    Table own = base.with_output(*output);
    body(own, game);
  });
}

}  // namespace gameplay

// Taking every line out of a full receive buffer of short server lines,
// as one tick of the network poll does after lines have waited.
// Target: under 50 ms for the buffer's whole limit, so the poll never
// holds up the screen for long.
#include "protocol.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void TakeEveryLineOfAFullBuffer(benchmark::State& state) {
  std::string lines;
  while (lines.size() < online::receive_limit) lines += "creator\r\n";
  for (auto _ : state) {
    online::LineBuffer buffer;
    buffer.append(lines);
    int taken = 0;
    while (buffer.next()) ++taken;
    benchmark::DoNotOptimize(taken);
  }
}
BENCHMARK(TakeEveryLineOfAFullBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// How much longer than usual a test may wait for something that takes real
// time: programs built with AddressSanitizer run several times slower, and
// CI runs them all at once.
#pragma once

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int time_scale = 4;
#else
inline constexpr int time_scale = 1;
#endif

}  // namespace test_support

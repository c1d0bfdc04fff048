#include <cstddef>
#include <cstdint>

#include "targets.h"

// One fuzzer executable per target, named by CALCPROD_FUZZ_TARGET.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CALCPROD_FUZZ_TARGET(data, size);
}

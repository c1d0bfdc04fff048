#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// The fuzz targets: each reads one input of outside origin as the program reads it, checks what
// must hold of the result and aborts when it does not. libFuzzer calls one through fuzz/entry.cpp;
// the replay test of the normal build calls every one on its seeds and regressions.
namespace fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

int ListFile(const std::uint8_t* data, std::size_t size);
int Settings(const std::uint8_t* data, std::size_t size);
int Script(const std::uint8_t* data, std::size_t size);
int Numbers(const std::uint8_t* data, std::size_t size);
int FieldKeys(const std::uint8_t* data, std::size_t size);
int SheetCells(const std::uint8_t* data, std::size_t size);
int Xlsx(const std::uint8_t* data, std::size_t size);
int Ods(const std::uint8_t* data, std::size_t size);

struct Target {
  std::string_view name;  // its folder under fuzz/seeds and tests/fuzz_regressions
  TargetFunction function;
};

std::span<const Target> Targets();

// Aborts, naming what failed, so that the fuzzer keeps the input.
void Require(bool holds, std::string_view what);

// A folder of this process for the files a target reads and writes, removed at exit.
const std::filesystem::path& Scratch();

}  // namespace fuzz

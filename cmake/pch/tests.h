// The precompiled header of the test programs that use neither Qt nor the
// app: the standard library, the JSON library and GoogleTest, parsed once for
// all of them (tovra_add_test reuses the one built for the testing library).
//
// Nothing of this project belongs here: a test still includes what it uses,
// and builds the same without this header. No part of it depends on a
// definition that differs between test programs, or one program could not
// use the header built for another.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <expected>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

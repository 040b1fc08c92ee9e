// The typed values the shared reads and writes exchange with each backend: what is written comes
// back as the same type and value, and a read of the other type fails, in the user's real store
// (a fresh one for the test).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryErrorText.h"
#include "tests/support/ScopedSettingsStore.h"

namespace {

struct TypedCase {
  const char* name;
  TRegistryValue written;
};

void Write(TRegistry& registry, const TRegistryValue& value) {
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    registry.WriteInteger("Value", *integer);
  } else {
    registry.WriteString("Value", std::get<std::string>(value));
  }
}

TEST(RegistryTypedValues, ComeBackAsTheirTypeAndRefuseTheOther) {
  const test_support::ScopedSettingsStore store;
  const TypedCase cases[] = {
      {"text", std::string("Your 3D text")},
      {"empty text", std::string()},
      {"text spelled like a number", std::string("dword:00000007")},
      {"number", std::int32_t{7}},
      {"negative number", std::int32_t{INT32_MIN}},
  };
  for (const TypedCase& c : cases) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\VelmoraTypedValues", true)) << c.name;
    Write(registry, c.written);
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\VelmoraTypedValues", false)) << c.name;
    const std::string wrongType = "Invalid data type for 'Value'";
    if (const auto* integer = std::get_if<std::int32_t>(&c.written)) {
      EXPECT_EQ(reader.ReadInteger("Value"), *integer) << c.name;
      EXPECT_EQ(ErrorText([&] { reader.ReadString("Value"); }), wrongType) << c.name;
    } else {
      EXPECT_EQ(reader.ReadString("Value"), std::get<std::string>(c.written)) << c.name;
      EXPECT_EQ(ErrorText([&] { reader.ReadInteger("Value"); }), wrongType) << c.name;
    }
  }
}

}  // namespace

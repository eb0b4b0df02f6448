// Engine calls made the wrong way say what was wrong and what to do instead.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace {
using namespace engine;

// No call here registers this type, so Extend looks up a name the registry doesn't hold. The
// template argument must still be a Component for the call to compile.
class Unregistered : public Component {};

struct MisuseCase {
  const char* name;
  std::function<void()> call;
  // The whole message is compared, so rewording an engine error means changing the text here too.
  const char* error;
};

class EngineMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(EngineMisuse, NamesTheMistakeAndTheFix) {
  try {
    GetParam().call();
    FAIL() << "the misuse went through";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), GetParam().error);
  }
}

// The generator turns each case's name into part of the test's name, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMisuse,
    ::testing::Values(
        MisuseCase{
            "CurrentWithoutAnEngine", [] { Engine::Current(); },
            "no engine is running: create an engine::Engine first (Engine::CurrentOrNull asks without throwing)"},
        MisuseCase{"ASecondEngine",
                   [] {
                     // The first engine has to be alive when the second is constructed. The
                     // exception then unwinds the lambda and destroys the first, which leaves no
                     // engine behind for a later case.
                     Engine first(EngineConfig{});
                     Engine second(EngineConfig{});
                   },
                   "an engine is already running: one engine at a time; destroy the running one before creating "
                   "another"},
        MisuseCase{"ExtendingATypeNeverRegistered",
                   [] { ComponentRegistry::Instance().Extend<Unregistered>("NeverRegistered"); },
                   "ComponentRegistry::Extend: no component type 'NeverRegistered' is registered; call "
                   "Register<T>(\"NeverRegistered\") first"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

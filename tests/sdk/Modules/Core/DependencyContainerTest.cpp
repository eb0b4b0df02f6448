/*
 * Checks that the container files shared instances under the type named at registration and hands
 * the same pointer back on resolve. A small interface and one implementation act as the service,
 * and each test builds its own container, so no registrations carry over. Failed lookups are
 * compared by their full error text through a helper.
 */
#include <gtest/gtest.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/DependencyContainer.h"

namespace fixtures {
struct IAds {
  virtual ~IAds() = default;
  virtual int Id() const = 0;
};
struct AppodealAds final : IAds {
  explicit AppodealAds(int id) : id(id) {}
  int Id() const override { return id; }
  int id;
};
}  // namespace fixtures

namespace tarsa {
namespace {

using fixtures::AppodealAds;
using fixtures::IAds;

// Only InvalidOperationError becomes text; anything else escapes and fails the calling test. A
// resolve that succeeds, even with a null instance, gives "no error".
std::string ResolveError(const DependencyContainer& container) {
  try {
    container.Resolve<IAds>();
  } catch (const InvalidOperationError& e) {
    return e.what();
  }
  return "no error";
}

TEST(DependencyContainer, ResolvesWhatWasRegisteredUnderTheSameType) {
  DependencyContainer container;
  auto ads = std::make_shared<AppodealAds>(1);
  container.Register<IAds>(ads);
  EXPECT_EQ(container.Resolve<IAds>(), ads);
}

TEST(DependencyContainer, TheLastRegistrationWins) {
  DependencyContainer container;
  container.Register<IAds>(std::make_shared<AppodealAds>(1));
  container.Register<IAds>(std::make_shared<AppodealAds>(2));
  EXPECT_EQ(container.Resolve<IAds>()->Id(), 2);
}

// The key is the declared type, never the instance's class: an instance filed under its
// concrete class is not found by its interface, and the message names the interface in full.
TEST(DependencyContainer, RegisteringUnderTheConcreteClassDoesNotServeTheInterface) {
  DependencyContainer container;
  container.Register<AppodealAds>(std::make_shared<AppodealAds>(1));
  EXPECT_EQ(ResolveError(container), "No registration for type fixtures::IAds found.");
  EXPECT_EQ(container.Resolve<AppodealAds>()->Id(), 1);
}

// An absent key and a key holding null are different states: the first resolve throws, while after
// registering nullptr the same call returns null and Contains is true.
TEST(DependencyContainer, AnInstanceRegisteredAsAbsentResolvesAsAbsent) {
  DependencyContainer container;
  EXPECT_EQ(ResolveError(container), "No registration for type fixtures::IAds found.");
  container.Register<IAds>(nullptr);
  EXPECT_EQ(container.Resolve<IAds>(), nullptr);
  EXPECT_TRUE(container.Contains<IAds>());
}

TEST(DependencyContainer, WorksThroughItsInterface) {
  std::unique_ptr<IDependencyContainer> container = std::make_unique<DependencyContainer>();
  container->Register<int>(std::make_shared<int>(5));
  EXPECT_EQ(*container->Resolve<int>(), 5);
  EXPECT_THROW(container->Resolve<long>(), InvalidOperationError);
}

}  // namespace
}  // namespace tarsa

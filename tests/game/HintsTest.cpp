// Each level's hint at its start gate names every ability the level is built around (the level
// list's "needs"), in the words the controls help uses.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "GameFixture.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

class Hints : public GameTest, public ::testing::WithParamInterface<LevelEntry> {};

TEST_P(Hints, NameEveryAbilityTheLevelNeeds) {
  const LevelEntry& l = GetParam();
  Open(l.scene);
  Frames(1);
  std::string hint = Get<engine::UiText>(level::kMission).text;
  std::transform(hint.begin(), hint.end(), hint.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::map<std::string, std::string> words = {{"jump", "jump"}, {"dive", "dive"}, {"slowmo", "slow"}};
  for (const std::string& need : l.needs) {
    ASSERT_TRUE(words.count(need)) << "no word for " << need;
    EXPECT_NE(hint.find(words.at(need)), std::string::npos) << l.scene << ": \"" << hint << "\" leaves out " << need;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Hints, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
}  // namespace gametest

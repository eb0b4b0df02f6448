// Named messages as the hosting page hands them to the module: bytes and lengths, checked before
// the game sees them, and the level a message names checked where it is given.
#include <string>

#include "GameFixture.h"
#include "web/PageMessage.h"

namespace gametest {
namespace {

using game::PageText;

// Hands single messages to DeliverPageMessage and compares the text it returns, which is empty
// when the message goes through. Text passes a string's data pointer with its size, so a NUL
// inside does not cut it short, and the string should outlive the call. The table runs its cases
// against an open scene; the last test covers an empty object name and a null engine.
PageText Text(const std::string& s) { return {s.data(), s.size()}; }

struct PageMessageCase {
  const char* name;
  const char* scene;
  std::string object;
  std::string operation;
  // Without a value an empty PageText is sent, as in the rows for Restart.
  std::optional<std::string> value;
  std::string error;  // "" when the message goes through
};

// GoogleTest calls this to print a case; without it the struct would be shown as raw bytes.
void PrintTo(const PageMessageCase& c, std::ostream* os) { *os << c.name; }

class PageMessage : public GameTest, public ::testing::WithParamInterface<PageMessageCase> {};

TEST_P(PageMessage, IsRefusedWithItsErrorOrGoesThrough) {
  const PageMessageCase& c = GetParam();
  Open(c.scene);
  Frames(2);
  const PageText value = c.value ? Text(*c.value) : PageText{};
  EXPECT_EQ(game::DeliverPageMessage(engine.get(), Text(c.object), Text(c.operation), value), c.error);
  // A refused message changes nothing: the same scene runs on.
  Frames(2);
  // ALevelThatExists is accepted and still expects Menu here, so its load must take longer than
  // these two frames.
  EXPECT_EQ(engine->ActiveSceneName(), c.scene);
}

// Exactly the longest text accepted; one more character makes the 65537 bytes that are refused.
const std::string kLimitValue(game::kPageTextLimit, 'x');

// Strings holding a NUL are built with an explicit length, since a plain literal would end at the
// NUL. Positions count from 0: in "False\0x", 7 bytes long, the NUL is byte 5. The value at the
// limit expects the operation's own complaint, which shows that it got past the length check.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageMessage,
    ::testing::Values(
        PageMessageCase{"ValueOverTheLimit", "Menu", "JSCallbacks", "OnInterstitialEvent", kLimitValue + "x",
                        "SendMessage: the value is 65537 bytes, over the limit of 65536 bytes (64 KiB)"},
        PageMessageCase{"ValueAtTheLimitReachesTheOperation", "Menu", "JSCallbacks", "OnInterstitialEvent",
                        kLimitValue, "OnInterstitialEvent received unknown eventValue: " + kLimitValue + "."},
        PageMessageCase{"ObjectNameOverTheLimit", "Menu", kLimitValue + "x", "StartLoad", "3",
                        "SendMessage: the object name is 65537 bytes, over the limit of 65536 bytes (64 KiB)"},
        PageMessageCase{"NulInTheValue", "Menu", "JSCallbacks", "OnWebDocumentPause", std::string("False\0x", 7),
                        "SendMessage: the value has a NUL character at byte 5"},
        PageMessageCase{"NulInTheObjectName", "Level1", std::string("Game\0x", 6), "Restart", std::nullopt,
                        "SendMessage: the object name has a NUL character at byte 4"},
        PageMessageCase{"NulInTheOperation", "Level1", "Game", std::string("Restart\0", 8), std::nullopt,
                        "SendMessage: the operation has a NUL character at byte 7"},
        PageMessageCase{"BlankBeforeTheNumber", "Menu", "Menu", "StartLoad", " 3",
                        "operation 'StartLoad' takes a number in range, got \" 3\""},
        PageMessageCase{"LevelBelowTheFirst", "Menu", "Menu", "StartLoad", "-1",
                        "FakeLoadLevel: no level -1 to open (the levels are 1 to 12)"},
        PageMessageCase{"LevelPastTheLast", "Menu", "Menu", "StartLoad", "13",
                        "FakeLoadLevel: no level 13 to open (the levels are 1 to 12)"},
        PageMessageCase{"ALevelThatExists", "Menu", "Menu", "StartLoad", "3", ""},
        PageMessageCase{"NoSuchScene", "Level1", "Game", "LoadLevelNext", "NoSuchLevel",
                        "LoadLevel: there is no scene 'NoSuchLevel'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameTest, APageMessageWithoutAnObjectOrOperationOrAGameIsRefused) {
  Open("Menu");
  EXPECT_EQ(game::DeliverPageMessage(engine.get(), {}, Text("StartLoad"), Text("3")),
            "SendMessage needs an object name and an operation");
  // All three texts are valid here, so the refusal can come only from the null engine.
  EXPECT_EQ(game::DeliverPageMessage(nullptr, Text("Menu"), Text("StartLoad"), Text("3")), "the game is not running");
}

}  // namespace
}  // namespace gametest

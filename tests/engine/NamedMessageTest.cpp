// Named messages: a component's registered operation called by object name, operation name and
// one text, the way a hosting web page reaches the game.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/HostPage.h"
#include "engine/Registry.h"

namespace {
using namespace engine;

// Leaves a trace of each successful call in heard, total or flag, so a test can tell that an
// operation ran and, after a refused message, that none did.
class Receiver : public Component {
 public:
  std::vector<std::string> heard;
  int total = 0;
  bool flag = false;
  void Hear(const std::string& text) { heard.push_back(text); }
  void Maybe(const std::optional<std::string>& text) { heard.push_back(text.value_or("<none>")); }
  void Add(int by) { total += by; }
  void Set(bool on) { flag = on; }
  void Ping() { heard.push_back("ping"); }
  // Throws before anything is recorded, and a standard exception instead of a DataError, so the
  // misuse case can check that an operation's own error text reaches the sender unchanged.
  void Fail(const std::string& text) { throw std::invalid_argument("Fail received " + text + "."); }
};

// Registers no operation and stands before Receiver on the Bridge object, so a message gets
// through only if the search goes on past a component that lacks the operation.
class Bystander : public Component {};

class NamedMessageTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Both types are registered before LoadSceneNow, which has to turn the type names in the scene
    // into components.
    ComponentRegistry::Instance().Register<Bystander>("Bystander");
    ComponentRegistry::Instance()
        .Register<Receiver>("Receiver")
        .Method("Hear", &Receiver::Hear)
        .Method("Maybe", &Receiver::Maybe)
        .Method("Add", &Receiver::Add)
        .Method("Set", &Receiver::Set)
        .Method("Ping", &Receiver::Ping)
        .Method("Fail", &Receiver::Fail);
    Scene("One", R"({"objects": [{"name": "Bridge", "components": [{"type": "Bystander"}, {"type": "Receiver"}]}]})");
    Start();
    engine->LoadSceneNow("One");
    // Borrowed from the loaded scene: usable only while the Bridge object exists, so a test that
    // loads another scene must look it up again.
    receiver = engine->Find("Bridge")->GetComponent<Receiver>();
  }
  // The error text of a message, or "" when it went through.
  std::string ErrorOf(const std::string& object, const std::string& operation, std::optional<std::string> value) {
    try {
      engine->SendMessage(object, operation, value);
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  Receiver* receiver = nullptr;
};

TEST_F(NamedMessageTest, ReachesTheComponentThatHasTheOperation) {
  engine->SendMessage("Bridge", "Hear", "Close");
  engine->SendMessage("Bridge", "Maybe", std::nullopt);
  engine->SendMessage("Bridge", "Maybe", "x");
  engine->SendMessage("Bridge", "Ping");
  // The texts are converted to the operation's int parameter: 3 and then -2 leave total at 1.
  engine->SendMessage("Bridge", "Add", "3");
  engine->SendMessage("Bridge", "Add", "-2");
  engine->SendMessage("Bridge", "Set", "true");
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Close", "<none>", "x", "ping"}));
  EXPECT_EQ(receiver->total, 1);
  EXPECT_TRUE(receiver->flag);
}

// One message that must be refused. The name becomes the end of the test's name, so it has to be
// unique and made of characters the test library accepts there, which excludes blanks.
struct MisuseCase {
  const char* name;
  const char* object;
  const char* operation;
  std::optional<std::string> value;
  const char* error;
};

class NamedMessageMisuse : public NamedMessageTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(NamedMessageMisuse, ComesBackToTheSenderAsAnErrorWithItsText) {
  const MisuseCase& c = GetParam();
  EXPECT_EQ(ErrorOf(c.object, c.operation, c.value), c.error);
  // A bad argument has to be caught before the operation runs: "3x" must not add 3 and then report
  // an error.
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_EQ(receiver->total, 0);
  // The frame goes on after a failed message.
  Frames(2);
  // Neither the direct scene load nor the failed message counts as a frame, so the count is
  // exactly the two run here.
  EXPECT_EQ(engine->Time().frameCount, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedMessageMisuse,
    ::testing::Values(
        MisuseCase{"UnknownObject", "Nobody", "Hear", "x", "SendMessage: no scene object named 'Nobody'"},
        MisuseCase{"UnknownOperation", "Bridge", "Shout", "x",
                   "SendMessage: no component of 'Bridge' has an operation 'Shout'"},
        MisuseCase{"OperationFails", "Bridge", "Fail", "close", "Fail received close."},
        MisuseCase{"MissingArgument", "Bridge", "Hear", std::nullopt, "operation 'Hear' needs an argument"},
        MisuseCase{"NotANumber", "Bridge", "Add", "three", "operation 'Add' takes a number in range, got \"three\""},
        MisuseCase{"OutOfRange", "Bridge", "Add", "9999999999",
                   "operation 'Add' takes a number in range, got \"9999999999\""},
        MisuseCase{"NotABoolean", "Bridge", "Set", "yes", "operation 'Set' takes true or false, got \"yes\""},
        // A number is the whole text: no blanks, no sign but '-', nothing after it.
        MisuseCase{"LeadingBlank", "Bridge", "Add", " 3", "operation 'Add' takes a number in range, got \" 3\""},
        MisuseCase{"TrailingBlank", "Bridge", "Add", "3 ", "operation 'Add' takes a number in range, got \"3 \""},
        MisuseCase{"PlusSign", "Bridge", "Add", "+3", "operation 'Add' takes a number in range, got \"+3\""},
        MisuseCase{"TrailingText", "Bridge", "Add", "3x", "operation 'Add' takes a number in range, got \"3x\""},
        MisuseCase{"NotWhole", "Bridge", "Add", "2.5", "operation 'Add' takes a number in range, got \"2.5\""},
        MisuseCase{"JsonText", "Bridge", "Add", "[3]", "operation 'Add' takes a number in range, got \"[3]\""}),
    [](const auto& info) { return info.param.name; });

TEST_F(NamedMessageTest, WithoutAPageCallsAreKeptAndQuestionsAnsweredFromTheSetAnswers) {
  HostPage& page = engine->GetService<HostPage>();
  EXPECT_FALSE(page.Connected());
  EXPECT_EQ(page.Ask("platform"), "");
  page.SetAnswer("platform", "Web_VKontakte");
  EXPECT_EQ(page.Ask("platform"), "Web_VKontakte");
  page.Call("ShowInterstitial");
  page.Call("ShowBanner", "bottom");
  EXPECT_EQ(page.Calls(),
            (std::vector<std::pair<std::string, std::string>>{{"ShowInterstitial", ""}, {"ShowBanner", "bottom"}}));
  std::vector<std::string> sent;
  // The transport is a pair of functions, one for calls and one for questions. Once it is set, Ask
  // goes to the page even though an answer to the same question was set above.
  page.SetTransport({[&](const std::string& n, const std::string& a) { sent.push_back(n + ":" + a); },
                     [](const std::string& q) { return "page:" + q; }});
  EXPECT_TRUE(page.Connected());
  page.Call("HideBanner");
  // A call without an argument is sent with an empty text, hence nothing after the colon.
  EXPECT_EQ(sent, std::vector<std::string>{"HideBanner:"});
  EXPECT_EQ(page.Ask("platform"), "page:platform");
}

}  // namespace

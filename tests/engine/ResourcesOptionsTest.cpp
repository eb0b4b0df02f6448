/*
 * Checks how outside input becomes typed values: JSON records and their fields, command-line
 * options, the system language, and URLs handed to the desktop. Most tests pair accepted input
 * with input just past a limit, and compare the error text as well, since it has to name the
 * source and the field or option. Missing records give null and malformed ones throw, while
 * refused URLs only log a warning. The language test changes the process environment and puts it
 * back at its end, so it must not run beside other threads that read the environment. The opener
 * tests start a real child process and need frames to run before it is collected.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Options.h"
#include "engine/Resources.h"

namespace {
using namespace engine;

// Load takes a path without the .json ending. A path that leads to no record gives null, even one
// that leaves the folder or is too long to exist, whereas a file that exists but does not parse
// throws.
TEST(Resources, LoadsByPathAndByKindAndNamesFileAndFieldOnErrors) {
  auto dir = enginetest::MakeTempDir("res");
  enginetest::WriteFile(dir / "TarsaSDK" / "RuntimeSettings.json", R"({"kind": "RuntimeSettings", "TargetFps": 60})");
  enginetest::WriteFile(dir / "TarsaSDK" / "Pause.json", R"({"kind": "PauseTemplate", "name": "mine"})");
  enginetest::WriteFile(dir / "TarsaSDK" / "Broken.json", R"({"kind": )");
  Resources res(dir.string());
  // This pointer is read again after the later Load and LoadAll calls, so Resources must keep a
  // loaded record at the same address while it loads others.
  const Record* r = res.Load("TarsaSDK/RuntimeSettings");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, "RuntimeSettings");
  EXPECT_EQ(res.Load("TarsaSDK/Missing"), nullptr);
  EXPECT_EQ(res.Load("../etc/passwd"), nullptr) << "paths stay inside the folder";
  EXPECT_EQ(res.Load("TarsaSDK/" + std::string(300, 'a')), nullptr) << "a name too long for the file system";
  EXPECT_THROW(res.Load("TarsaSDK/Broken"), DataError);
  // Broken.json becomes valid JSON without a kind before the folder is listed. LoadAll then finds
  // three files but returns one, because only Pause.json has the kind asked for.
  enginetest::WriteFile(dir / "TarsaSDK" / "Broken.json", "{}");
  auto pauses = res.LoadAll("TarsaSDK", "PauseTemplate");
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0]->data["name"], "mine");

  RecordReader reader(r->data, r->file);
  EXPECT_EQ(reader.Get<int>("TargetFps"), 60);
  // A default makes a field optional: the absent field gives the default instead of an error.
  EXPECT_EQ(reader.Get<bool>("Missing", true), true);
  try {
    (void)reader.Get<std::string>("TargetFps");
    FAIL();
  } catch (const DataError& e) {
    // The error carries the record's own file name, the field, the expected type and the value
    // found, so the data can be corrected from the message alone.
    EXPECT_EQ(std::string(e.what()), r->file + ": field 'TargetFps': expected a text, got 60");
  }
  std::filesystem::remove_all(dir);
}

// Text nested `levels` deep: [[[...]]] (or {"a": {"a": ...}}).
std::string Nested(int levels, bool objects = false) {
  // The innermost 1 is not a level: Nested(2) gives [[1]], and Nested(2, true) gives {"a": {"a":
  // 1}}.
  std::string text;
  for (int i = 0; i < levels; ++i) text += objects ? "{\"a\": " : "[";
  text += "1";
  for (int i = 0; i < levels; ++i) text += objects ? "}" : "]";
  return text;
}

TEST(ParseJson, BuildsTheSameTreeAsTheLibrarysOwnParser) {
  // These sit on the edges of what is accepted: the largest unsigned and smallest signed 64-bit
  // integers, a repeated member name, blanks around a bare number, and nesting of exactly
  // kMaxJsonDepth levels in lists and in objects.
  const std::string documents[] = {
      R"({"objects": [{"name": "A", "position": [1, -2.5, 3e2], "children": []}], "big": 18446744073709551615,
          "neg": -9223372036854775808, "t": true, "f": false, "n": null, "s": "\u00e9\n", "e": {}})",
      R"([[], [[]], {"a": [{"b": null}]}, "x", 0.1])",
      R"({"dup": 1, "dup": 2})",
      "  42 ",
      Nested(kMaxJsonDepth),
      Nested(kMaxJsonDepth, true),
  };
  for (const std::string& text : documents) {
    // Comparing trees does not show the order in which members were written, so the ordered type
    // is compared below through its dumped text.
    EXPECT_EQ(ParseJson(text, "doc"), Json::parse(text)) << text.substr(0, 80);
    // Member order kept, the way the preferences record is written back.
    EXPECT_EQ(ParseJson<nlohmann::ordered_json>(text, "doc").dump(), nlohmann::ordered_json::parse(text).dump());
  }
}

// Out-of-range numbers and runaway nesting are data errors like any other bad value: the source
// and the field, never the library's own exception, and never a text's content (a secret).
TEST(ParseJson, RefusesWhatNoReaderCouldUseNamingSourceAndField) {
  // The expected text is only the beginning of the message, so what the parser adds after it is
  // left open.
  struct Case {
    std::string text, expected;
  };
  // For a number, the column is where it starts: in the first case 1e400 begins at character 17.
  // For a syntax error it is how far the text was read, so the unclosed 20-character text gives
  // 1:20 and the empty one 1:0. Nesting errors name the field without a position. The 401-digit
  // integer is too large for a double, just like 1e400.
  const Case cases[] = {
      {R"({"a": {"b": [1, 1e400]}})", "doc:1:17: field 'a.b[1]': number out of range: 1e400"},
      {R"({"a": [[1], -1e400]})", "doc:1:13: field 'a[1]': number out of range: -1e400"},
      {"{\n  \"t\": 1" + std::string(400, '0') + "}", "doc:2:8: field 't': number out of range: 1000000"},
      {"1e999", "doc:1:1: number out of range: 1e999"},
      {R"({"events": )" + Nested(30000) + "}", "doc: field 'events': lists and objects nested deeper than 256 levels"},
      {Nested(kMaxJsonDepth + 1, true), "doc: field 'a': lists and objects nested deeper than 256 levels"},
      {R"({"key": "sk-secret-1", )", "doc:1:23: not valid JSON"},
      {R"({"key": "sk-secret-1)", "doc:1:20: not valid JSON"},
      {"", "doc:1:0: not valid JSON"},
  };
  for (const Case& c : cases) {
    // Both tree types must give the same errors, since a caller may choose either.
    for (bool ordered : {false, true}) {
      try {
        if (ordered)
          (void)ParseJson<nlohmann::ordered_json>(c.text, "doc");
        else
          (void)ParseJson(c.text, "doc");
        ADD_FAILURE() << "accepted " << c.text.substr(0, 80);
      } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
        // Searched in the whole message, not just the compared beginning, so a parser detail that
        // quotes the input fails here too.
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
      }
    }
  }
}

// Each value is valid JSON but too wide for some of the types asked for. Cut to 32 bits,
// 10000000000 would become 1410065408, a believable but wrong number, and 18446744073709551615
// would become -1.
TEST(RecordReader, NumbersBeyondTheTypeAreRefusedNotWrapped) {
  const Json record = Json::parse(R"({"wide": 10000000000, "huge": 18446744073709551615, "far": 1e300,
                                      "tiny": -1e300, "ok": 3})");
  RecordReader r(record, "R.json");
  for (const char* field : {"wide", "huge"}) EXPECT_THROW((void)r.Get<int>(field), DataError) << field;
  EXPECT_THROW((void)r.Get<long>("huge"), DataError);
  // The same field fits a 64-bit long, so the limit comes from the type asked for and not from the
  // record.
  EXPECT_EQ(r.Get<long>("wide"), 10000000000L);
  // A float ends near 3.4e38, so 1e300 and -1e300 are refused at both ends, while the double below
  // holds 1e300.
  for (const char* field : {"far", "tiny"}) EXPECT_THROW((void)r.Get<float>(field), DataError) << field;
  EXPECT_DOUBLE_EQ(r.Get<double>("far"), 1e300);
  EXPECT_EQ(r.Get<int>("ok"), 3);
  // Only the text is checked here; that this call throws is already asserted in the loop above.
  try {
    (void)r.Get<float>("far");
  } catch (const DataError& e) {
    // The value is written back from the parsed number, so it shows as 1e+300 and not as the
    // record spells it.
    EXPECT_EQ(std::string(e.what()), "R.json: field 'far': number out of range: 1e+300");
  }
}

TEST(Options, ParsesRunModesAndRejectsUnknownOnes) {
  const char* argv[] = {"sb",       "--headless", "--seconds",       "2.5",        "--frames=10", "--scene", "Level3",
                        "--device", "phone",      "--autoplay=idle", "--language", "Turkish"};
  // The first argument must equal the number of words in argv, program name included. Values may
  // follow as the next word or after an equals sign, and --autoplay is accepted only because the
  // game declares it here.
  Options o = ParseOptions(12, argv, {{"--autoplay", "play every level"}});
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(o.scene, "Level3");
  EXPECT_EQ(o.device, DeviceKind::Phone);
  EXPECT_EQ(o.extra.at("--autoplay"), "idle");
  EXPECT_EQ(o.language, "Turkish");
  const char* bad[] = {"sb", "--frobnicate"};
  EXPECT_THROW(ParseOptions(2, bad), std::invalid_argument);
  const char* badValue[] = {"sb", "--seconds", "soon"};
  EXPECT_THROW(ParseOptions(3, badValue), std::invalid_argument);
  // The game's own options must show up in the help beside the engine's.
  EXPECT_NE(OptionsHelp("sb", "x", {{"--autoplay", "play every level"}}).find("--autoplay"), std::string::npos);
  // A game option declared with a value name takes the next word, or an inline value.
  const std::vector<OptionSpec> jobs = {{"--jobs N", "trials at once"}, {"--autoplay", "play"}};
  // The value name is not part of the key: "--jobs N" is looked up as --jobs. Without a value name
  // --autoplay is a plain switch and is stored with an empty text.
  const char* separate[] = {"sb", "--jobs", "4", "--autoplay"};
  o = ParseOptions(4, separate, jobs);
  EXPECT_EQ(o.extra.at("--jobs"), "4");
  EXPECT_EQ(o.extra.at("--autoplay"), "");
  const char* inlined[] = {"sb", "--jobs=3"};
  EXPECT_EQ(ParseOptions(2, inlined, jobs).extra.at("--jobs"), "3");
  const char* missing[] = {"sb", "--jobs"};
  // An option declared with a value name cannot be the last word without a value.
  EXPECT_THROW(ParseOptions(2, missing, jobs), std::invalid_argument);
}

// A bound that is no number of frames ("inf", "1e300" has no long) or an empty name is refused
// with the option's name, never converted or quietly replaced by the default.
TEST(Options, RefusesBoundsNoRunHasAndEmptyNames) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--frames", "inf"}, "--frames"},
      {{"--frames", "1e300"}, "--frames"},
      {{"--frames=-1"}, "--frames"},
      {{"--frames", "2.5"}, "--frames"},
      {{"--frames", "nan"}, "--frames"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--input", ""}, "--input"},
      {{"--scene", ""}, "--scene"},
      {{"--assets", ""}, "--assets"},
      {{"--language", "Klingon"}, "--language: unknown language 'Klingon'"},
  };
  for (const auto& [args, option] : cases) {
    // The program name goes first because parsing starts at the word after it.
    std::vector<const char*> argv = {"sb"};
    argv.insert(argv.end(), args.begin(), args.end());
    try {
      (void)ParseOptions(static_cast<int>(argv.size()), argv.data());
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const std::invalid_argument& e) {
      // Finding the option at position 0 means the message begins with it. The last case gives a
      // longer beginning, so it also checks that the unknown language is quoted.
      EXPECT_EQ(std::string(e.what()).rfind(option, 0), 0u) << e.what();
    }
  }
  // Exponent notation is fine as long as it gives a whole number in range, and zero seconds is a
  // valid bound.
  const char* large[] = {"sb", "--frames", "1e9", "--seconds", "0"};
  Options o = ParseOptions(5, large);
  EXPECT_EQ(*o.frames, 1000000000L);
  EXPECT_EQ(*o.seconds, 0);
}

// The territory matters for Chinese, where zh_CN gives the simplified form and plain zh the
// general one. An encoding suffix is ignored, and a locale that names no known language gives
// Unknown, not a default.
TEST(Application, SystemLanguageFromLocale) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  for (Case c : {Case{"tr_TR.UTF-8", SystemLanguage::Turkish}, Case{"de_DE", SystemLanguage::German},
                 Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, Case{"zh", SystemLanguage::Chinese},
                 Case{"pt_BR", SystemLanguage::Portuguese}, Case{"C", SystemLanguage::Unknown},
                 Case{"xx_YY", SystemLanguage::Unknown}})
    EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
  // Pins the number behind the name, so reordering the enumeration fails here.
  EXPECT_EQ(static_cast<int>(SystemLanguage::Turkish), 37);
  EXPECT_EQ(LanguageFromName("Hindi"), SystemLanguage::Hindi);
}

// The system language every game on the engine gets from the backend CreateBackend makes:
// --language when given, else the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, English when that names no language.
TEST(Application, TheSystemLanguageIsTheCommandLinesElseTheLocalesInTheirOrder) {
  // For the three variables null means unset and "" means set but empty; the two must lead to the
  // same result. A null option leaves --language off the command line.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* option;  // --language
    SystemLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, SystemLanguage::English},
      {nullptr, nullptr, "tr_TR.UTF-8", nullptr, SystemLanguage::Turkish},
      {nullptr, "de_DE.UTF-8", "tr_TR.UTF-8", nullptr, SystemLanguage::German},
      {"ru_RU.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8", nullptr, SystemLanguage::Russian},
      {"", "", "ja_JP", nullptr, SystemLanguage::Japanese},       // an empty variable is unset
      {"C", "de_DE", nullptr, nullptr, SystemLanguage::English},  // C rules: no language, not the next one
      {nullptr, nullptr, "xx_YY.UTF-8", nullptr, SystemLanguage::English},
      {"ru_RU.UTF-8", nullptr, nullptr, "Turkish", SystemLanguage::Turkish},
      {nullptr, nullptr, nullptr, "ChineseSimplified", SystemLanguage::ChineseSimplified},
  };
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Copies the texts, because a pointer from getenv may no longer be valid after setenv. The
  // optional keeps an unset variable apart from an empty one, so each can be restored as it was.
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* v = std::getenv(name);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
  }
  auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    std::vector<const char*> argv = {"game", "--headless"};
    if (c.option) argv.insert(argv.end(), {"--language", c.option});
    const Options options = ParseOptions(static_cast<int>(argv.size()), argv.data());
    Engine engine(EngineConfig{});
    // No case expects Unknown, so a language that SetBackend fails to pass on cannot go unnoticed.
    engine.App().systemLanguage = SystemLanguage::Unknown;
    std::unique_ptr<Backend> backend = CreateBackend(options);
    engine.SetBackend(backend.get());
    EXPECT_EQ(engine.App().systemLanguage, c.expected)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)") << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)") << " --language " << (c.option ? c.option : "(none)");
    // The backend is declared after the engine and so destroyed before it. Detaching it here keeps
    // the engine from holding a dead pointer during its own destruction.
    engine.SetBackend(nullptr);
  }
  // Follows the order of names, in which the values were saved. A failed EXPECT does not leave the
  // loop above, so the environment is restored then too.
  for (std::size_t i = 0; i < saved.size(); ++i) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

// With openUrlsForReal left alone no program starts, and the list keeps the text exactly as given,
// blanks and semicolons included.
TEST(Application, HeadlessUrlOpeningOnlyRecords) {
  Application app;
  app.OpenURL("https://example.org/a b;rm -rf /");
  ASSERT_EQ(app.openedUrls.size(), 1u);
  EXPECT_EQ(app.openedUrls[0], "https://example.org/a b;rm -rf /");
}

TEST(Application, OnlyWebAndMailUrlsAreOpenedAndTheRestAreRefusedWithAWarning) {
  const std::string opened[] = {"https://example.org/a b;rm -rf /", "HTTP://example.org", "http://127.0.0.1:8080/x",
                                "mailto:someone@example.org", "MailTo:someone@example.org?subject=hi"};
  // Containing a web address is not enough: the text must begin with an allowed scheme, have both
  // slashes and a host for the web or an address for mail, and hold no line break.
  const std::string refused[] = {"-n",
                                 "--help",
                                 "--version https://example.org",
                                 "file:///etc/passwd",
                                 "javascript:alert(1)",
                                 "ftp://example.org/",
                                 "market://details?id=x",
                                 "example.org",
                                 "http:/example.org",
                                 "https:///etc/passwd",
                                 "mailto:",
                                 "",
                                 "https://example.org/\nrm -rf /"};
  Application app;
  LogCapture log;
  for (const std::string& url : opened) {
    EXPECT_TRUE(IsOpenableUrl(url)) << url;
    app.OpenURL(url);
  }
  // The accepted URLs must log nothing, which also shows that the warnings below come from the
  // refused ones.
  EXPECT_TRUE(log.Lines().empty());
  for (const std::string& url : refused) {
    EXPECT_FALSE(IsOpenableUrl(url)) << url;
    // Cleared for each URL, so the single line checked next belongs to this one.
    log.Clear();
    app.OpenURL(url);
    ASSERT_EQ(log.Lines().size(), 1u) << url;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("only http, https and mailto URLs are opened"), std::string::npos);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << "one line, whatever the URL holds";
  }
  // The refused URLs left no entry, and the accepted ones keep their order and spelling.
  EXPECT_EQ(app.openedUrls, std::vector<std::string>(std::begin(opened), std::end(opened)));
}

// A stand-in for the desktop's opener: it writes down its process id and its arguments, one a
// line, beside itself, and ends.
class UrlOpenerTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    opener = assets / "opener";
    // Each file is written under a temporary name and then renamed, so it appears only when
    // complete. The process id comes first, so once .args exists .pid can be read as well.
    enginetest::WriteFile(opener,
                          "#!/bin/sh\n"
                          "echo $$ > \"$0.pid.tmp\" && mv \"$0.pid.tmp\" \"$0.pid\"\n"
                          "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    // A file written through a stream is not executable, and the opener has to be started as a
    // program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }
  std::string Read(const std::string& suffix) {
    std::ifstream in(opener.string() + suffix);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs frames, in real time too (the opener is a process of its own), until `done`.
  bool FramesUntil(const std::function<bool()>& done) {
    // Gives up after 2000 rounds of at least 5 ms, about 10 seconds. The condition is tested
    // before each frame, so one that already holds runs no frame, and once more after the last.
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  std::filesystem::path opener;
};

TEST_F(UrlOpenerTest, TheOpenerGetsTheUrlAsItsOneArgumentAndIsCollectedOnALaterFrame) {
  Start();
  Application& app = engine->App();
  app.openUrlsForReal = true;
  app.urlOpener = opener.string();
  app.OpenURL("-n");  // refused: nothing is started
  EXPECT_EQ(app.RunningUrlOpeners(), 0u);
  // The blank, the ampersand and the $(...) would each be changed or split by a shell. The script
  // prints one line per argument, so the URL followed by a single line break proves that it
  // arrived whole and alone.
  const std::string url = "https://example.org/?q=a b&r=$(reboot)";
  app.OpenURL(url);
  EXPECT_EQ(app.RunningUrlOpeners(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return std::filesystem::exists(opener.string() + ".args"); }));
  EXPECT_EQ(Read(".args"), url + "\n");
  const pid_t pid = std::stoi(Read(".pid"));
  ASSERT_TRUE(FramesUntil([&] { return app.RunningUrlOpeners() == 0; })) << "the frames collect the opener";
  // Signal 0 sends nothing and only asks whether the process exists. A process that has ended but
  // was not waited for still counts as existing, so ESRCH shows that it was really collected.
  EXPECT_EQ(kill(pid, 0), -1) << "the opener is gone, not left a zombie";
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace

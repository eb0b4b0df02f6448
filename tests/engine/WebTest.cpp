// Asset bundles against hostile archives (built here byte by byte), how audio requests turn
// paths into URLs and file URLs back into paths, and how an answered transfer ends (what the
// native and the browser transports share).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "WebWorker.h"
#include "engine/web/AssetBundle.h"
#include "engine/web/WebRequest.h"

#if defined(__SANITIZE_ADDRESS__)
#define SB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SB_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
using namespace engine;

constexpr std::uint64_t kMiB = 1ull << 20;

// [SECTION] Archives written by hand, so that their headers can say what they like

struct ZipEntry {
  std::string name;
  std::string data;           // as it lies in the archive (deflated when method is 8)
  std::uint64_t claimed = 0;  // the unpacked size both headers give
  std::uint32_t crc = 0;      // the checksum both headers give
  std::uint16_t method = 8;   // 0 stored, 8 deflated
};

std::vector<std::uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
  std::string zip, central;
  auto u16 = [](std::string& out, std::uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  auto u32 = [&](std::string& out, std::uint32_t v) { u16(out, v & 0xFFFF), u16(out, v >> 16); };
  for (const ZipEntry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(zip.size()), packed = static_cast<std::uint32_t>(e.data.size());
    const auto unpacked = static_cast<std::uint32_t>(e.claimed), nameLen = static_cast<std::uint32_t>(e.name.size());
    u32(zip, 0x04034b50), u16(zip, 20), u16(zip, 0), u16(zip, e.method), u16(zip, 0), u16(zip, 0);
    u32(zip, e.crc), u32(zip, packed), u32(zip, unpacked), u16(zip, nameLen), u16(zip, 0);
    zip += e.name + e.data;
    u32(central, 0x02014b50), u16(central, 20), u16(central, 20), u16(central, 0), u16(central, e.method);
    u16(central, 0), u16(central, 0), u32(central, e.crc), u32(central, packed), u32(central, unpacked);
    u16(central, nameLen), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0), u32(central, 0);
    u32(central, offset);
    central += e.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(zip.size());
  zip += central;
  auto count = static_cast<std::uint32_t>(entries.size());
  if (count > 0xFFFF) {  // the Zip64 end record and its locator carry the count
    auto u64 = [&](std::string& out, std::uint64_t v) { u32(out, v & 0xFFFFFFFF), u32(out, v >> 32); };
    const std::uint64_t end64 = zip.size();
    u32(zip, 0x06064b50), u64(zip, 44), u16(zip, 45), u16(zip, 45), u32(zip, 0), u32(zip, 0);
    u64(zip, count), u64(zip, count), u64(zip, central.size()), u64(zip, centralOffset);
    u32(zip, 0x07064b50), u32(zip, 0), u64(zip, end64), u32(zip, 1);
    count = 0xFFFF;
  }
  u32(zip, 0x06054b50), u16(zip, 0), u16(zip, 0), u16(zip, count), u16(zip, count);
  u32(zip, static_cast<std::uint32_t>(central.size())), u32(zip, centralOffset), u16(zip, 0);
  return {zip.begin(), zip.end()};
}

// Raw deflate of `count` bytes of `text` repeated (zeros when empty), fed a megabyte at a time.
std::string Deflate(std::uint64_t count, const std::string& text = "") {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, text.empty() ? Z_RLE : Z_DEFAULT_STRATEGY), Z_OK);
  std::string block = text.empty() ? std::string(kMiB, '\0') : text;
  std::string out;
  std::vector<unsigned char> buf(1 << 16);
  for (std::uint64_t left = count;;) {
    const auto n = static_cast<uInt>(std::min<std::uint64_t>(left, block.size()));
    left -= n;
    z.next_in = reinterpret_cast<Bytef*>(block.data());
    z.avail_in = n;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    do {
      z.next_out = buf.data();
      z.avail_out = static_cast<uInt>(buf.size());
      rc = deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

std::uint32_t CrcOfZeros(std::uint64_t count) {
  static const std::string block(kMiB, '\0');
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint64_t left = count; left > 0;) {
    const auto n = static_cast<uInt>(std::min<std::uint64_t>(left, block.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), n);
    left -= n;
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint32_t Crc(const std::string& text) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// An honest entry of `count` zero bytes: the shape of a zip bomb's parts.
ZipEntry Zeros(std::string name, std::uint64_t count) {
  return {std::move(name), Deflate(count), count, CrcOfZeros(count)};
}

ZipEntry Text(std::string name, const std::string& text, std::uint16_t method = 8) {
  return {std::move(name), method == 8 ? Deflate(text.size(), text) : text, text.size(), Crc(text), method};
}

// [SECTION] Memory-bounded runs

// Runs `work` in a child process whose address space may grow only `headroom` bytes past what it
// starts with, so that code taking memory by what a header claims fails there (reported as
// "out of memory") instead of taking the machine's. AddressSanitizer needs a huge address space
// for its shadow memory: under it the child runs without the limit, and only the answer is checked.
std::string RunInBoundedMemory(std::uint64_t headroom, const std::function<std::string()>& work) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
#ifndef SB_ADDRESS_SANITIZER
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
#else
    (void)headroom;
#endif
    std::string answer;
    try {
      answer = work();
    } catch (const std::bad_alloc&) {
      answer = "out of memory";
    } catch (const std::exception& e) {
      answer = std::string("threw: ") + e.what();
    }
    if (write(out[1], answer.data(), answer.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string answer;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    answer += " (the child died: status " + std::to_string(status) + ")";
  return answer;
}

// Enough for one bundle at its limits plus the slack of growing buffers, far less than the
// gigabytes the hostile archives below claim or unpack to.
constexpr std::uint64_t kHeadroom = AssetBundle::kMaxBundleBytes + AssetBundle::kMaxBundleBytes / 2;

std::string Open(const std::vector<std::uint8_t>& zip) {
  std::string error;
  auto bundle = AssetBundle::FromZip("hostile", zip, error);
  return bundle ? "loaded" : "refused: " + error;
}

// [SECTION] Bundles

TEST(AssetBundle, HostileArchivesAreRefusedWithoutTakingTheMemoryTheyClaim) {
  const std::string tenBytes = "0123456789";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> zip;
    std::string says;  // a part of the refusal
  };
  std::vector<Case> cases;
  // About a hundred bytes whose headers claim an entry of 500 MiB.
  cases.push_back({"a tiny archive claiming 500 MiB", WriteZip({{"big.bin", Deflate(1, "x"), 500 * kMiB, Crc("x")}}),
                   "entry big.bin unpacks to 500 MiB, more than the 64 MiB"});
  // A zip bomb: forty honest entries of 60 MiB of zeros each, under 3 MB in all.
  {
    const ZipEntry part = Zeros("part", 60 * kMiB);
    std::vector<ZipEntry> parts;
    for (int i = 0; i < 40; ++i) parts.push_back({"part" + std::to_string(i), part.data, part.claimed, part.crc});
    cases.push_back({"forty entries of 60 MiB of zeros", WriteZip(parts), "more than the 256 MiB a bundle may hold"});
  }
  cases.push_back({"one honest entry of 100 MiB", WriteZip({Zeros("huge.bin", 100 * kMiB)}),
                   "entry huge.bin unpacks to 100 MiB, more than the 64 MiB"});
  cases.push_back({"an entry claiming 1 KiB that inflates to 50 MiB",
                   WriteZip({{"small.bin", Deflate(50 * kMiB), 1024, CrcOfZeros(1024)}}),
                   "entry small.bin is damaged: it holds more than the 1024 bytes"});
  cases.push_back({"an entry claiming 48 MiB that holds ten bytes",
                   WriteZip({{"short.bin", Deflate(10, tenBytes), 48 * kMiB, Crc(tenBytes)}}), "short.bin"});
  ASSERT_LT(cases[0].zip.size(), 128u);
  ASSERT_LT(cases[1].zip.size(), 4 * kMiB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = RunInBoundedMemory(kHeadroom, [&] { return Open(c.zip); });
    EXPECT_TRUE(answer.starts_with("refused: ")) << answer;
    EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
  }
}

// Reading an archive's list of entries costs memory per entry: an archive listing more than a
// bundle may hold is refused from its end records, before the list is read, in little memory.
TEST(AssetBundle, AnArchiveListingTooManyEntriesIsRefusedBeforeItsListIsRead) {
  auto empties = [](std::size_t count, std::size_t nameLength) {
    std::vector<ZipEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
      entries[i].name = std::to_string(i);
      entries[i].name.resize(std::max(nameLength, entries[i].name.size()), '_');
      entries[i].method = 0;
      entries[i].crc = Crc("");
    }
    return entries;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> zip;
    std::string answer;
  };
  const Case cases[] = {
      {"a million empty entries", WriteZip(empties(1000000, 0)),
       "refused: the archive lists 1000000 entries, more than the 10000 a bundle may hold"},
      {"a hundred entries with names of 60000 characters", WriteZip(empties(100, 60000)),
       "refused: the archive's list of entries takes 5 MiB, more than the 4 MiB a bundle may have"},
      {"as many empty entries as a bundle may hold", WriteZip(empties(AssetBundle::kMaxEntries, 0)), "loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The archive is in memory already; reading a million entries' list would take hundreds of MiB.
    EXPECT_EQ(RunInBoundedMemory(32 * kMiB, [&] { return Open(c.zip); }), c.answer);
  }
}

TEST(AssetBundle, ABundleAtItsLimitsLoadsAndTakingEveryAssetOutCopiesNothing) {
  // Four entries of the largest size, together exactly the largest bundle: held twice (once by
  // the bundle, once by the assets taken out) they would not fit in the child's memory.
  const ZipEntry part = Zeros("part", AssetBundle::kMaxEntryBytes);
  std::vector<ZipEntry> parts;
  for (int i = 0; i < 4; ++i) parts.push_back({"part" + std::to_string(i), part.data, part.claimed, part.crc});
  const auto zip = WriteZip(parts);
  ASSERT_EQ(4 * AssetBundle::kMaxEntryBytes, AssetBundle::kMaxBundleBytes);
  std::string answer = RunInBoundedMemory(kHeadroom, [&]() -> std::string {
    std::string error;
    auto bundle = AssetBundle::FromZip("full", zip, error);
    if (!bundle) return "refused: " + error;
    std::vector<std::shared_ptr<BundleAsset>> taken;
    for (const std::string& name : bundle->AssetNames()) taken.push_back(bundle->LoadAsset(name));
    std::uint64_t bytes = 0;
    for (const auto& asset : taken) bytes += asset->Bytes().size();
    return "loaded " + std::to_string(taken.size()) + " assets, " + std::to_string(bytes >> 20) + " MiB";
  });
  EXPECT_EQ(answer, "loaded 4 assets, 256 MiB");

  auto oneTooMany = parts;
  oneTooMany.push_back(Text("one.more", "x"));
  EXPECT_EQ(Open(WriteZip(oneTooMany)), "refused: the archive unpacks to more than the 256 MiB a bundle may hold");
}

TEST(AssetBundle, AssetsShareTheUnpackedBytesAndOutliveTheBundleUnlessDestroyedWithIt) {
  const auto zip = WriteZip(
      {Text("config.txt", "speed=3", 0), Text("maps/one.json", std::string(5000, '{')), {"maps/", "", 0, 0, 0}});
  std::string error;
  auto bundle = AssetBundle::FromZip("level", zip, error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"config.txt", "maps/one.json"})) << "folders are no assets";
  auto config = bundle->LoadAsset("config.txt");
  auto map = bundle->LoadAsset("maps/one.json");
  EXPECT_EQ(bundle->LoadAsset("config.txt"), config) << "one object per entry";
  EXPECT_EQ(config->Text(), "speed=3");
  EXPECT_EQ(map->Bytes().size(), 5000u);
  EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);

  bundle->Unload(false);
  EXPECT_FALSE(bundle->Loaded());
  EXPECT_EQ(bundle->LoadAsset("config.txt"), nullptr);
  EXPECT_TRUE(config->Alive());
  EXPECT_EQ(config->Text(), "speed=3") << "the asset keeps its share of the bytes";

  auto again = AssetBundle::FromZip("level", zip, error);
  auto destroyed = again->LoadAsset("maps/one.json");
  again->Unload(true);
  EXPECT_FALSE(destroyed->Alive());
  EXPECT_TRUE(destroyed->Bytes().empty());
}

TEST(AssetBundle, BytesThatAreNoArchiveOrADamagedEntryAreRefused) {
  auto damaged = WriteZip({Text("a.txt", "hello")});
  damaged[30 + 5] ^= 0xFF;  // first byte of a.txt's deflated data
  std::vector<std::uint8_t> wrongCrc = WriteZip({{"a.txt", Deflate(5, "hello"), 5, Crc("hellO")}});
  for (const auto& zip :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'P', 'K', 3, 4, 0}, damaged, wrongCrc}) {
    std::string answer = Open(zip);
    EXPECT_TRUE(answer.starts_with("refused: ")) << answer;
  }
}

// [SECTION] Audio requests: paths and URLs

TEST(WebRequest, AudioPathsBecomeAbsoluteFileUrlsAndOnlyALeadingSchemeMakesAUrl) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string given, url;
  };
  const Case cases[] = {
      {"/srv/a b/c.ogg", "file:///srv/a%20b/c.ogg"},
      {"sounds/beep.wav", FileUrl(cwd + "/sounds/beep.wav")},
      {"./assets/../sounds/beep.wav", FileUrl(cwd + "/sounds/beep.wav")},
      {"assets/StreamingAssets/http://example.org/x.wav",
       FileUrl(cwd + "/assets/StreamingAssets/http:/example.org/x.wav")},
      {"https://example.org/x.ogg", "https://example.org/x.ogg"},
      {"FILE:///srv/x.ogg", "FILE:///srv/x.ogg"},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::GetAudioClip(c.given, AudioType::Unknown);
    EXPECT_EQ(request->Url(), c.url) << c.given;
  }
  EXPECT_EQ(FileUrl(cwd + "/sounds/beep.wav").rfind("file:///", 0), 0u);
  EXPECT_FALSE(StartsWithScheme("sounds/http://x"));
  EXPECT_FALSE(StartsWithScheme("://x"));
  EXPECT_TRUE(StartsWithScheme("svn+ssh://x"));
}

// [SECTION] File URLs back to paths (the browser build reads them from the module's files)

TEST(WebRequest, FileUrlsGiveBackThePathTheyWereMadeFrom) {
  for (const std::string path :
       {"/srv/a b/c.ogg", "/assets/sounds/hit.wav", "/x/100%/y#z?w",
        "/\xc3\xa7\xc4\xb1k\xc4\xb1\xc5\x9f/\xd0\xb7\xd0\xb2\xd1\x83\xd0\xba.wav", "/a+b/~c/.d"}) {
    const std::string url = FileUrl(path);
    EXPECT_EQ(detail::PathFromFileUrl(url), path) << url;
  }
  struct Case {
    std::string url;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"FILE:///srv/x.ogg", "/srv/x.ogg"},
      {"file://localhost/srv/x.ogg", "/srv/x.ogg"},
      {"file://LocalHost/srv/%41", "/srv/A"},
      {"file://example.org/srv/x.ogg", std::nullopt},  // another machine's file
      {"file:///srv/%4", std::nullopt},
      {"file:///srv/%zz", std::nullopt},
      {"file:///srv/a%00.ogg", std::nullopt},  // a NUL would cut the path short
      {"file://", std::nullopt},
      {"https://example.org/x.ogg", std::nullopt},
      {"/srv/x.ogg", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::PathFromFileUrl(c.url), c.path) << c.url;
}

// [SECTION] Answered transfers: the same ending on either transport

std::string Wav() {
  std::string fmt(16, '\0');
  fmt[0] = 1, fmt[2] = 1;                                 // PCM, mono
  fmt[4] = char(0x44), fmt[5] = char(0xAC);               // 44100 Hz
  fmt[8] = char(0x88), fmt[9] = char(0x58), fmt[10] = 1;  // 88200 bytes a second
  fmt[12] = 2, fmt[14] = 16;
  std::string data(8820, '\0');  // a tenth of a second
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  };
  return "RIFF" + u32(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" + "fmt " + u32(16) +
         fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

TEST(WebRequest, AnAnsweredTransferEndsByItsStatusThenByItsContent) {
  const std::vector<std::uint8_t> zip = WriteZip({Text("levels/a.json", "{\"a\": 1}"), Text("b.txt", "bee", 0)});
  const std::string wav = Wav();
  struct Case {
    const char* what;
    WebRequest::Kind kind;
    AudioType audio;
    long status;
    std::vector<std::uint8_t> body;
    WebResult result;
    std::string error;  // a part of it
  };
  const std::vector<std::uint8_t> text{'h', 'i'};
  const std::vector<std::uint8_t> wavBytes(wav.begin(), wav.end());
  const Case cases[] = {
      {"bytes", WebRequest::Kind::Bytes, AudioType::Unknown, 200, text, WebResult::Success, ""},
      {"not modified is no error", WebRequest::Kind::Bytes, AudioType::Unknown, 304, text, WebResult::Success, ""},
      {"a file has no status", WebRequest::Kind::Bytes, AudioType::Unknown, 0, text, WebResult::Success, ""},
      {"the error page is not the content", WebRequest::Kind::Bytes, AudioType::Unknown, 404, text,
       WebResult::ProtocolError, "HTTP/404"},
      {"a bundle", WebRequest::Kind::AssetBundle, AudioType::Unknown, 200, zip, WebResult::Success, ""},
      {"a bundle behind a server error", WebRequest::Kind::AssetBundle, AudioType::Unknown, 500, zip,
       WebResult::ProtocolError, "HTTP/500"},
      {"no archive", WebRequest::Kind::AssetBundle, AudioType::Unknown, 200, text, WebResult::DataProcessingError, ""},
      {"a clip from a file", WebRequest::Kind::AudioClip, AudioType::Wav, 0, wavBytes, WebResult::Success, ""},
      {"a clip of the content's own type", WebRequest::Kind::AudioClip, AudioType::Unknown, 200, wavBytes,
       WebResult::Success, ""},
      {"a clip of another type", WebRequest::Kind::AudioClip, AudioType::OggVorbis, 200, wavBytes,
       WebResult::DataProcessingError, "OggVorbis"},
  };
  for (const Case& c : cases) {
    detail::WebJob job;
    job.url = "https://example.org/x";
    job.kind = c.kind;
    job.audioType = c.audio;
    job.body = c.body;
    detail::CompleteJob(job, c.status);
    EXPECT_TRUE(job.finished.load()) << c.what;
    EXPECT_EQ(job.result, c.result) << c.what << ": " << job.error;
    EXPECT_EQ(job.responseCode, c.status) << c.what;
    EXPECT_NE(job.error.find(c.error), std::string::npos) << c.what << ": " << job.error;
    const bool ok = c.result == WebResult::Success;
    EXPECT_EQ(job.error.empty(), ok) << c.what;
    EXPECT_EQ(job.bundle != nullptr, ok && c.kind == WebRequest::Kind::AssetBundle) << c.what;
    EXPECT_EQ(job.clip != nullptr, ok && c.kind == WebRequest::Kind::AudioClip) << c.what;
    if (ok && c.kind == WebRequest::Kind::Bytes) {
      EXPECT_EQ(job.body, c.body) << c.what;
    }
    if (ok && c.kind == WebRequest::Kind::AssetBundle) {
      EXPECT_TRUE(job.body.empty()) << "the archive is freed once unpacked";
      EXPECT_TRUE(job.bundle->Contains("levels/a.json")) << c.what;
    }
    if (ok && c.kind == WebRequest::Kind::AudioClip) {
      EXPECT_NEAR(job.clip->LengthSeconds(), 0.1, 1e-9) << c.what;
    }
  }
}

}  // namespace

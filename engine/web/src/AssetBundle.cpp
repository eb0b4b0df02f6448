#include "engine/web/AssetBundle.h"

#include "ZipLibrary.h"

#include <algorithm>

#include "engine/Echo.h"

namespace engine {
namespace {

using detail::ZipLibrary;

// Entries are read this much at a time, whatever size their headers claim.
constexpr std::size_t kReadChunk = 64u << 10;

std::string ZipErrorText(const ZipLibrary& z, zip_error_t* error) {
  std::string text = z.errorStrerror(error);
  z.errorFini(error);
  return text;
}

// Whole MiB are rounded down: 1572864 bytes read "1 MiB", while 1048575 still reads "1048575
// bytes".
std::string Size(zip_uint64_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// Reads one entry whose header claims `claimed` bytes (already checked against the limits).
// The buffer grows with the bytes that really arrive, never past the claim, so an honest entry
// ends in a buffer of its own size and a lying one costs no more than what it holds.
bool ReadEntry(const ZipLibrary& z, zip_file_t* file, const std::string& entry, zip_uint64_t claimed, std::vector<std::uint8_t>& scratch,
               std::vector<std::uint8_t>& out, std::string& error) {
  for (;;) {
    zip_int64_t n = z.fread(file, scratch.data(), scratch.size());
    if (n < 0) {
      error = "cannot read entry " + entry + ": " + z.fileStrerror(file);
      return false;
    }
    if (n == 0) break;
    const std::size_t got = static_cast<std::size_t>(n);
    if (out.size() + got > claimed) {
      error =
          "entry " + EchoText(entry) + " is damaged: it holds more than the " + Size(claimed) + " its header claims";
      return false;
    }
    if (out.size() + got > out.capacity())
      out.reserve(
          static_cast<std::size_t>(std::min<zip_uint64_t>(claimed, std::max(out.capacity() * 2, out.size() + got))));
    out.insert(out.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(got));
  }
  if (out.size() != claimed) {
    error = "entry " + EchoText(entry) + " is damaged: it holds " + Size(out.size()) + ", not the " + Size(claimed) +
            " its header claims";
    return false;
  }
  return true;
}

std::uint64_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

bool TooManyEntries(std::uint64_t entries, std::string& error) {
  error = "the archive lists " + std::to_string(entries) + " entries, more than the " +
          std::to_string(AssetBundle::kMaxEntries) + " a bundle may hold";
  return false;
}

// The counts an archive's end records give, read before the zip library reads its list of
// entries. Every end-record signature in the archive's tail is looked at (a comment may hold one
// that a reader could take for the real one), and its Zip64 record when it points to one.
bool CheckCentralDirectory(const std::vector<std::uint8_t>& zip, std::string& error) {
  constexpr std::size_t kEndRecord = 22, kMaxComment = 0xFFFF, kZip64Locator = 20, kZip64End = 56;
  if (zip.size() < kEndRecord) return true;  // no end record: the zip library says what is wrong
  const std::size_t last = zip.size() - kEndRecord;
  const std::size_t first = last > kMaxComment ? last - kMaxComment : 0;
  for (std::size_t at = last + 1; at-- > first;) {
    if (Little(zip, at, 4) != 0x06054b50) continue;
    // All ones in a field means "see the Zip64 record".
    auto unless = [](std::uint64_t v, std::uint64_t allOnes) { return v == allOnes ? 0 : v; };
    std::uint64_t entries = std::max(unless(Little(zip, at + 8, 2), 0xFFFF), unless(Little(zip, at + 10, 2), 0xFFFF));
    std::uint64_t bytes = unless(Little(zip, at + 12, 4), 0xFFFFFFFF);
    if (at >= kZip64Locator && Little(zip, at - kZip64Locator, 4) == 0x07064b50) {
      const std::uint64_t end64 = Little(zip, at - kZip64Locator + 8, 8);
      if (end64 <= zip.size() - kZip64End && Little(zip, static_cast<std::size_t>(end64), 4) == 0x06064b50) {
        const auto e = static_cast<std::size_t>(end64);
        entries = std::max({entries, Little(zip, e + 24, 8), Little(zip, e + 32, 8)});
        bytes = std::max(bytes, Little(zip, e + 40, 8));
      }
    }
    if (entries > AssetBundle::kMaxEntries) return TooManyEntries(entries, error);
    if (bytes > AssetBundle::kMaxCentralDirectoryBytes) {
      error = "the archive's list of entries takes " + Size(bytes) + ", more than the " +
              Size(AssetBundle::kMaxCentralDirectoryBytes) + " a bundle may have";
      return false;
    }
  }
  return true;
}

struct Entry {
  zip_uint64_t index;
  std::string name;
  // The unpacked size from the entry's header, which ReadEntry later holds the data to.
  zip_uint64_t claimed;
};

// The file entries and what they claim, refused at once when the claims pass the limits.
bool ListEntries(const ZipLibrary& z, zip_t* archive, std::vector<Entry>& entries, std::string& error) {
  zip_int64_t count = z.getNumEntries(archive, 0);
  if (count < 0) {
    error = std::string("unreadable archive: ") + z.strerror(archive);
    return false;
  }
  if (static_cast<zip_uint64_t>(count) > AssetBundle::kMaxEntries)  // end records the check above did not see
    return TooManyEntries(static_cast<std::uint64_t>(count), error);
  zip_uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    z.statInit(&st);
    if (z.statIndex(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      error = std::string("unreadable entry: ") + z.strerror(archive);
      return false;
    }
    std::string name = st.name;
    if (name.empty() || name.back() == '/') continue;  // folders carry no data
    if (!(st.valid & ZIP_STAT_SIZE)) {
      error = "entry " + EchoText(name) + " does not say its size";
      return false;
    }
    if (st.size > AssetBundle::kMaxEntryBytes) {
      error = "entry " + EchoText(name) + " unpacks to " + Size(st.size) + ", more than the " +
              Size(AssetBundle::kMaxEntryBytes) + " an entry may hold";
      return false;
    }
    total += st.size;
    if (total > AssetBundle::kMaxBundleBytes) {
      error = "the archive unpacks to more than the " + Size(AssetBundle::kMaxBundleBytes) + " a bundle may hold";
      return false;
    }
    entries.push_back({i, std::move(name), st.size});
  }
  return true;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromZip(std::string name, const std::vector<std::uint8_t>& zip,
                                                  std::string& error) {
  const ZipLibrary* library = detail::LoadZipLibrary(error);
  if (!library) return nullptr;
  const ZipLibrary& z = *library;
  zip_error_t zerr;
  z.errorInit(&zerr);
  if (zip.empty()) {
    error = "empty download, not a zip archive";
    return nullptr;
  }
  if (!CheckCentralDirectory(zip, error)) return nullptr;
  zip_source_t* source = z.sourceBufferCreate(zip.data(), zip.size(), 0, &zerr);
  if (!source) {
    error = ZipErrorText(z, &zerr);
    return nullptr;
  }
  zip_t* archive = z.openFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!archive) {
    z.sourceFree(source);
    error = "not a zip archive: " + ZipErrorText(z, &zerr);
    return nullptr;
  }
  z.errorFini(&zerr);

  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  std::vector<Entry> entries;
  bool ok = ListEntries(z, archive, entries, error);
  std::vector<std::uint8_t> scratch(ok && !entries.empty() ? kReadChunk : 0);
  for (std::size_t i = 0; ok && i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    zip_file_t* file = z.fopenIndex(archive, entry.index, 0);
    if (!file) {
      error = "cannot open entry " + EchoText(entry.name) + ": " + z.strerror(archive);
      ok = false;
      break;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    ok = ReadEntry(z, file, entry.name, entry.claimed, scratch, *bytes, error);
    z.fclose(file);
    if (!ok) break;
    if (!bundle->entries_.count(entry.name)) bundle->order_.push_back(entry.name);
    bundle->entries_[entry.name] = std::move(bytes);
  }
  z.discard(archive);  // also frees the source; the buffer stays the caller's
  if (!ok) return nullptr;
  return bundle;
}

std::vector<std::string> AssetBundle::AssetNames() const { return loaded_ ? order_ : std::vector<std::string>{}; }

bool AssetBundle::Contains(const std::string& asset) const { return loaded_ && entries_.count(asset) > 0; }

std::shared_ptr<BundleAsset> AssetBundle::LoadAsset(const std::string& asset) {
  if (!loaded_) return nullptr;
  // A second load of the same name returns the same object, so Unload has one object per name to
  // destroy.
  if (auto it = taken_.find(asset); it != taken_.end()) return it->second;
  auto it = entries_.find(asset);
  if (it == entries_.end()) return nullptr;
  auto made = std::make_shared<BundleAsset>(asset, it->second);  // shares the buffer
  taken_.emplace(asset, made);
  return made;
}

// With false, objects already taken are not destroyed: whoever holds one keeps it. With true,
// Destroy is called on each taken object before the maps let go of them.
void AssetBundle::Unload(bool unloadAllObjects) {
  if (unloadAllObjects)
    for (auto& [name, asset] : taken_) asset->Destroy();
  taken_.clear();
  entries_.clear();
  order_.clear();
  loaded_ = false;
}

}  // namespace engine

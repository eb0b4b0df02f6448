#include "engine/web/AssetBundle.h"

#include <zip.h>

namespace engine {
namespace {

// Entries larger than this are refused: a bundle is game content, not a disk image, and the
// size field of a hostile archive must not decide how much memory is taken.
constexpr zip_uint64_t kMaxEntryBytes = 512ull << 20;

std::string ZipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromZip(std::string name, const std::vector<std::uint8_t>& zip,
                                                  std::string& error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  if (zip.empty()) {
    error = "empty download, not a zip archive";
    return nullptr;
  }
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &zerr);
  if (!source) {
    error = ZipErrorText(&zerr);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!archive) {
    zip_source_free(source);
    error = "not a zip archive: " + ZipErrorText(&zerr);
    return nullptr;
  }
  zip_error_fini(&zerr);

  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  bool ok = true;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      error = std::string("unreadable entry: ") + zip_strerror(archive);
      ok = false;
      break;
    }
    std::string entry = st.name;
    if (entry.empty() || entry.back() == '/') continue;  // folders carry no data
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) {
      error = "entry " + entry + " is too large";
      ok = false;
      break;
    }
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) {
      error = "cannot open entry " + entry + ": " + zip_strerror(archive);
      ok = false;
      break;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.size));
    zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) {
      error = "cannot read entry " + entry;
      ok = false;
      break;
    }
    if (!bundle->entries_.count(entry)) bundle->order_.push_back(entry);
    bundle->entries_[entry] = std::move(bytes);
  }
  zip_discard(archive);  // also frees the source; the buffer stays the caller's
  if (!ok) return nullptr;
  return bundle;
}

std::vector<std::string> AssetBundle::AssetNames() const { return loaded_ ? order_ : std::vector<std::string>{}; }

bool AssetBundle::Contains(const std::string& asset) const { return loaded_ && entries_.count(asset) > 0; }

std::shared_ptr<BundleAsset> AssetBundle::LoadAsset(const std::string& asset) {
  if (!loaded_) return nullptr;
  if (auto it = taken_.find(asset); it != taken_.end()) return it->second;
  auto it = entries_.find(asset);
  if (it == entries_.end()) return nullptr;
  auto made = std::make_shared<BundleAsset>(asset, it->second);
  taken_.emplace(asset, made);
  return made;
}

void AssetBundle::Unload(bool unloadAllObjects) {
  if (unloadAllObjects)
    for (auto& [name, asset] : taken_) asset->Destroy();
  taken_.clear();
  entries_.clear();
  order_.clear();
  loaded_ = false;
}

}  // namespace engine

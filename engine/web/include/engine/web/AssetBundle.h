// Asset bundles: zip archives downloaded at run time and read with libzip. A bundle hands out
// its entries as assets; unloading it can also destroy the assets already taken out.
//
// An archive comes from outside, so nothing its headers say is taken on trust: the sizes they
// claim only decide whether it is refused at once, entries are read in chunks into buffers
// that grow with what really arrives, and reading stops at the limits below. Every entry is
// unpacked once, into one buffer that its asset shares: taking assets out copies nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One entry taken out of a bundle. Destroyed (empty, Alive() false) when its bundle is
// unloaded with unloadAllObjects.
class BundleAsset {
 public:
  // Unpacked bytes, shared between the bundle and its assets.
  using Buffer = std::shared_ptr<const std::vector<std::uint8_t>>;
  // An asset over an unpacked entry.
  BundleAsset(std::string name, Buffer bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  // The entry's path in the archive.
  const std::string& Name() const { return name_; }
  // The entry's bytes: the buffer the bundle unpacked, shared with it, not a copy.
  const std::vector<std::uint8_t>& Bytes() const {
    static const std::vector<std::uint8_t> none;
    return bytes_ ? *bytes_ : none;
  }
  std::string Text() const { return {Bytes().begin(), Bytes().end()}; }  // a copy, as text
  // False once destroyed by its bundle's Unload(true), or by Destroy.
  bool Alive() const { return alive_; }
  // Lets go of the buffer: it is freed once the bundle has let go of it too.
  void Destroy() {
    alive_ = false;
    bytes_.reset();
  }

 private:
  std::string name_;
  Buffer bytes_;
  bool alive_ = true;
};

// A zip archive's entries, unpacked once; use it on the main thread.
class AssetBundle {
 public:
  // What one bundle may unpack to. A bundle is game content (scenes, sounds, textures): these
  // are far above what one holds and far below what a phone can spare. Without them a few
  // megabytes of deflated zeros unpack to gigabytes.
  static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;    // one entry, unpacked
  static constexpr std::uint64_t kMaxBundleBytes = 256ull << 20;  // all entries together, unpacked
  // What its list of entries may hold, checked before anything of the archive is read: reading
  // the list costs a few hundred bytes of memory per entry, so an archive of millions of empty
  // entries (well under the download limit) would otherwise take gigabytes before any entry is
  // looked at.
  static constexpr std::uint64_t kMaxEntries = 10000;
  // The most bytes the archive's list of entries may take, checked from its end records.
  static constexpr std::uint64_t kMaxCentralDirectoryBytes = 4ull << 20;

  // Reads a zip archive held in memory. Null, with `error` set, when the bytes are not a
  // readable zip archive, an entry is damaged, or the contents pass the limits above.
  static std::shared_ptr<AssetBundle> FromZip(std::string name, const std::vector<std::uint8_t>& zip,
                                              std::string& error);

  // The name it was read under (its URL or tag).
  const std::string& Name() const { return name_; }
  // False once unloaded.
  bool Loaded() const { return loaded_; }
  std::vector<std::string> AssetNames() const;  // file entries, in archive order
  // Whether the archive has the file entry `asset`.
  bool Contains(const std::string& asset) const;
  // The entry as an asset; the same object on every call. Null when missing or unloaded.
  std::shared_ptr<BundleAsset> LoadAsset(const std::string& asset);
  // Frees the archive's contents; with `unloadAllObjects` also destroys the assets taken out
  // (without it they keep their bytes).
  void Unload(bool unloadAllObjects);

 private:
  std::string name_;
  std::vector<std::string> order_;
  std::map<std::string, BundleAsset::Buffer> entries_;
  std::map<std::string, std::shared_ptr<BundleAsset>> taken_;
  bool loaded_ = true;
};

}  // namespace engine

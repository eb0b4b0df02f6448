// Asset bundles: zip archives downloaded at run time and read with libzip. A bundle hands out
// its entries as assets; unloading it can also destroy the assets already taken out.
#pragma once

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
  BundleAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  const std::string& Name() const { return name_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::string Text() const { return {bytes_.begin(), bytes_.end()}; }
  bool Alive() const { return alive_; }
  void Destroy() {
    alive_ = false;
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  bool alive_ = true;
};

class AssetBundle {
 public:
  // Reads a zip archive held in memory. Null, with `error` set, when the bytes are not a
  // readable zip archive.
  static std::shared_ptr<AssetBundle> FromZip(std::string name, const std::vector<std::uint8_t>& zip,
                                              std::string& error);

  const std::string& Name() const { return name_; }
  bool Loaded() const { return loaded_; }
  std::vector<std::string> AssetNames() const;  // file entries, in archive order
  bool Contains(const std::string& asset) const;
  // The entry as an asset; the same object on every call. Null when missing or unloaded.
  std::shared_ptr<BundleAsset> LoadAsset(const std::string& asset);
  // Frees the archive's contents; with `unloadAllObjects` also destroys the assets taken out.
  void Unload(bool unloadAllObjects);

 private:
  std::string name_;
  std::vector<std::string> order_;
  std::map<std::string, std::vector<std::uint8_t>> entries_;
  std::map<std::string, std::shared_ptr<BundleAsset>> taken_;
  bool loaded_ = true;
};

}  // namespace engine

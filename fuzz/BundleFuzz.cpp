// Asset bundles from any bytes: FromZip refuses what it cannot read (null and a reason) and
// never crashes; what it accepts hands out every listed entry, the same asset on every call,
// and unloads cleanly with or without destroying what was taken out.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/web/AssetBundle.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMuted(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> zip(data, data + size);
  std::string error;
  std::shared_ptr<engine::AssetBundle> bundle;
  fuzz::Expect(
      "AssetBundle::FromZip", [&] { bundle = engine::AssetBundle::FromZip("fuzz", zip, error); },
      [](const std::exception&) { return false; });
  if (!bundle) {
    if (error.empty()) fuzz::Finding("a refused bundle gives no reason");
    return 0;
  }
  std::vector<std::shared_ptr<engine::BundleAsset>> taken;
  std::uint64_t total = 0;
  for (const std::string& name : bundle->AssetNames()) {
    if (!bundle->Contains(name)) fuzz::Finding("a listed entry is not contained: " + name);
    auto asset = bundle->LoadAsset(name);
    if (!asset || asset != bundle->LoadAsset(name)) fuzz::Finding("an entry is not one asset: " + name);
    total += asset->Bytes().size();
    if (asset->Bytes().size() > engine::AssetBundle::kMaxEntryBytes) fuzz::Finding("an entry passed the limit");
    taken.push_back(std::move(asset));
  }
  if (total > engine::AssetBundle::kMaxBundleBytes) fuzz::Finding("the bundle passed its limit");
  const bool destroy = size % 2 == 0;
  bundle->Unload(destroy);
  for (const auto& asset : taken) {
    if (asset->Alive() == destroy) fuzz::Finding("an asset outlived or died with its bundle against the flag");
    if (bundle->LoadAsset(asset->Name())) fuzz::Finding("an unloaded bundle still hands out assets");
  }
  if (bundle->Loaded() || !bundle->AssetNames().empty()) fuzz::Finding("an unloaded bundle still lists entries");
  return 0;
}

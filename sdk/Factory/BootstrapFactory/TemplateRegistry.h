// Template classes a game ships. A template record in the resource folder "TarsaSDK" names its
// kind and a class the game registered:
//
//   Resources/TarsaSDK/MyPause.json:  {"kind": "PauseTemplate", "class": "SlowPause", ...}
//   tarsa::TemplateRegistry::Pause().Add("SlowPause", [](const engine::Record& r) {
//     return std::make_shared<SlowPause>(r); });
//
// Kinds: "PauseTemplate", "ProductsTemplate", "RewardsTemplate".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Resources.h"

namespace tarsa {

class BasePauseTemplate;
class BaseProductsTemplate;
class BaseRewardsTemplate;

template <class Base>
class TemplateClasses {
 public:
  using Make = std::function<std::shared_ptr<Base>(const engine::Record&)>;
  void Add(const std::string& className, Make make) { classes_[className] = std::move(make); }
  void Clear() { classes_.clear(); }
  // Builds the template a record names. Throws engine::DataError naming the file and the field
  // when the record names no class or one that was never registered.
  std::shared_ptr<Base> Build(const engine::Record& record) const {
    engine::RecordReader reader(record.data, record.file);
    std::string name = reader.Get<std::string>("class");
    auto it = classes_.find(name);
    if (it == classes_.end()) reader.Fail("class", "no template class '" + name + "' is registered");
    return it->second(record);
  }

 private:
  std::map<std::string, Make> classes_;
};

struct TemplateRegistry {
  static TemplateClasses<BasePauseTemplate>& Pause();
  static TemplateClasses<BaseProductsTemplate>& Products();
  static TemplateClasses<BaseRewardsTemplate>& Rewards();
};

}  // namespace tarsa

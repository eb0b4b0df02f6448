// IProductsTemplate: what the game's products do, by tag. The payments module consumes a
// purchase through it.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace tarsa {

// Tag to action; tags are compared exactly (case-sensitive, byte by byte).
using TemplateActions = std::map<std::string, std::function<void()>>;

class IProductsTemplate {
 public:
  virtual ~IProductsTemplate() = default;
  // The tag-to-action table. It is read afresh by every call, so a template may change it
  // between calls.
  virtual const TemplateActions& Actions() const = 0;
  // Runs the product's action. Throws std::out_of_range "There is no (" + tag + ") in products template."
  // when the table has no such tag; a failing action's error passes on to the caller.
  virtual void ConsumeProduct(const std::string& productTag) = 0;
};

}  // namespace tarsa

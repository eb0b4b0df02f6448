/*
 * Checks the three texts of a page's message, copies them into strings and passes them to the
 * engine, turning standard exceptions into returned error text.
 */
#include "web/PageMessage.h"

#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/Engine.h"

namespace game {
namespace {

std::string Checked(const char* what, PageText text) {
  if (text.size > kPageTextLimit)
    throw std::invalid_argument("SendMessage: the " + std::string(what) + " is " + std::to_string(text.size) +
                                " bytes, over the limit of " + std::to_string(kPageTextLimit) + " bytes (64 KiB)");
  // The size check comes first, so at most 65536 bytes are scanned; the caller has already ruled
  // out null bytes.
  if (const void* nul = std::memchr(text.bytes, '\0', text.size))
    throw std::invalid_argument("SendMessage: the " + std::string(what) + " has a NUL character at byte " +
                                std::to_string(static_cast<const char*>(nul) - text.bytes));
  return std::string(text.bytes, text.size);
}

}  // namespace

std::string DeliverPageMessage(engine::Engine* engine, PageText object, PageText operation, PageText value) {
  try {
    if (!object.bytes || !operation.bytes) throw std::invalid_argument("SendMessage needs an object name and an operation");
    const std::string objectName = Checked("object name", object);
    const std::string operationName = Checked("operation", operation);
    std::optional<std::string> argument;
    // A null pointer leaves the argument absent, while a non-null one with size 0 gives an empty
    // string.
    if (value.bytes) argument = Checked("value", value);
    if (!engine) throw std::logic_error("the game is not running");
    engine->SendMessage(objectName, operationName, argument);
  } catch (const std::exception& e) {
    // An empty what() would read as success, because "" is the success result.
    return *e.what() ? e.what() : "SendMessage failed";
  }
  return "";
}

}  // namespace game

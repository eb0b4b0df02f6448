#include "Modules/Common/SocialsWrapper.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

SocialsWrapper::SocialsWrapper(const std::shared_ptr<IEventAggregator>& bus, std::shared_ptr<IPrefs> prefsModule)
    : eventAggregator(bus), prefs(std::move(prefsModule)) {
  if (!bus) throw MissingObjectError("SocialsWrapper needs an event bus.");
  if (!prefs) throw MissingObjectError("SocialsWrapper needs the preferences module.");
}

SocialsWrapper::~SocialsWrapper() {
  // The bus may be destroyed before this object, in which case there is no subscription left to
  // remove.
  if (auto bus = eventAggregator.lock()) bus->Unsubscribe<SocialsPlatformEvent>(*this);
}

void SocialsWrapper::Start() {
  if (started) throw InvalidOperationError("SocialsWrapper.Start was already called.");
  started = true;
  if (auto bus = eventAggregator.lock()) bus->Subscribe<SocialsPlatformEvent>(shared_from_this());
}

// Publishes the message on the bus with this object as its source; if the bus no longer exists,
// the message is dropped.
void SocialsWrapper::Log(const std::string& message) {
  if (auto bus = eventAggregator.lock()) bus->Publish(LoggerSharedEvent::CreateMessage(this, message));
}

void SocialsWrapper::OnEvent(const SocialsPlatformEvent&) {}

void SocialsWrapper::ShareThisGame() {
  Log("ShareThisGame called.");
  if (!InsideEditor()) ShareThisGameExtern();
}

void SocialsWrapper::SuggestGames() {
  Log("SuggestGames called.");
  if (!InsideEditor()) SuggestGamesExtern();
}

void SocialsWrapper::RequestGameRating() {
  Log("RequestGameRating called.");
  if (!InsideEditor()) RequestGameRatingExtern();
}

std::int32_t SocialsWrapper::GetScore(const std::string& scoreTag, std::int32_t defaultValue) {
  // Reads the same key that SetScore writes in the editor; a tag with no stored score relies on
  // the given default.
  if (InsideEditor()) return prefs->GetInt(scoreTag, defaultValue);
  return GetScoreExtern(scoreTag, defaultValue);
}

void SocialsWrapper::SetScore(const std::string& scoreTag, std::int32_t scoreValue) {
  if (InsideEditor())
    prefs->SetInt(scoreTag, scoreValue, true);
  else
    SetScoreExtern(scoreTag, scoreValue);
}

void SocialsWrapper::InvokeLeaderboard(const std::string&) {
  Log("InvokeLeaderboard called.");
  if (!InsideEditor()) InvokeLeaderboardExtern("score");
}

void SocialsWrapper::GetScoreTable(const std::string& scoreTag, std::int32_t leadingPlayers, bool includePlayer,
                                   std::int32_t playersAround, ScoreTableResolve onResolve, Action onError) {
  Log("GetScoreTable called.");
  // Both callbacks are stored before the platform call, so a provider that answers during that
  // call already finds the new ones.
  onScoreTableResolve = std::move(onResolve);
  onScoreTableError = std::move(onError);
  if (!InsideEditor()) (void)GetScoreTableExtern(scoreTag, leadingPlayers, includePlayer, playersAround);
}

}  // namespace tarsa

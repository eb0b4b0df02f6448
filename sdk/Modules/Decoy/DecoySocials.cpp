/*
 * Keeps scores as integers in the preferences module and hands out a fresh score table on request.
 */
#include "Modules/Decoy/DecoySocials.h"

#include "Modules/Common/ScoreTable.h"

namespace tarsa {

std::shared_ptr<DecoySocials> DecoySocials::Create(const std::shared_ptr<IEventAggregator>& bus,
                                                   std::shared_ptr<IPrefs> prefsModule) {
  auto socials = std::make_shared<DecoySocials>(bus, std::move(prefsModule));
  // Objects built with the public constructor skip this step, so use Create to get a started
  // provider.
  socials->Start();
  return socials;
}

std::int32_t DecoySocials::GetScoreExtern(const std::string& scoreTag, std::int32_t defaultValue) {
  // The tag is the preferences key as it stands, here and in SetScoreExtern; the two must stay
  // alike.
  return prefs->GetInt(scoreTag, defaultValue);
}

void DecoySocials::SetScoreExtern(const std::string& scoreTag, std::int32_t scoreValue) {
  prefs->SetInt(scoreTag, scoreValue, true);
}

// All arguments are ignored, so stored scores never appear in the table.
std::shared_ptr<IScoreTable> DecoySocials::GetScoreTableExtern(const std::string&, std::int32_t, bool, std::int32_t) {
  return std::make_shared<ScoreTable>();
}

}  // namespace tarsa

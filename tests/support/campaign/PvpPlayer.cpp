#include "PvpPlayer.h"

namespace testsupport {

PvpPlayer::PvpPlayer(CampaignPlayer& hand, const Options& options) : hand_(hand), options_(options) {}

::testing::AssertionResult PvpPlayer::playDay(std::vector<ModeFight>&) { return ::testing::AssertionSuccess(); }

} // namespace testsupport

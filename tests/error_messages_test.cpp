/*
 * Feeds series of errors to an ErrorMessages object and checks whether show answers that each
 * should be shown. The object remembers between calls, so the order within a test matters.
 */
#include "platform/error_messages.h"

#include <gtest/gtest.h>

namespace {

using platform::ErrorMessages;
using Source = ErrorMessages::Source;

TEST(ErrorMessages, ARefreshErrorIsShownOnceUntilARefreshCompletes) {
  ErrorMessages messages;
  EXPECT_TRUE(messages.show(Source::Refresh, "cannot read A"));
  EXPECT_FALSE(messages.show(Source::Refresh, "cannot read A"));  // the retry fails alike
  EXPECT_TRUE(messages.show(Source::Refresh, "cannot save B"));   // another failure
  EXPECT_FALSE(messages.show(Source::Refresh, "cannot save B"));
  // Only the latest refresh text counts: B has replaced A, so A is shown again.
  EXPECT_TRUE(messages.show(Source::Refresh, "cannot read A"));

  messages.refreshRecovered();
  EXPECT_TRUE(messages.show(Source::Refresh, "cannot read A"));  // a new failure
}

TEST(ErrorMessages, EveryGuideToolErrorIsShownAndLeavesTheRefreshsAlone) {
  ErrorMessages messages;
  EXPECT_TRUE(messages.show(Source::Refresh, "cannot read A"));
  EXPECT_TRUE(messages.show(Source::Guide, "cannot read A"));
  EXPECT_TRUE(messages.show(Source::Guide, "cannot read A"));
  // The guide errors, though worded alike, neither replaced nor cleared the remembered refresh
  // error.
  EXPECT_FALSE(messages.show(Source::Refresh, "cannot read A"));
}

}  // namespace

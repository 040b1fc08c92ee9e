// The screen-saver component's close query and mouse hooks on a form that is never shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/app/Cursor.h"
#include "platform/app/Form.h"
#include "platform/registry/Registry.h"
#include "saver/ScreenSaver.h"
#include "tests/support/ScopedSettingsStore.h"

namespace {

// The fixture owns a form that is never shown, with a TScreenSaver built from "/s" options. It
// counts the saver's close queries and the form's closes, and allowClose_ sets the saver's answer.
class ScreenSaverComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    saver_.OnCloseQuery = [this](TScreenSaver&, bool& canClose) {
      ++queries_;
      canClose = allowClose_;
    };
    form_.OnCloseQuery = [this] {
      ++formCloses_;
      return true;
    };
  }
  // The password setting's key, where another program would set the value.
  static TRegistry Desktop() {
    TRegistry registry;
    // Passing true opens the key and creates it if it is missing, inside the scoped store that
    // store_ sets up for the test.
    EXPECT_TRUE(registry.OpenKey("Control Panel\\Desktop", true));
    return registry;
  }

  test_support::ScopedSettingsStore store_;
  const TRunOptions run_ = ParseRunOptions({"/s"});
  TForm form_{0, 0, 100, 100, "test"};
  // Members are initialised in declaration order, so run_ and form_ exist before AddComponent uses
  // them.
  TScreenSaver& saver_ = form_.AddComponent<TScreenSaver>(run_);
  int queries_ = 0;
  int formCloses_ = 0;
  bool allowClose_ = false;
};

TEST_F(ScreenSaverComponent, DefaultOptionsAreBitValueEleven) {
  EXPECT_EQ(TScreenSaver(form_, run_).Options, 11u);
}

TEST_F(ScreenSaverComponent, FirstFiveMouseMovesAreIgnoredAndTheGraceNeverReturns) {
  for (int move = 1; move <= 8; ++move) {
    saver_.SaverMouseMove(move, move);
    // Moves 1 to 5 raise no query, and moves 6, 7 and 8 raise one each, giving 3 in total.
    EXPECT_EQ(queries_, move <= 5 ? 0 : move - 5) << "move " << move;
  }
  EXPECT_EQ(saver_.MouseMoveGrace(), 0);
}

TEST_F(ScreenSaverComponent, AVetoKeepsTheSaverRunningAndTheCursorAsItWas) {
  const int before = ShowCursor(false);
  EXPECT_FALSE(saver_.TryEndSaver());
  EXPECT_EQ(formCloses_, 0);
  // Showing the cursor again must raise the count by exactly 1 over the value read after hiding
  // it, which shows the veto left the count unchanged.
  EXPECT_EQ(ShowCursor(true), before + 1) << "the veto changed the cursor count";
}

TEST_F(ScreenSaverComponent, EndingShowsTheCursorAndClosesTheOwner) {
  allowClose_ = true;
  // No value, 0, and a set password (no password library here: nothing is asked).
  for (const std::optional<std::int32_t> setting : {std::optional<std::int32_t>(), std::optional<std::int32_t>(0),
                                                    std::optional<std::int32_t>(1)}) {
    // The no-value case runs first, before any value is written, so it really reads a missing
    // setting.
    if (setting) Desktop().WriteInteger("ScreenSaveUsePassword", *setting);
    const int hidden = ShowCursor(false);
    EXPECT_TRUE(saver_.TryEndSaver());
    EXPECT_EQ(ShowCursor(false), hidden) << "the cursor was not shown again";
    ShowCursor(true);
  }
  EXPECT_EQ(formCloses_, 3);
}

TEST_F(ScreenSaverComponent, APasswordValueOfTheWrongTypeFailsOnceAndTheNextQueryEnds) {
  allowClose_ = true;
  Desktop().WriteString("ScreenSaveUsePassword", "1");
  const int hidden = ShowCursor(false);
  try {
    saver_.TryEndSaver();
    ADD_FAILURE() << "read a string as an integer";
  } catch (const ERegistryException& error) {
    // The registry error escapes TryEndSaver unchanged. The form stays open and the cursor count
    // is left as it was.
    EXPECT_STREQ(error.what(), "Invalid data type for 'ScreenSaveUsePassword'");
  }
  EXPECT_EQ(formCloses_, 0);
  EXPECT_EQ(ShowCursor(true), hidden + 1);
  ShowCursor(false);
  EXPECT_TRUE(saver_.TryEndSaver()) << "the unreadable check kept the saver running";
  EXPECT_EQ(formCloses_, 1);
  EXPECT_EQ(ShowCursor(false), hidden) << "the cursor was not shown again";
  ShowCursor(true);
}

}  // namespace
